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

namespace {

QByteArray digestOfNormal(const QString& subCenterId, const QString& normalSrc, const QString& normalDest,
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
    return hash.result();
}

} // namespace

QString fileKeyOfNormal(const QString& subCenterId, const QString& normalSrc, const QString& normalDest,
                        const QString& name)
{
    return hexOf(digestOfNormal(subCenterId, normalSrc, normalDest, name));
}

FileKey FileKey::ofNormal(const QString& subCenterId, const QString& normalSrc, const QString& normalDest,
                          const QString& name)
{
    return fromBytes(digestOfNormal(subCenterId, normalSrc, normalDest, name).constData());
}

FileKey FileKey::fromText(const QString& text)
{
    bool inKeyForm = false;
    return fromText(text, &inKeyForm);
}

FileKey FileKey::fromText(const QString& text, bool* inKeyForm)
{
    *inKeyForm = false;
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
        if (i == kDigestBytes) {
            *inKeyForm = true;
            return fromBytes(bytes);
        }
    }
    return fromBytes(md5(text).constData());
}

QString FileKey::toText() const
{
    QByteArray bytes(kDigestBytes, Qt::Uninitialized);
    qToBigEndian(m_high, bytes.data());
    qToBigEndian(m_low, bytes.data() + 8);
    return hexOf(bytes);
}

namespace held_key {

namespace {

// A held key with no text at all: a null text marks a key in its own form, so this one stands for it.
const QString& noText()
{
    static const QString mark = QStringLiteral("(no key text)");
    return mark;
}

} // namespace

FileKey hold(DownloadFile& file)
{
    bool inKeyForm = false;
    const FileKey key = FileKey::fromText(file.FileId, &inKeyForm);
    if (inKeyForm)
        file.FileId = QString();
    else if (file.FileId.isNull())
        file.FileId = noText();
    return key;
}

QString text(const FileKey& key, const DownloadFile& held)
{
    if (held.FileId.isNull())
        return key.toText();
    return held.FileId.isSharedWith(noText()) ? QString() : held.FileId;
}

DownloadFile handedOut(const FileKey& key, const DownloadFile& held)
{
    DownloadFile file = held;
    file.FileId = text(key, held);
    return file;
}

bool textBefore(const FileKey& a, const DownloadFile& heldA, const FileKey& b, const DownloadFile& heldB)
{
    if (heldA.FileId.isNull() && heldB.FileId.isNull())
        return a < b;
    return text(a, heldA) < text(b, heldB);
}

} // namespace held_key

FileKey FileKey::fromBytes(const char* bytes)
{
    return FileKey(qFromBigEndian<quint64>(bytes), qFromBigEndian<quint64>(bytes + 8));
}

} // namespace kiln_download
