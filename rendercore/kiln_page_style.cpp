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
    static const QRegularExpression functional(QStringLiteral("^\\s*rgba?\\s*\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,"
                                                              "\\s*(\\d{1,3})\\s*(?:,\\s*(\\d{1,3})\\s*)?\\)\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hex(QStringLiteral("^\\s*#([0-9a-fA-F]{8}|[0-9a-fA-F]{6})\\s*$"));

    int rgba[4] = {0, 0, 0, 255};
    const QRegularExpressionMatch f = functional.match(text);
    if (f.hasMatch()) {
        for (int i = 0; i < 4; ++i) {
            if (!f.captured(i + 1).isEmpty())
                rgba[i] = qBound(0, f.captured(i + 1).toInt(), 255);
        }
        return QColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    const QRegularExpressionMatch h = hex.match(text);
    if (h.hasMatch()) {
        const QString digits = h.captured(1);
        for (int i = 0; i < digits.size() / 2; ++i)
            rgba[i] = digits.mid(i * 2, 2).toInt(nullptr, 16);
    }
    return QColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

QString kiln_page_style::checkStateKey(int state)
{
    const QString name = state == 2   ? QStringLiteral("checked")
                         : state == 0 ? QStringLiteral("unchecked")
                                      : QStringLiteral("partially");
    return QStringLiteral("icon-") + name;
}
