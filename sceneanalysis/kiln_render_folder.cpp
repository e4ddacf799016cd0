#include "kiln_render_folder.h"

#include <QUuid>

namespace {

constexpr int kKeyLength = 6;

bool isKeyDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

} // namespace

QString kiln_render_folder::newKey()
{
    // Six digits of the last group of a new id: lower-case hexadecimal, as the form above wants.
    const QString uuid = QUuid::createUuid().toString();
    return uuid.mid(uuid.size() - 10, kKeyLength);
}

QString kiln_render_folder::name(const QString& sceneName, const QString& key)
{
    return sceneName + QLatin1Char('_') + key;
}

QString kiln_render_folder::keyOf(const QString& folder, const QString& sceneName)
{
    if (folder.size() != sceneName.size() + 1 + kKeyLength || !folder.startsWith(sceneName)
        || folder.at(sceneName.size()) != QLatin1Char('_'))
        return QString();
    const QString key = folder.right(kKeyLength);
    for (const QChar c : key) {
        if (!isKeyDigit(c))
            return QString();
    }
    return key;
}
