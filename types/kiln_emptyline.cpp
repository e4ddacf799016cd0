#include "kiln_emptyline.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

kiln_emptyline::kiln_emptyline(QAbstractItemView* view, const char* text, std::function<bool()> filtered,
                               std::function<bool()> empty)
    : QLabel(view->viewport())
    , m_view(view)
    , m_text(text)
    , m_filtered(std::move(filtered))
    , m_empty(std::move(empty))
{
    setObjectName(QStringLiteral("lblEmptyFilter"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    retranslate();
    view->viewport()->installEventFilter(this);
    hide();
    // A model given to a table later shows first as new header sections; the table takes it right after them.
    if (auto* table = qobject_cast<QTableView*>(view))
        connect(table->horizontalHeader(), &QHeaderView::sectionCountChanged, this, &kiln_emptyline::refresh,
                Qt::QueuedConnection);
    refresh();
}

void kiln_emptyline::refresh()
{
    if (m_view->model() != m_model)
        follow(m_view->model());
    const bool empty = m_empty ? m_empty() : !m_model || m_model->rowCount() == 0;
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
    setText(tr(m_text));
}
