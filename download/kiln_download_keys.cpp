#include "kiln_download_keys.h"

#include <QCryptographicHash>
#include <QStringList>

namespace kiln_download {

namespace {

QString md5Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace

QString normalFolder(const QString& path)
{
    QString text = path;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString joined = text.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    QString prefix;
    if (text.startsWith(QLatin1String("//")))
        prefix = QStringLiteral("//");
    else if (text.startsWith(QLatin1Char('/')))
        prefix = QStringLiteral("/");
    QString result = prefix + joined;
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString taskKey(const QString& taskId, bool autoDownload)
{
    return md5Hex(QStringLiteral("%1@%2").arg(taskId, autoDownload ? QStringLiteral("autoDownload")
                                                                   : QStringLiteral("download")));
}

QString fileKey(const QString& subCenterId, const QString& src, const QString& dest, const QString& name)
{
    return fileKeyOfNormal(subCenterId, normalFolder(src), normalFolder(dest), name);
}

QString fileKeyOfNormal(const QString& subCenterId, const QString& normalSrc, const QString& normalDest,
                        const QString& name)
{
    const QLatin1Char at('@');
    return md5Hex(subCenterId + at + normalSrc + at + normalDest + at + name);
}

} // namespace kiln_download
