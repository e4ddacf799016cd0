#include "TextItem.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

TextItem::TextItem(QWidget* owner)
    : m_owner(owner)
{
    if (owner)
        connect(owner, &QObject::destroyed, this, &TextItem::destroy);
}

TextItem::~TextItem() = default;

void TextItem::setText(const QString& text)
{
    m_text = text;
}

void TextItem::adjustSize()
{
    const QFontMetrics metrics{QFont()};
    m_rect.setSize(QSize(metrics.horizontalAdvance(m_text), metrics.height()));
}

void TextItem::move(const QPoint& point)
{
    m_rect.moveTopLeft(point);
}

void TextItem::draw(QPainter* painter) const
{
    painter->drawText(m_rect.topLeft(), m_text);
}

void TextItem::destroy()
{
    delete this;
}
