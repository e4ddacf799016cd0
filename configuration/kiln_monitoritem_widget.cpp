#include "kiln_monitoritem_widget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

kiln_monitoritem_widget::kiln_monitoritem_widget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WgtMonitor"));
    setWindowTitle(tr("Form"));
    resize(518, 40);
    setMinimumHeight(40);
    setMouseTracking(true);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("groupBox_4"));
    box->setStyleSheet(QStringLiteral("QGroupBox{border: none; border-radius: 3px;}"));
    outer->addWidget(box);
    m_inner = new QHBoxLayout(box);
    m_inner->setObjectName(QStringLiteral("horizontalLayout_5"));
    m_inner->setSpacing(0);
    m_inner->setContentsMargins(2, 0, 0, 0);
    m_label = new QLabel(box);
    m_label->setObjectName(QStringLiteral("MonitorPath"));
    m_delete = new QPushButton(tr("delete"), box);
    m_delete->setObjectName(QStringLiteral("BtnDelete"));
    m_delete->setMinimumSize(40, 30);
    m_delete->setMaximumWidth(60);
    m_separator = new QWidget(box);
    m_separator->setObjectName(QStringLiteral("widget_2"));
    m_separator->setFixedSize(1, 20);
    m_separator->setStyleSheet(QStringLiteral("background: rgb(220,220,220);"));
    m_add = new QPushButton(box);
    m_add->setObjectName(QStringLiteral("BtnAdd"));
    m_add->setToolTip(tr("Add"));
    m_add->setFixedSize(30, 10);
    m_add->setStyleSheet(QStringLiteral("QPushButton{border: none; image: url(:/image/source/mul1.png);}"
                                        "QPushButton:hover{image: url(:/image/source/mul2.png);}"
                                        "QPushButton:pressed{image: url(:/image/source/mul3.png);}"));
    m_inner->addWidget(m_label);
    m_inner->addStretch();
    m_inner->addWidget(m_delete);
    m_inner->addWidget(m_separator);
    m_inner->addWidget(m_add);
    m_delete->hide();
    m_add->hide();
    m_separator->hide();
    connect(m_delete, &QPushButton::clicked, this, &kiln_monitoritem_widget::DeletePath);
    connect(m_add, &QPushButton::clicked, this, &kiln_monitoritem_widget::AddPath);
}

kiln_monitoritem_widget::~kiln_monitoritem_widget() = default;

void kiln_monitoritem_widget::SetPath(const QString& text, QListWidgetItem* item)
{
    m_label->setText(text);
    m_fullText = text;
    m_listItem = item;
    m_delete->setText(tr("Delete"));
    m_delete->show();
    m_inner->setContentsMargins(5, 0, 10, 0);
}

void kiln_monitoritem_widget::SetRenderPath(const QString& text, QTableWidgetItem* item, int width)
{
    m_textWidth = width;
    m_label->setText(ElideText(text, m_textWidth));
    m_inner->setContentsMargins(5, 0, 0, 0);
    m_tableItem = item;
    m_fullText = text;
    m_add->hide();
    m_separator->hide();
}

void kiln_monitoritem_widget::SetText(const QString& text)
{
    m_label->setText(ElideText(text, m_textWidth));
    m_fullText = text;
    m_add->hide();
}

QString kiln_monitoritem_widget::GetText() const
{
    return m_label->text();
}

void kiln_monitoritem_widget::SetLabelWidth(int width)
{
    m_label->setFixedWidth(width);
}

QString kiln_monitoritem_widget::ElideText(const QString& text, int width) const
{
    const QFontMetrics metrics(m_label->font());
    if (metrics.horizontalAdvance(text) < width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, width, Qt::TextShowMnemonic);
}

void kiln_monitoritem_widget::ResizeWidget(int column, int, int newSize)
{
    if (column != 1)
        return;
    m_textWidth = newSize;
    m_label->setText(ElideText(m_fullText, m_textWidth));
}

void kiln_monitoritem_widget::AddPath()
{
    Q_EMIT sigAddPath();
}

void kiln_monitoritem_widget::DeletePath()
{
    Q_EMIT sigDeletePath();
}

void kiln_monitoritem_widget::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (!m_hover)
        return;
    m_label->setText(ElideText(m_fullText, m_textWidth - 30));
    m_add->show();
    m_separator->show();
}

void kiln_monitoritem_widget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_hover)
        return;
    m_add->hide();
    m_separator->hide();
    m_delete->hide();
    m_label->setText(ElideText(m_fullText, m_textWidth));
}
