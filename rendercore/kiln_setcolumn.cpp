#include "kiln_setcolumn.h"

#include "kiln_dialog_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char kTitleRule[] = "QGroupBox{border:none;border-bottom:1px solid rgb(220,220,220);background-color: white;}";
}

kiln_setcolumn::kiln_setcolumn(const QList<kiln_model_header_data>& columns, const QStringList& visible,
                               QWidget* parent, const QPoint&)
    : QDialog(parent)
    , m_columns(columns)
    , m_visible(visible)
{
    setObjectName(QStringLiteral("kiln_set_column"));
    setMinimumSize(376, 367);
    QVBoxLayout* borderLayout = nullptr;
    QWidget* border = kiln_dialog_frame::border(this, &borderLayout, "verticalLayout_3", "verticalLayout");
    borderLayout->addWidget(kiln_dialog_frame::topLine(border));
    QPushButton* close = nullptr;
    QWidget* titleBar = kiln_dialog_frame::titleBar(border, &m_title, &close, "horizontalLayout_9");
    // The form's own rule for its title bar, after the skin's sheet: it selects no widget the bar holds.
    titleBar->setStyleSheet(titleBar->styleSheet() + QLatin1String(kTitleRule));
    borderLayout->addWidget(titleBar);
    // This form's close button has no tip.
    close->setToolTip(QString());
    auto* main = new QWidget(border);
    main->setObjectName(QStringLiteral("widget_main"));
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(20, 0, 20, 0);
    auto* content = new QWidget(main);
    content->setObjectName(QStringLiteral("widget_content"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    contentLayout->setSpacing(20);
    contentLayout->setContentsMargins(0, 18, 0, 5);
    m_hint = new QLabel(content);
    m_hint->setObjectName(QStringLiteral("label_4"));
    m_hint->setWordWrap(true);
    m_list = new QListWidget(content);
    m_list->setObjectName(QStringLiteral("lwtVisible"));
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    contentLayout->addWidget(m_hint);
    contentLayout->addWidget(m_list);
    mainLayout->addWidget(content);
    QWidget* buttons = kiln_dialog_frame::buttonRow(main, QMargins(5, 5, 5, 5), &m_ok, &m_cancel, "horizontalLayout_4");
    mainLayout->addWidget(buttons);
    borderLayout->addWidget(main);

    new kiln_dialog_frame(this, border, {close, main});
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemPressed, this, &kiln_setcolumn::onItemPressed);
    fill();
    retranslate();
}

kiln_setcolumn::~kiln_setcolumn() = default;

void kiln_setcolumn::fill()
{
    QList<kiln_model_header_data> rest = m_columns;
    const auto add = [this](const kiln_model_header_data& column, bool checked) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, column.title);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    };
    for (const QString& title : qAsConst(m_visible)) {
        for (int i = 0; i < rest.size(); ++i) {
            if (rest.at(i).title == title) {
                add(rest.takeAt(i), true);
                break;
            }
        }
    }
    for (const kiln_model_header_data& column : qAsConst(rest))
        add(column, false);
}

void kiln_setcolumn::retranslate()
{
    setWindowTitle(tr("Dialog"));
    m_title->setText(tr("select column"));
    m_hint->setText(tr("Select the column you want to display, and drag and drop to adjust the column display order."));
    m_ok->setText(tr("Ok"));
    m_cancel->setText(tr("Cancel"));
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        item->setText(
            QCoreApplication::translate("kiln_model", item->data(Qt::UserRole).toString().toUtf8().constData()));
    }
}

void kiln_setcolumn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void kiln_setcolumn::onItemPressed(QListWidgetItem* item)
{
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QStringList kiln_setcolumn::getVisibleLabels()
{
    QStringList result;
    if (exec() == QDialog::Accepted) {
        for (int i = 0; i < m_list->count(); ++i) {
            if (m_list->item(i)->checkState() == Qt::Checked)
                result << m_list->item(i)->data(Qt::UserRole).toString();
        }
    }
    Q_EMIT visibleLabels(result);
    return result;
}
