#include "kiln_download_keys.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QtEndian>

namespace kiln_download {

namespace {

const int kDigestBytes = 16;

QString hexOf(const QByteArray& digest)
{
    static const char digits[] = "0123456789abcdef";
    QString text(digest.size() * 2, Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : digest) {
        *out++ = QLatin1Char(digits[uchar(byte) >> 4]);
        *out++ = QLatin1Char(digits[uchar(byte) & 0xf]);
    }
    return text;
}

QByteArray md5(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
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
    return hexOf(md5(QStringLiteral("%1@%2").arg(taskId, autoDownload ? QStringLiteral("autoDownload")
                                                                      : QStringLiteral("download"))));
}

QString fileKey(const QString& subCenterId, const QString& src, const QString& dest, const QString& name)
{
    return fileKeyOfNormal(subCenterId, normalFolder(src), normalFolder(dest), name);
}

QString fileKeyOfNormal(const QString& subCenterId, const QString& normalSrc, const QString& normalDest,
                        const QString& name)
{
    // One text and one hash a thread: a list of a million files makes its keys without a million of either.
    thread_local QString text = [] {
        QString reserved;
        reserved.reserve(512);
        return reserved;
    }();
    thread_local QCryptographicHash hash(QCryptographicHash::Md5);
    const QLatin1Char at('@');
    text.resize(0);
    text.append(subCenterId).append(at).append(normalSrc).append(at).append(normalDest).append(at).append(name);
    hash.reset();
    hash.addData(text.toUtf8());
    return hexOf(hash.result());
}

FileKey FileKey::fromText(const QString& text)
{
    if (text.size() == 2 * kDigestBytes) {
        char bytes[kDigestBytes];
        const QChar* in = text.constData();
        int i = 0;
        for (; i < kDigestBytes; ++i) {
            const int high = hexValue(in[2 * i]);
            const int low = hexValue(in[2 * i + 1]);
            if (high < 0 || low < 0)
                break;
            bytes[i] = char(high << 4 | low);
        }
        if (i == kDigestBytes)
            return fromBytes(bytes);
    }
    return fromBytes(md5(text).constData());
}

FileKey FileKey::fromBytes(const char* bytes)
{
    return FileKey(qFromBigEndian<quint64>(bytes), qFromBigEndian<quint64>(bytes + 8));
}

} // namespace kiln_download
