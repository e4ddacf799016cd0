#include "kiln_frame_log.h"

#include "kiln_dialog_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

kiln_frame_log::kiln_frame_log(const QString& log, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("kiln_frame_log"));
    setMinimumSize(596, 479);
    auto* top = new QVBoxLayout(this);
    auto* border = new QWidget(this);
    border->setObjectName(QStringLiteral("widget_border"));
    top->addWidget(border);
    auto* borderLayout = new QVBoxLayout(border);
    borderLayout->setContentsMargins(0, 0, 0, 0);
    borderLayout->addWidget(kiln_dialog_frame::topLine(border));

    QPushButton* close = nullptr;
    QWidget* titleBar = kiln_dialog_frame::titleBar(border, &m_title, &close);
    borderLayout->addWidget(titleBar);

    auto* main = new QWidget(border);
    main->setObjectName(QStringLiteral("widget_main"));
    auto* mainLayout = new QVBoxLayout(main);
    m_text = new QTextBrowser(main);
    m_text->setObjectName(QStringLiteral("textBrowser"));
    m_text->setOpenLinks(false);
    m_text->setPlainText(log);
    m_ok = new QPushButton(main);
    m_ok->setObjectName(QStringLiteral("btn_ok"));
    mainLayout->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    mainLayout->addLayout(buttons);
    borderLayout->addWidget(main);

    new kiln_dialog_frame(this, border, {close, main});
    retranslate();
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::close);
}

kiln_frame_log::~kiln_frame_log() = default;

QString kiln_frame_log::text() const
{
    return m_text->toPlainText();
}

void kiln_frame_log::retranslate()
{
    m_title->setText(tr("Task Log"));
    m_ok->setText(tr("OK"));
}

void kiln_frame_log::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
