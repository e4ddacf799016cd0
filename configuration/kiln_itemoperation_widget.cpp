#include "kiln_itemoperation_widget.h"

#include <QHBoxLayout>
#include <QPushButton>

kiln_itemoperation_widget::kiln_itemoperation_widget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kiln_itemoperation_widget"));
    resize(321, 40);
    setFixedHeight(40);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("BntDelete"));
    m_delete->setMinimumWidth(50);
    m_delete->setCursor(Qt::PointingHandCursor);
    auto* separator = new QWidget(this);
    separator->setObjectName(QStringLiteral("widget"));
    separator->setFixedSize(1, 15);
    separator->setStyleSheet(QStringLiteral("background: rgb(40, 125, 230);"));
    separator->hide();
    m_edit = new QPushButton(this);
    m_edit->setObjectName(QStringLiteral("BntEdit"));
    m_edit->setMinimumWidth(50);
    m_edit->setCursor(Qt::PointingHandCursor);
    m_setCurrent = new QPushButton(this);
    m_setCurrent->setObjectName(QStringLiteral("BntSetCurrentItem"));
    m_setCurrent->setMinimumWidth(105);
    m_setCurrent->setFixedHeight(24);
    m_setCurrent->setIconSize({20, 20});
    layout->addWidget(m_delete);
    layout->addWidget(separator);
    layout->addWidget(m_edit);
    layout->addWidget(m_setCurrent);
    layout->addStretch();

    connect(m_delete, &QPushButton::clicked, this, &kiln_itemoperation_widget::DeletItem);
    connect(m_edit, &QPushButton::clicked, this, &kiln_itemoperation_widget::EditItem);
    connect(m_setCurrent, &QPushButton::clicked, this, &kiln_itemoperation_widget::SetCurrentItem);
    m_delete->setText(QObject::tr("Delete"));
    m_delete->setToolTip(QObject::tr("Delete"));
    m_edit->setText(QObject::tr("Editor"));
    m_setCurrent->setText(QObject::tr("Set Current"));
}

kiln_itemoperation_widget::~kiln_itemoperation_widget() = default;

void kiln_itemoperation_widget::DeletItem()
{
    Q_EMIT SigDeleteItem();
}

void kiln_itemoperation_widget::EditItem()
{
    Q_EMIT SigEditItem();
}

void kiln_itemoperation_widget::SetCurrentItem()
{
    Q_EMIT SigSetCurrentItem(m_setCurrent);
}
