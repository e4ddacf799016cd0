#include "kiln_maker.h"

#include "kiln_dialog_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

kiln_maker::kiln_maker(const QString& maker, QWidget* parent)
    : QDialog(parent)
    , m_choice(maker)
{
    setObjectName(QStringLiteral("kiln_maker"));
    setMinimumSize(244, 143);
    QVBoxLayout* borderLayout = nullptr;
    QWidget* border = kiln_dialog_frame::border(this, &borderLayout, "verticalLayout_2", "verticalLayout");

    borderLayout->addWidget(kiln_dialog_frame::topLine(border, "horizontalLayout_2"));

    QPushButton* close = nullptr;
    borderLayout->addWidget(kiln_dialog_frame::titleBar(border, &m_title, &close, "horizontalLayout_11"));

    auto* main = new QWidget(border);
    main->setObjectName(QStringLiteral("widget_main"));
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(10, 0, 10, 0);
    auto* content = new QWidget(main);
    content->setObjectName(QStringLiteral("widget_content"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 10, 0, 10);
    m_lineEdit = new QLineEdit(content);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setMinimumHeight(30);
    contentLayout->addWidget(m_lineEdit);
    mainLayout->addWidget(content);
    QWidget* buttons = kiln_dialog_frame::buttonRow(main, QMargins(0, 10, 0, 10), &m_ok, &m_clear, "horizontalLayout");
    mainLayout->addWidget(buttons);
    borderLayout->addWidget(main);

    new kiln_dialog_frame(this, border, {close, main});
    m_lineEdit->setText(maker);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ok, &QPushButton::clicked, this, &kiln_maker::onOk);
    connect(m_clear, &QPushButton::clicked, this, &kiln_maker::onClear);
    retranslate();
}

kiln_maker::~kiln_maker() = default;

void kiln_maker::showAt(const QPoint& globalPos)
{
    move(globalPos);
    exec();
}

void kiln_maker::onOk()
{
    const QString typed = m_lineEdit->text();
    close();
    QString reported;
    if (m_choice.confirm(typed, &reported))
        Q_EMIT makerChanged(reported);
}

void kiln_maker::onClear()
{
    m_lineEdit->clear();
    close();
    QString reported;
    if (m_choice.clear(&reported))
        Q_EMIT makerChanged(reported);
}

void kiln_maker::retranslate()
{
    m_ok->setText(tr("Ok"));
    m_clear->setText(tr("Clear"));
    setWindowTitle(tr("Form"));
    m_title->setText(tr("Maker"));
}

void kiln_maker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
