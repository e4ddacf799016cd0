#include "kiln_page_style.h"

#include <QJsonDocument>
#include <QRegularExpression>

void kiln_page_style::setText(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    m_object = document.isObject() ? document.object() : QJsonObject();
    m_colors.clear();
    m_pixmaps.clear();
}

QString kiln_page_style::text() const
{
    return QString::fromUtf8(QJsonDocument(m_object).toJson(QJsonDocument::Indented));
}

QColor kiln_page_style::color(const QString& key) const
{
    auto it = m_colors.constFind(key);
    if (it != m_colors.constEnd())
        return it.value();
    const QColor value = m_object.contains(key) ? parseColor(m_object.value(key).toString()) : QColor();
    m_colors.insert(key, value);
    return value;
}

QPixmap kiln_page_style::pixmap(const QString& key) const
{
    auto it = m_pixmaps.constFind(key);
    if (it != m_pixmaps.constEnd())
        return it.value();
    const QPixmap value = m_object.contains(key) ? QPixmap(m_object.value(key).toString()) : QPixmap();
    m_pixmaps.insert(key, value);
    return value;
}

int kiln_page_style::integer(const QString& key) const
{
    return m_object.value(key).toVariant().toInt();
}

QColor kiln_page_style::parseColor(const QString& text)
{
    // A component is 0 to 255 in one to three digits, leading zeros allowed, spaces (only) around it; the whole
    // value must be one of the forms, nothing before or after it.
    static const QString component = QStringLiteral(" *(25[0-5]|2[0-4]\\d|1\\d\\d|0?\\d?\\d) *");
    static const QRegularExpression rgba(QStringLiteral("^[rR][gG][bB][aA]\\(%1,%1,%1,%1\\)$").arg(component));
    static const QRegularExpression rgb(QStringLiteral("^[rR][gG][bB]\\(%1,%1,%1\\)$").arg(component));
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{8}|[0-9a-fA-F]{6})$"));

    int components[4] = {0, 0, 0, 255};
    QRegularExpressionMatch m = rgba.match(text);
    if (!m.hasMatch())
        m = rgb.match(text);
    if (m.hasMatch()) {
        for (int i = 0; i < m.lastCapturedIndex(); ++i)
            components[i] = m.captured(i + 1).toInt();
        return QColor(components[0], components[1], components[2], components[3]);
    }
    m = hex.match(text);
    if (m.hasMatch()) {
        const QString digits = m.captured(1);
        for (int i = 0; i < digits.size() / 2; ++i)
            components[i] = digits.mid(i * 2, 2).toInt(nullptr, 16);
    }
    return QColor(components[0], components[1], components[2], components[3]);
}

QString kiln_page_style::checkStateKey(int state)
{
    const QString name = state == 2   ? QStringLiteral("checked")
                         : state == 0 ? QStringLiteral("unchecked")
                                      : QStringLiteral("partially");
    return QStringLiteral("icon-") + name;
}
