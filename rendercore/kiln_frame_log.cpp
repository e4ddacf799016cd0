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
    QWidget* titleBar = kiln_dialog_frame::titleBar(border, &m_title, &close, "", 0);
    borderLayout->addWidget(titleBar);

    auto* main = new QWidget(border);
    main->setObjectName(QStringLiteral("widget_main"));
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(5, 0, 5, 0);
    auto* content = new QWidget(main);
    content->setObjectName(QStringLiteral("widget_content"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_text = new QTextBrowser(content);
    m_text->setObjectName(QStringLiteral("textBrowser"));
    m_text->setFrameShape(QFrame::StyledPanel);
    m_text->setFrameShadow(QFrame::Plain);
    m_text->setLineWidth(1);
    m_text->setOpenLinks(false);
    // Plain text: markup in a service's log would make the browser load the local files it names.
    m_text->setPlainText(log);
    contentLayout->addWidget(m_text);
    mainLayout->addWidget(content);
    auto* buttons = new QWidget(main);
    buttons->setObjectName(QStringLiteral("widget_buttons"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 10, 0, 10);
    buttonLayout->addStretch();
    m_ok = new QPushButton(buttons);
    m_ok->setObjectName(QStringLiteral("btn_ok"));
    buttonLayout->addWidget(m_ok);
    mainLayout->addWidget(buttons);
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
    setWindowTitle(tr("Dialog"));
    m_title->setText(tr("Task Log"));
    m_ok->setText(tr("Ok"));
}

void kiln_frame_log::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
