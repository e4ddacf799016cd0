#include "qftp.h"

#include <QHash>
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
    static const bool optimized = (pattern.optimize(), true);
    Q_UNUSED(optimized)
    return pattern;
}

const QRegularExpression& dosPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d\\d-\\d\\d-\\d\\d\\d?\\d?\\ \\ \\d\\d:\\d\\d[AP]M)\\s+(<DIR>|\\d+)\\s+(\\S.*)$"));
    return pattern;
}

/**
 * A local date and time of a listing. The zone's offset is looked up once per day (at noon) and kept: the general
 * conversion consults the zone database on every call, which would make it most of the parser's time.
 */
QDateTime localDateTime(const QDate& date, const QTime& time)
{
    thread_local QHash<qint64, int> offsets;
    const qint64 day = date.toJulianDay();
    auto found = offsets.constFind(day);
    if (found == offsets.cend()) {
        if (offsets.size() > 4096)
            offsets.clear();
        found = offsets.insert(day, QDateTime(date, QTime(12, 0)).offsetFromUtc());
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, found.value());
}

/// The current time and local year, the year read again at most once a second.
struct RecentNow
{
    qint64 ms = 0;
    int year = 0;
};

RecentNow recentNow()
{
    thread_local RecentNow cached;
    thread_local qint64 yearReadAt = 0;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms - yearReadAt > 1000 || ms < yearReadAt) {
        cached.year = QDateTime::fromMSecsSinceEpoch(ms).date().year();
        yearReadAt = ms;
    }
    cached.ms = ms;
    return cached;
}

int digitsAt(const QStringRef& text, int at, int count)
{
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        if (i >= text.size() || !text.at(i).isDigit())
            return -1;
        value = value * 10 + text.at(i).digitValue();
    }
    return value;
}

int digitsAt(const QString& text, int at, int count)
{
    return digitsAt(QStringRef(&text), at, count);
}

/// The month of a C-locale abbreviation ("Jan" .. "Dec"), or 0.
int monthOf(const QStringRef& word)
{
    static const char names[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (word.size() != 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        if (word == QLatin1String(names + 3 * m, 3))
            return m + 1;
    }
    return 0;
}

/**
 * The common shapes of a Unix listing's date read without the general date parser, which is slow: the index of
 * the format of unixDate() that the text fits (with @p when filled), or -1 when it fits none of them as written.
 */
int fastUnixDate(const QString& text, QDateTime* when)
{
    const int month = monthOf(text.leftRef(3));
    if (month == 0 || text.size() < 10 || text.at(3) != QLatin1Char(' '))
        return -1;
    // "MMM dd ..." or "MMM  d ...": the day field is three characters after the month's space.
    const bool twoDigitDay = text.at(4).isDigit();
    const int day = twoDigitDay ? digitsAt(text, 4, 2) : (text.at(4) == QLatin1Char(' ') ? digitsAt(text, 5, 1) : -1);
    if (day < 0 || text.at(6) != QLatin1Char(' '))
        return -1;
    const QStringRef rest = text.midRef(7);
    const bool doubleSpace = rest.startsWith(QLatin1Char(' '));
    const QStringRef last = rest.trimmed();
    const int year = last.size() == 4 ? digitsAt(last, 0, 4) : -1;
    const int hour = last.size() == 5 && last.at(2) == QLatin1Char(':') ? digitsAt(last, 0, 2) : -1;
    const int minute = hour >= 0 ? digitsAt(last, 3, 2) : -1;
    if (rest.size() != last.size() + (doubleSpace ? 1 : 0))
        return -1;
    int format = -1;
    if (year >= 0)
        format = twoDigitDay ? (doubleSpace ? 0 : 5) : (doubleSpace ? 2 : 4);
    else if (hour >= 0 && minute >= 0 && !doubleSpace)
        format = twoDigitDay ? 1 : 3;
    if (format < 0)
        return -1;
    const QDate date(year >= 0 ? year : 1900, month, day);
    const QTime time = hour >= 0 ? QTime(hour, minute) : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return -1;
    *when = localDateTime(date, time);
    return format;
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
    QDateTime when;
    int format = fastUnixDate(text, &when);
    const QLocale c = QLocale::c();
    for (int i = 0; format < 0 && i < 6; ++i) {
        when = c.toDateTime(text, formats[i]);
        if (when.isValid())
            format = i;
    }
    if (format == 1 || format == 3) {
        const RecentNow now = recentNow();
        const QDate date(now.year, when.date().month(), when.date().day());
        when = localDateTime(date, when.time());
        if (when.isValid() && when.toMSecsSinceEpoch() - now.ms > qint64(86400) * 1000)
            when = localDateTime(date.addYears(-1), when.time());
    }
    return format < 0 ? QDateTime() : when;
}

/// A DOS listing's date "MM-dd-yy  hh:mmAP"; the general parser only for what the common shape does not cover.
QDateTime dosDate(const QString& text)
{
    const int month = digitsAt(text, 0, 2);
    const int day = digitsAt(text, 3, 2);
    const int year = text.size() == 17 ? digitsAt(text, 6, 2) : -1;
    const int hour = year >= 0 ? digitsAt(text, 10, 2) : -1;
    const int minute = year >= 0 ? digitsAt(text, 13, 2) : -1;
    if (year >= 0 && hour >= 1 && hour <= 12 && minute >= 0) {
        const bool pm = text.at(15) == QLatin1Char('P');
        const QDate date(1900 + year, month, day);
        const QTime time(hour % 12 + (pm ? 12 : 0), minute);
        if (date.isValid() && time.isValid())
            return localDateTime(date, time);
    }
    return QLocale::c().toDateTime(text, QStringLiteral("MM-dd-yy  hh:mmAP"));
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
    QDateTime when = dosDate(m.captured(1));
    if (when.date().year() < 1971)
        when = localDateTime(when.date().addYears(100), when.time());
    info->setLastModified(when);
}

} // namespace

bool QFtpDTP::parseDir(const QByteArray& buffer, const QString& userName, QUrlInfo* info)
{
    if (buffer.isEmpty() || !info)
        return false;
    // Trimmed while decoding: one string per line.
    int begin = 0;
    int end = buffer.size();
    while (begin < end && QChar(QLatin1Char(buffer.at(begin))).isSpace())
        ++begin;
    while (end > begin && QChar(QLatin1Char(buffer.at(end - 1))).isSpace())
        --end;
    const QString text = QString::fromLatin1(buffer.constData() + begin, end - begin);
    // Text decoded from Latin-1 is always valid UTF-16: the engine need not check it on every line.
    const auto options = QRegularExpression::DontCheckSubjectStringMatchOption;
    const QRegularExpressionMatch unix = unixPattern().match(text, 0, QRegularExpression::NormalMatch, options);
    if (unix.hasMatch()) {
        fillUnix(unix, userName, info);
        return true;
    }
    const QRegularExpressionMatch dos = dosPattern().match(text, 0, QRegularExpression::NormalMatch, options);
    if (dos.hasMatch()) {
        fillDos(dos, info);
        return true;
    }
    return false;
}
