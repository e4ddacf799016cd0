#include "qftp.h"

#include <QLocale>
#include <QRegularExpression>

struct QUrlInfo::Record
{
    QString name;
    int permissions = 0;
    QString owner;
    QString group;
    qint64 size = 0;
    QDateTime lastModified;
    bool isDir = false;
    bool isFile = true;
    bool isSymLink = false;
    bool isWritable = true;
    bool isReadable = true;
};

QUrlInfo::QUrlInfo() = default;

QUrlInfo::QUrlInfo(const QUrlInfo& other)
    : m_record(other.m_record ? std::make_unique<Record>(*other.m_record) : nullptr)
{
}

QUrlInfo& QUrlInfo::operator=(const QUrlInfo& other)
{
    if (this != &other)
        m_record = other.m_record ? std::make_unique<Record>(*other.m_record) : nullptr;
    return *this;
}

QUrlInfo::~QUrlInfo() = default;

QUrlInfo::Record& QUrlInfo::record()
{
    if (!m_record)
        m_record = std::make_unique<Record>();
    return *m_record;
}

void QUrlInfo::setName(const QString& name)
{
    record().name = name;
}
void QUrlInfo::setDir(bool isDir)
{
    record().isDir = isDir;
}
void QUrlInfo::setFile(bool isFile)
{
    record().isFile = isFile;
}
void QUrlInfo::setSymLink(bool isSymLink)
{
    record().isSymLink = isSymLink;
}
void QUrlInfo::setOwner(const QString& owner)
{
    record().owner = owner;
}
void QUrlInfo::setGroup(const QString& group)
{
    record().group = group;
}
void QUrlInfo::setSize(qint64 size)
{
    record().size = size;
}
void QUrlInfo::setWritable(bool writable)
{
    record().isWritable = writable;
}
void QUrlInfo::setReadable(bool readable)
{
    record().isReadable = readable;
}
void QUrlInfo::setPermissions(int permissions)
{
    record().permissions = permissions;
}
void QUrlInfo::setLastModified(const QDateTime& when)
{
    record().lastModified = when;
}

QString QUrlInfo::name() const
{
    return m_record ? m_record->name : QString();
}
int QUrlInfo::permissions() const
{
    return m_record ? m_record->permissions : 0;
}
QString QUrlInfo::owner() const
{
    return m_record ? m_record->owner : QString();
}
QString QUrlInfo::group() const
{
    return m_record ? m_record->group : QString();
}
qint64 QUrlInfo::size() const
{
    return m_record ? m_record->size : 0;
}
QDateTime QUrlInfo::lastModified() const
{
    return m_record ? m_record->lastModified : QDateTime();
}
bool QUrlInfo::isDir() const
{
    return m_record && m_record->isDir;
}
bool QUrlInfo::isFile() const
{
    return m_record && m_record->isFile;
}
bool QUrlInfo::isSymLink() const
{
    return m_record && m_record->isSymLink;
}
bool QUrlInfo::isWritable() const
{
    return m_record && m_record->isWritable;
}
bool QUrlInfo::isReadable() const
{
    return m_record && m_record->isReadable;
}

namespace {

// Compiled once: a listing can hold hundreds of thousands of lines.
const QRegularExpression& unixPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([\\-dl])([a-zA-Z\\-]{9,9})\\s+\\d+\\s+(\\S*)\\s+(\\S*)\\s+(\\d+)\\s+(\\S+\\s+\\S+\\s+\\S+)\\s+(\\S.*)"));
    return pattern;
}

const QRegularExpression& dosPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d\\d-\\d\\d-\\d\\d\\d?\\d?\\ \\ \\d\\d:\\d\\d[AP]M)\\s+(<DIR>|\\d+)\\s+(\\S.*)$"));
    return pattern;
}

