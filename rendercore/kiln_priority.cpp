#include "kiln_priority.h"

#include "kiln_dialog_frame.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

kiln_priority::kiln_priority(int& priority, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("kiln_job_priority"));
    setMinimumSize(386, 248);
    auto* top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_2"));
    top->setSpacing(0);
    auto* border = new QWidget(this);
    border->setObjectName(QStringLiteral("widget_border"));
    top->addWidget(border);
    auto* grid = new QGridLayout(border);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);

    QPushButton* close = nullptr;
    QWidget* titleBar = kiln_dialog_frame::titleBar(border, &m_title, &close, "horizontalLayout_11", 0);
    // This form's close button has no tip.
    close->setToolTip(QString());
    grid->addWidget(titleBar, 0, 0);

    auto* main = new QWidget(border);
    main->setObjectName(QStringLiteral("widget_main"));
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* group = new QGroupBox(main);
    group->setObjectName(QStringLiteral("grb_priority"));
    auto* row = new QHBoxLayout(group);
    row->setObjectName(QStringLiteral("horizontalLayout_9"));
    m_label = new QLabel(group);
    m_label->setObjectName(QStringLiteral("lblPriority"));
    m_label->setFixedSize(70, 25);
    m_priority = new QSpinBox(group);
    m_priority->setObjectName(QStringLiteral("spbPriority"));
    m_priority->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_priority->setMaximumHeight(25);
    row->addWidget(m_label);
    row->addWidget(m_priority);
    mainLayout->addWidget(group);
    auto* buttons = new QWidget(main);
    buttons->setObjectName(QStringLiteral("widget_button"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout_5"));
    buttonLayout->setContentsMargins(0, 10, 0, 10);
    buttonLayout->setSpacing(5);
    m_ok = new QPushButton(buttons);
    m_ok->setObjectName(QStringLiteral("btn_ok"));
    m_cancel = new QPushButton(buttons);
    m_cancel->setObjectName(QStringLiteral("btn_cancel"));
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonLayout->addWidget(m_ok);
    buttonLayout->addWidget(m_cancel);
    mainLayout->addWidget(buttons);
    grid->addWidget(main, 1, 0);

    // The range first: a spin box's default range would cut a starting priority of 100 to 99.
    m_priority->setRange(1, 100);
    m_priority->setValue(priority);

    new kiln_dialog_frame(this, border, {close, main});
    retranslate();
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Enter takes the typed value; without a default the close button, first in the focus chain, would take it.
    m_ok->setDefault(true);
}

kiln_priority::~kiln_priority() = default;

int kiln_priority::getPriority(int& result)
{
    result = exec();
    return result == QDialog::Accepted ? m_priority->value() : 0;
}

void kiln_priority::retranslate()
{
    setWindowTitle(tr("Dialog"));
    m_title->setText(tr("Priority"));
    m_label->setText(tr("Priority"));
    m_ok->setText(tr("Ok"));
    m_cancel->setText(tr("Cancel"));
}

void kiln_priority::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
