#include "TarnBase.h"

#include "TarnLog.h"
#include "tarn_udt.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace TARN {

namespace {

constexpr int headerLength = 24;
constexpr int fieldLength = 12;
constexpr qint64 verifyChunk = 2048;
std::atomic<qint64> payloadCap{16 * 1024 * 1024};

/// A frame field: decimal digits, or 0 when it does not read as a number.
qint64 parseField(const QByteArray& field)
{
    bool ok = false;
    const qint64 value = field.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

/// Calls @p io until @p length bytes moved; false on a transfer-library error.
template <typename Io> bool moveAll(int length, Io io)
{
    int done = 0;
    while (done < length) {
        const int moved = io(done, length - done);
        if (moved == UDT::ERROR)
            return false;
        if (moved > 0)
            done += moved;
    }
    return true;
}

bool sendFrame(int socket, int type, const QString& payload, QString& error)
{
    const QByteArray body = payload.toUtf8();
    char header[headerLength + 1];
    std::snprintf(header, sizeof header, "%12.12d%12.12d", type, static_cast<int>(body.size()));
    const QByteArray frame = QByteArray(header, headerLength) + body;
    const bool sent = moveAll(
        frame.size(), [&](int offset, int left) { return UDT::send(socket, frame.constData() + offset, left, 0); });
    if (!sent)
        error = QStringLiteral("send %1 failed.\n%2").arg(type).arg(QString::fromStdString(tarn::lastErrorMessage()));
    return sent;
}

bool recvFrame(int socket, int type, QString& payload, QString& error)
{
    QByteArray header(headerLength, '\0');
    if (!moveAll(headerLength,
                 [&](int offset, int left) { return UDT::recv(socket, header.data() + offset, left, 0); })) {
        error = QStringLiteral("recv %1 failed.\n%2").arg(type).arg(QString::fromStdString(tarn::lastErrorMessage()));
        return false;
    }
    const int end = header.indexOf('\0');
    const QByteArray text = end < 0 ? header : header.left(end);
    const QByteArray typeField = text.left(fieldLength);
    if (parseField(typeField) != type) {
        error = QStringLiteral("recv %1 head[%2] error.").arg(type).arg(QString::fromLatin1(typeField));
        return false;
    }
    qint64 length = parseField(text.mid(fieldLength, fieldLength));
    if (length > 2147483647)
        length = 0;
    // A length above the cap would make one header allocate gigabytes: the frame is refused like a bad length.
    if (length <= 0 || length > TarnBase::maxPayloadLength()) {
        error = QStringLiteral("recv %1 head len[%2] error.").arg(type).arg(length);
        return false;
    }
    QByteArray body(static_cast<int>(length), '\0');
    if (!moveAll(body.size(), [&](int offset, int left) { return UDT::recv(socket, body.data() + offset, left, 0); })) {
        error =
            QStringLiteral("recv %1 data failed.\n%2").arg(type).arg(QString::fromStdString(tarn::lastErrorMessage()));
        return false;
    }
    const int nul = body.indexOf('\0');
    payload = QString::fromUtf8(nul < 0 ? body : body.left(nul));
    return true;
}

/// One trailing "/" and then one trailing "\" removed from a path longer than one character.
QString trimSeparator(QString path)
{
    if (path.size() > 1) {
        if (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (path.endsWith(QLatin1Char('\\')))
            path.chop(1);
    }
    return path;
}

/// The folder part of @p path, either separator counting.
QString parentOf(const QString& path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (cut < 0)
        return QStringLiteral(".");
    if (cut == 0)
        return path.left(1);
    return path.left(cut);
}

/// The machine address as it may name a file: 12 hexadecimal digits, or nothing.
QString safeMac(const QString& mac)
{
    static const QRegularExpression twelveHex(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    return twelveHex.match(mac).hasMatch() ? mac : QString();
}

} // namespace

TarnBase::TarnBase() = default;

TarnBase::~TarnBase() = default;

QString TarnBase::getKey()
{
    return QString();
}

QString TarnBase::getLastError()
{
    return QString();
}

bool TarnBase::clearParam()
{
    const QMutexLocker lock(&m_paramLock);
    for (auto it = m_params.begin(); it != m_params.end(); ++it)
        it.value().clear();
    return true;
}

bool TarnBase::setParam(QString key, QString value)
{
    const QMutexLocker lock(&m_paramLock);
    m_params.insert(key, value);
    return true;
}

bool TarnBase::setParams(QMap<QString, QString> params)
{
    const QMutexLocker lock(&m_paramLock);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        m_params.insert(it.key(), it.value());
    return true;
}

QString TarnBase::getParam(const QString& key, const QString& defaultValue)
{
    const QMutexLocker lock(&m_paramLock);
    return m_params.value(key, defaultValue);
}

bool TarnBase::getParams(QMap<QString, QString>& out)
{
    QStringList keys;
    {
        const QMutexLocker lock(&m_paramLock);
        keys = m_params.keys();
    }
    return getParams(keys, out);
}

bool TarnBase::getParams(QStringList keys, QMap<QString, QString>& out)
{
    const QMutexLocker lock(&m_paramLock);
    for (const QString& key : keys) {
        const auto it = m_params.constFind(key);
        if (it != m_params.constEnd())
            out.insert(key, it.value());
    }
    return true;
}

void TarnBase::setProgressCounters(std::int64_t* offset, std::int64_t* total)
{
    m_offsetCounter.store(offset);
    m_totalCounter.store(total);
}

std::int64_t* TarnBase::offsetCounter() const
{
    return m_offsetCounter.load();
}

std::int64_t* TarnBase::totalCounter() const
{
    return m_totalCounter.load();
}

bool TarnBase::setParamInner(QString key, QString value)
{
    const QMutexLocker lock(&m_paramLock);
    m_innerParams.insert(key, value);
    return true;
}

QString TarnBase::getParamInner(QString key, QString defaultValue)
{
    const QMutexLocker lock(&m_paramLock);
    return m_innerParams.value(key, defaultValue);
}

bool TarnBase::isRunning() const
{
    return m_running.load();
}

void TarnBase::setRunning(bool running)
{
    m_running.store(running);
}

QString TarnBase::serializeParam(QMap<QString, QString> params)
{
    QJsonObject object;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QMap<QString, QString> TarnBase::unSerializeParam(QString text)
{
    QMap<QString, QString> params;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return params;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        params.insert(it.key(), it.value().isString() ? it.value().toString() : QString());
    return params;
}

qint64 TarnBase::maxPayloadLength()
{
    return payloadCap.load();
}

void TarnBase::setMaxPayloadLength(qint64 bytes)
{
    payloadCap.store(bytes);
}

void TarnBase::loadFrameSettings(const QString& iniFile)
{
    const QSettings settings(iniFile, QSettings::IniFormat);
    bool ok = false;
    const qint64 bytes = settings.value(QStringLiteral("kiln.tarn/maxPayloadBytes")).toLongLong(&ok);
    if (ok && bytes > 0)
        setMaxPayloadLength(bytes);
}

// Without an object there is no log of a handler: the line goes to the static log, which, given no file, writes it
// to standard output.
bool TarnBase::send(int socket, int type, const QString& payload)
{
    QString error;
    if (sendFrame(socket, type, payload, error))
        return true;
    log(QString(), QStringLiteral("error"), error);
    return false;
}

bool TarnBase::recv(int socket, int type, QString& payload)
{
    QString error;
    if (recvFrame(socket, type, payload, error))
        return true;
    log(QString(), QStringLiteral("error"), error);
    return false;
}

int TarnBase::ownSocket()
{
    const QString endPoint = getParam(QStringLiteral("endPoint"), QString());
    return getParam(endPoint + QStringLiteral("Socket"), QStringLiteral("-1")).toInt();
}

bool TarnBase::send(int type, const QString& payload)
{
    const int socket = ownSocket();
    if (socket == -1) {
        log(QStringLiteral("error"), QStringLiteral("send: localSocket get failed."));
        return false;
    }
    QString error;
    if (sendFrame(socket, type, payload, error))
        return true;
    log(QStringLiteral("error"), error);
    return false;
}

bool TarnBase::recv(int type, QString& payload)
{
    const int socket = ownSocket();
    if (socket == -1) {
        log(QStringLiteral("error"), QStringLiteral("recv: localSocket get failed."));
        return false;
    }
    QString error;
    if (recvFrame(socket, type, payload, error))
        return true;
    log(QStringLiteral("error"), error);
    return false;
}

void TarnBase::log(QString level, QString text)
{
    writeRootLog(level, text);
}

void TarnBase::log(QString file, QString level, QString text)
{
    const QString lower = level.toLower();
    if (!isLogLevel(lower))
        return;
    const QByteArray line = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"))
                             + QLatin1Char('[') + lower + QStringLiteral("]:") + text + QLatin1Char('\n'))
                                .toUtf8();
    QFile out(file);
    if (!file.isEmpty() && out.open(QIODevice::Append | QIODevice::WriteOnly)) {
        out.write(line);
        return;
    }
    std::fprintf(stdout, "open file %s failed.\n%s", file.toUtf8().constData(), line.constData());
    std::fflush(stdout);
}

QString TarnBase::besidePath(const QString& path, const QString& ending, const QString& lead)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = lead + (cut < 0 ? path : path.mid(cut + 1));
    const QString mac = safeMac(getParam(QStringLiteral("mac"), QString()));
    const QString suffix = mac.isEmpty() ? ending : QLatin1Char('.') + mac + ending;
    const QString besideName = temporaryName(name, suffix);
    return cut < 0 ? besideName : pathJoin(path.left(cut + 1), besideName);
}

QString TarnBase::generateTmpFilePath(QString& path)
{
    const QString tmpPath = besidePath(path, QStringLiteral(".TARN.cache"));
    log(QStringLiteral("info"), QStringLiteral("gen tmp file %1 for %2").arg(QFileInfo(tmpPath).fileName(), path));
    return tmpPath;
}

QString TarnBase::generateSourceRecordPath(const QString& path)
{
    // Hidden: listings leave it out, so neither a user nor a peer takes it for a file of the folder.
    return besidePath(path, QStringLiteral(".source.TARN.cache"), QStringLiteral("."));
}

QString TarnBase::temporaryName(const QString& name, const QString& suffix)
{
    const QString whole = name + suffix;
    if (whole.toUtf8().size() <= maxNameBytes)
        return whole;
    // Too long for the file system: a prefix of the name keeps it recognisable, a digest of the whole name keeps
    // it unique among names that share the prefix.
    const QString tag =
        QLatin1Char('~')
        + QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(12));
    const int room = maxNameBytes - int(tag.toUtf8().size() + suffix.toUtf8().size());
    QString prefix = name;
    while (!prefix.isEmpty() && prefix.toUtf8().size() > room) {
        prefix.chop(1);
        if (!prefix.isEmpty() && prefix.at(prefix.size() - 1).isHighSurrogate())
            prefix.chop(1);
    }
    return prefix + tag + suffix;
}

QString TarnBase::getFileVerifyValue(QString& path, QString mode)
{
    const bool digest = mode == QLatin1String("md5") || mode == QLatin1String("true");
    if (!digest && mode != QLatin1String("fileattr"))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    if (!digest)
        return QString::number(file.size());

    log(QStringLiteral("info"), QStringLiteral("calc file md5 begin: %1").arg(path));
    setRunning(true);
    QCryptographicHash hash(QCryptographicHash::Md5);
    char chunk[verifyChunk];
    while (isRunning()) {
        const qint64 got = file.read(chunk, verifyChunk);
        if (got <= 0)
            break;
        hash.addData(chunk, static_cast<int>(got));
    }
    const QString value = QString::fromLatin1(hash.result().toHex());
    log(QStringLiteral("info"), QStringLiteral("calc file md5 end: %1 md5: %2").arg(path, value));
    return value;
}

bool TarnBase::exist(QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Level by level, so that errno is the reason of the level that failed: a check of the whole path afterwards
// would report only that it is missing.
bool TarnBase::mkdir(QString& path)
{
    if (path.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    for (int slash = native.indexOf('/', 1);; slash = native.indexOf('/', slash + 1)) {
        const QByteArray level = slash < 0 ? native : native.left(slash);
        if (::mkdir(level.constData(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
    }
    struct stat info;
    if (::stat(native.constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = EEXIST;
        return false;
    }
    return true;
}

bool TarnBase::removeFile(QString& path)
{
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        QFile::remove(path);
    const QFileInfo after(path);
    return !after.exists() && !after.isSymLink();
}

QString TarnBase::pathJoin(const QString& a, const QString& b)
{
    QString joined = a + QLatin1Char('/') + b;
    joined.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString result = joined.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    if (a.startsWith(QLatin1String("//")) || a.startsWith(QLatin1String("\\\\")))
        result.prepend(QLatin1String("//"));
    else if (a.startsWith(QLatin1Char('/')))
        result.prepend(QLatin1Char('/'));
    if (b.endsWith(QLatin1Char('/')) || b.endsWith(QLatin1Char('\\')))
        result.append(QLatin1Char('/'));
    return result;
}

bool TarnBase::chmod(const QString& path, int mode)
{
    // Files keep the permissions the storage folder gives them.
    static_cast<void>(path);
    static_cast<void>(mode);
    return true;
}

bool TarnBase::chown(const QString& path, int uid, int gid)
{
    static_cast<void>(path);
    static_cast<void>(uid);
    static_cast<void>(gid);
    return true;
}

bool TarnBase::chmodRecursively(const QString& root, const QString& path, int mode)
{
    const QString base = trimSeparator(root);
    QString current = path;
    for (;;) {
        if (!current.contains(base))
            return false;
        if (current == base || current + QLatin1Char('/') == base)
            return true;
        chmod(current, mode);
        const QString parent = trimSeparator(parentOf(current));
        // A relative path ends at "."; without this it would walk on for ever.
        if (parent == current)
            return false;
        current = parent;
    }
}

bool TarnBase::chownRecusively(const QString& root, const QString& path, int uid, int gid)
{
    if (!path.contains(root))
        return false;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p == root || p + QLatin1Char('/') == root) {
        chown(path, uid, gid);
        return true;
    }
    const QString parent = trimSeparator(parentOf(p));
    if (parent == p || !chownRecusively(root, parent, uid, gid))
        return false;
    chown(path, uid, gid);
    return true;
}

} // namespace TARN

extern "C" TARN::TarnBase* create()
{
    return nullptr;
}

extern "C" void destroy(TARN::TarnBase* object)
{
    delete object;
}