/// A Unix listing's date: with a year, or with a time in the current year (the year before when that would lie
/// more than a day ahead).
QDateTime unixDate(QString text)
{
    static const QString formats[] = {
        QStringLiteral("MMM dd  yyyy"), QStringLiteral("MMM dd hh:mm"), QStringLiteral("MMM  d  yyyy"),
        QStringLiteral("MMM  d hh:mm"), QStringLiteral("MMM  d yyyy"),  QStringLiteral("MMM dd yyyy"),
    };
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    const QLocale c = QLocale::c();
    for (int i = 0; i < 6; ++i) {
        QDateTime when = c.toDateTime(text, formats[i]);
        if (!when.isValid())
            continue;
        if (i == 1 || i == 3) {
            const QDateTime now = QDateTime::currentDateTime();
            const QDate date(now.date().year(), when.date().month(), when.date().day());
            when = QDateTime(date, when.time());
            if (when.isValid() && now.secsTo(when) > 86400)
                when = QDateTime(date.addYears(-1), when.time());
        }
        return when;
    }
    return QDateTime();
}

void fillUnix(const QRegularExpressionMatch& m, const QString& userName, QUrlInfo* info)
{
    const QChar kind = m.capturedRef(1).at(0);
    info->setDir(kind != QLatin1Char('-'));
    info->setFile(kind == QLatin1Char('-'));
    info->setSymLink(kind == QLatin1Char('l'));
    QString name = m.captured(7);
    if (kind == QLatin1Char('l')) {
        const int arrow = name.indexOf(QLatin1String(" ->"));
        if (arrow >= 0)
            name.truncate(arrow);
    }
    info->setName(name);
    info->setOwner(m.captured(3));
    info->setGroup(m.captured(4));
    info->setSize(m.capturedRef(5).toLongLong());
    const QDateTime when = unixDate(m.captured(6));
    if (when.isValid())
        info->setLastModified(when);

    static const char letters[] = "rwxrwxrwx";
    const QStringRef bits = m.capturedRef(2);
    int permissions = 0;
    for (int i = 0; i < 9; ++i) {
        if (bits.at(i) == QLatin1Char(letters[i]))
            permissions |= 0400 >> i;
    }
    info->setPermissions(permissions);
    const bool owned = info->owner() == userName;
    info->setReadable((permissions & QUrlInfo::ReadOther) || ((permissions & QUrlInfo::ReadOwner) && owned));
    info->setWritable((permissions & QUrlInfo::WriteOther) || ((permissions & QUrlInfo::WriteOwner) && owned));
}

void fillDos(const QRegularExpressionMatch& m, QUrlInfo* info)
{
    const QString name = m.captured(3);
    info->setName(name);
    info->setSymLink(name.toLower().endsWith(QLatin1String(".lnk")));
    const bool dir = m.capturedRef(2) == QLatin1String("<DIR>");
    info->setFile(!dir);
    info->setDir(dir);
    if (!dir)
        info->setSize(m.capturedRef(2).toLongLong());
    int permissions = 0666;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QStringRef ext = name.midRef(dot + 1);
        if (ext == QLatin1String("exe") || ext == QLatin1String("bat") || ext == QLatin1String("com"))
            permissions = 0777;
    }
    info->setPermissions(permissions);
    info->setReadable(true);
    info->setWritable(info->isFile());
    QDateTime when = QLocale::c().toDateTime(m.captured(1), QStringLiteral("MM-dd-yy  hh:mmAP"));
    if (when.date().year() < 1971)
        when = QDateTime(when.date().addYears(100), when.time());
    info->setLastModified(when);
}

} // namespace

bool QFtpDTP::parseDir(const QByteArray& buffer, const QString& userName, QUrlInfo* info)
{
    if (buffer.isEmpty() || !info)
        return false;
    const QString text = QString::fromLatin1(buffer).trimmed();
    const QRegularExpressionMatch unix = unixPattern().match(text);
    if (unix.hasMatch()) {
        fillUnix(unix, userName, info);
        return true;
    }
    const QRegularExpressionMatch dos = dosPattern().match(text);
    if (dos.hasMatch()) {
        fillDos(dos, info);
        return true;
    }
    return false;
}
