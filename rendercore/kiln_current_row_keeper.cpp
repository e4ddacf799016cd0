#include "kiln_current_row_keeper.h"

#include "kiln_model.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

kiln_current_row_keeper::kiln_current_row_keeper(QAbstractItemView* view)
    : QObject(view)
    , m_view(view)
{
}

void kiln_current_row_keeper::follow(kiln_model* model)
{
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this, model] { remember(model); });
}

void kiln_current_row_keeper::remember(kiln_model* model)
{
    disconnect(m_putBack);
    const QModelIndex current = m_view && m_view->model() == model ? m_view->currentIndex() : QModelIndex();
    const QString key = current.isValid() ? model->rowKey(current.row()) : QString();
    if (key.isEmpty())
        return;
    // Joined now, so that it comes after the view's own handling of the reset, which clears the current row; the
    // view joins again each time it is given the model.
    m_putBack = connect(model, &QAbstractItemModel::modelReset, this,
                        [this, model, key, column = current.column()] { putBack(model, key, column); });
}

void kiln_current_row_keeper::putBack(kiln_model* model, const QString& key, int column)
{
    disconnect(m_putBack);
    const int row = m_view && m_view->model() == model ? model->findRow(key) : -1;
    if (row < 0 || !m_view->selectionModel())
        return;
    // The view scrolls to a new current row unless told otherwise.
    const bool autoScroll = m_view->hasAutoScroll();
    m_view->setAutoScroll(false);
    m_view->selectionModel()->setCurrentIndex(model->index(row, qMin(column, model->columnCount() - 1)),
                                              QItemSelectionModel::NoUpdate);
    m_view->setAutoScroll(autoScroll);
}
