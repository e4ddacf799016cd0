#include "kiln_packagename.h"

#include "kiln_safename.h"

#include <QUrl>

namespace kiln_packagename {

QString fromUrl(const QString& url)
{
    // Take the segment while it is still encoded, so that an escaped "/" cannot split or join segments.
    const QString encodedPath = QUrl(url).path(QUrl::FullyEncoded);
    const QString segment = encodedPath.mid(encodedPath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    return kiln_safename::isSafeName(name) ? name : QString();
}

QString folderOf(const QString& packageName)
{
    const int dot = packageName.indexOf(QLatin1Char('.'));
    const QString folder = dot < 0 ? packageName : packageName.left(dot);
    return kiln_safename::isSafeName(folder) ? folder : QString();
}

} // namespace kiln_packagename
