#include "kiln_emptyline.h"

#include <QTableView>
#include <QEvent>
#include <QHeaderView>

kiln_emptyline::kiln_emptyline(QTableView* view, std::function<bool()> filtered)
    : QLabel(view->viewport())
    , m_view(view)
    , m_filtered(std::move(filtered))
{
    setObjectName(QStringLiteral("lblEmptyFilter"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    retranslate();
    view->viewport()->installEventFilter(this);
    hide();
    // A model given to the view later shows first as new header sections; the view takes it right after them.
    connect(view->horizontalHeader(), &QHeaderView::sectionCountChanged, this, &kiln_emptyline::refresh,
            Qt::QueuedConnection);
    refresh();
}

void kiln_emptyline::refresh()
{
    if (m_view->model() != m_model)
        follow(m_view->model());
    const bool empty = !m_model || m_model->rowCount() == 0;
    const bool shown = empty && m_filtered && m_filtered();
    if (shown) {
        setGeometry(m_view->viewport()->rect());
        raise();
    }
    setVisible(shown);
}

void kiln_emptyline::follow(QAbstractItemModel* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &kiln_emptyline::refresh);
    connect(model, &QAbstractItemModel::layoutChanged, this, &kiln_emptyline::refresh);
    connect(model, &QAbstractItemModel::rowsInserted, this, &kiln_emptyline::refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &kiln_emptyline::refresh);
}

bool kiln_emptyline::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && isVisible())
        setGeometry(m_view->viewport()->rect());
    return QLabel::eventFilter(watched, event);
}

void kiln_emptyline::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(event);
}

void kiln_emptyline::retranslate()
{
    setText(tr("No jobs match the filter"));
}
