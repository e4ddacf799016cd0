#include "qftp.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QVector>

#include <cstring>
#include <limits>

namespace tarn_ftp {

struct QUrlInfo::Record
{
    QString name;
    int permissions = 0;
    QString owner;
    QString group;
    qint64 size = 0;
    QDateTime lastModified;
    QUrlInfo::TimeUnit lastModifiedUnit = QUrlInfo::Second;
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
void QUrlInfo::setLastModified(const QDateTime& when, TimeUnit unit)
{
    record().lastModified = when;
    record().lastModifiedUnit = unit;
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
QUrlInfo::TimeUnit QUrlInfo::lastModifiedUnit() const
{
    return m_record ? m_record->lastModifiedUnit : Second;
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

} // namespace tarn_ftp

namespace {

/// One Latin-1 line and the views into it that the parser takes apart; no text is copied until an entry is filled.
using Text = QLatin1String;

/// White space as the listing patterns see it: ASCII only.
bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Moves @p at past a run of characters that @p test accepts; the run's length.
template <typename Test> int skipRun(const Text& text, int* at, Test test)
{
    const int from = *at;
    while (*at < text.size() && test(text.at(*at).toLatin1()))
        ++*at;
    return *at - from;
}

int skipBlanks(const Text& text, int* at)
{
    return skipRun(text, at, isBlank);
}

/// The next word (a run of anything but white space) from @p at, which moves past it.
Text takeWord(const Text& text, int* at)
{
    const int from = *at;
    skipRun(text, at, [](char c) { return !isBlank(c); });
    return text.mid(from, *at - from);
}

bool hasLineBreak(const Text& text)
{
    return std::memchr(text.data(), '\n', size_t(text.size())) || std::memchr(text.data(), '\r', size_t(text.size()));
}

/// The fields of a Unix listing line.
struct UnixFields
{
    char kind = 0;
    Text bits, owner, group, size, date, name;
};

/// The fields of a DOS listing line.
struct DosFields
{
    Text date, size, name;
};

// The full patterns: what a line that the direct scans below do not take is matched against, so that unusual
// spacing is read exactly as before. Compiled once: a listing can hold hundreds of thousands of lines.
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

/// Runs @p pattern over @p text; the views of its captures into @p text (Latin-1 decodes one character a byte).
bool matchPattern(const QRegularExpression& pattern, const Text& text, QVector<Text>* captures)
{
    const QString decoded = QString::fromLatin1(text.data(), text.size());
    // Text decoded from Latin-1 is always valid UTF-16: the engine need not check it.
    const QRegularExpressionMatch match = pattern.match(decoded, 0, QRegularExpression::NormalMatch,
                                                        QRegularExpression::DontCheckSubjectStringMatchOption);
    if (!match.hasMatch())
        return false;
    captures->clear();
    for (int i = 0; i <= pattern.captureCount(); ++i)
        captures->append(text.mid(match.capturedStart(i), match.capturedLength(i)));
    return true;
}

/// What the Unix pattern needs at the start of a line: a kind, nine permission letters and white space.
bool startsLikeUnix(const Text& text)
{
    if (text.size() < 11 || !std::strchr("-dl", text.at(0).toLatin1()) || text.at(0).toLatin1() == 0)
        return false;
    for (int i = 1; i < 10; ++i) {
        const char c = text.at(i).toLatin1();
        if (c != '-' && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
            return false;
    }
    return isBlank(text.at(10).toLatin1());
}

/**
 * A Unix line read field by field, each run taken whole: the path the pattern's greedy match takes first, so
 * where it succeeds the pattern finds the same fields. False where the pattern would have to look further.
 */
bool scanUnix(const Text& text, UnixFields* fields)
{
    if (!startsLikeUnix(text) || hasLineBreak(text))
        return false;
    fields->kind = text.at(0).toLatin1();
    fields->bits = text.mid(1, 9);
    int at = 10;
    skipBlanks(text, &at);
    if (skipRun(text, &at, isDigit) == 0 || skipBlanks(text, &at) == 0)
        return false;
    fields->owner = takeWord(text, &at);
    if (skipBlanks(text, &at) == 0)
        return false;
    fields->group = takeWord(text, &at);
    if (skipBlanks(text, &at) == 0)
        return false;
    const int sizeFrom = at;
    const int sizeLength = skipRun(text, &at, isDigit);
    if (sizeLength == 0 || skipBlanks(text, &at) == 0)
        return false;
    fields->size = text.mid(sizeFrom, sizeLength);
    const int dateFrom = at;
    for (int word = 0; word < 3; ++word) {
        if (takeWord(text, &at).isEmpty() || (word < 2 && skipBlanks(text, &at) == 0))
            return false;
    }
    fields->date = text.mid(dateFrom, at - dateFrom);
    // One blank ends the date; what follows is the name as it is, leading blanks included.
    if (at + 1 >= text.size() || !isBlank(text.at(at).toLatin1()))
        return false;
    fields->name = text.mid(at + 1);
    return true;
}

bool matchUnix(const Text& text, UnixFields* fields)
{
    QVector<Text> captures;
    if (!startsLikeUnix(text) || !matchPattern(unixPattern(), text, &captures))
        return false;
    *fields = {captures.at(1).at(0).toLatin1(),
               captures.at(2),
               captures.at(3),
               captures.at(4),
               captures.at(5),
               captures.at(6),
               captures.at(7)};
    return true;
}

/// A DOS line read as scanUnix() reads a Unix one.
bool scanDos(const Text& text, DosFields* fields)
{
    static const char shape[] = "00-00-00";
    if (text.size() < 20 || hasLineBreak(text))
        return false;
    for (int i = 0; i < 8; ++i) {
        if (shape[i] == '0' ? !isDigit(text.at(i).toLatin1()) : text.at(i) != QLatin1Char(shape[i]))
            return false;
    }
    int at = 8;
    for (int extra = 0; extra < 2 && at < text.size() && isDigit(text.at(at).toLatin1()); ++extra)
        ++at;
    static const char clock[] = "  00:00";
    if (text.size() < at + 10)
        return false;
    for (int i = 0; i < 7; ++i, ++at) {
        if (clock[i] == '0' ? !isDigit(text.at(at).toLatin1()) : text.at(at) != QLatin1Char(clock[i]))
            return false;
    }
    if ((text.at(at) != QLatin1Char('A') && text.at(at) != QLatin1Char('P')) || text.at(at + 1) != QLatin1Char('M'))
        return false;
    at += 2;
    fields->date = text.left(at);
    if (skipBlanks(text, &at) == 0)
        return false;
    const int sizeFrom = at;
    if (text.mid(at).startsWith(QLatin1String("<DIR>")))
        at += 5;
    else if (skipRun(text, &at, isDigit) == 0)
        return false;
    fields->size = text.mid(sizeFrom, at - sizeFrom);
    if (skipBlanks(text, &at) == 0 || at >= text.size())
        return false;
    fields->name = text.mid(at);
    return true;
}

bool matchDos(const Text& text, DosFields* fields)
{
    QVector<Text> captures;
    if (text.isEmpty() || !isDigit(text.at(0).toLatin1()) || !matchPattern(dosPattern(), text, &captures))
        return false;
    *fields = {captures.at(1), captures.at(2), captures.at(3)};
    return true;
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

int digitsAt(const Text& text, int at, int count)
{
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        if (i >= text.size() || !isDigit(text.at(i).toLatin1()))
            return -1;
        value = value * 10 + (text.at(i).toLatin1() - '0');
    }
    return value;
}

/// The month of a C-locale abbreviation ("Jan" .. "Dec", the first letter in either case), or 0.
int monthOf(const Text& word)
{
    static const char names[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (word.size() != 3)
        return 0;
    const QChar first = QChar(word.at(0)).toUpper();
    for (int m = 0; m < 12; ++m) {
        if (first == QLatin1Char(names[3 * m]) && word.mid(1) == QLatin1String(names + 3 * m + 1, 2))
            return m + 1;
    }
    return 0;
}

/// @p text without the white space QString::trimmed() removes at either end.
Text trimmedText(const Text& text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && QChar(text.at(begin)).isSpace())
        ++begin;
    while (end > begin && QChar(text.at(end - 1)).isSpace())
        --end;
    return text.mid(begin, end - begin);
}

/**
 * The common shapes of a Unix listing's date read without the general date parser, which is slow: the index of
 * the format of unixDate() that the text fits (with @p when filled), or -1 when it fits none of them as written.
 */
int fastUnixDate(const Text& text, QDateTime* when)
{
    const int month = monthOf(text.left(3));
    if (month == 0 || text.size() < 10 || text.at(3) != QLatin1Char(' '))
        return -1;
    // "MMM dd ..." or "MMM  d ...": the day field is three characters after the month's space.
    const bool twoDigitDay = isDigit(text.at(4).toLatin1());
    const int day = twoDigitDay ? digitsAt(text, 4, 2) : (text.at(4) == QLatin1Char(' ') ? digitsAt(text, 5, 1) : -1);
    if (day < 0 || text.at(6) != QLatin1Char(' '))
        return -1;
    const Text rest = text.mid(7);
    const bool doubleSpace = rest.startsWith(QLatin1Char(' '));
    const Text last = trimmedText(rest);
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
/// more than a day ahead). @p unit: a minute for a time of day, a day for a date alone.
QDateTime unixDate(const Text& text, QUrlInfo::TimeUnit* unit)
{
    static const QString formats[] = {
        QStringLiteral("MMM dd  yyyy"), QStringLiteral("MMM dd hh:mm"), QStringLiteral("MMM  d  yyyy"),
        QStringLiteral("MMM  d hh:mm"), QStringLiteral("MMM  d yyyy"),  QStringLiteral("MMM dd yyyy"),
    };
    QDateTime when;
    int format = fastUnixDate(text, &when);
    if (format < 0) {
        QString general = text;
        if (!general.isEmpty())
            general[0] = general.at(0).toUpper();
        const QLocale c = QLocale::c();
        for (int i = 0; format < 0 && i < 6; ++i) {
            when = c.toDateTime(general, formats[i]);
            if (when.isValid())
                format = i;
        }
    }
    const bool timeOfDay = format == 1 || format == 3;
    *unit = timeOfDay ? QUrlInfo::Minute : QUrlInfo::Day;
    if (timeOfDay) {
        const RecentNow now = recentNow();
        const QDate date(now.year, when.date().month(), when.date().day());
        when = localDateTime(date, when.time());
        if (when.isValid() && when.toMSecsSinceEpoch() - now.ms > qint64(86400) * 1000)
            when = localDateTime(date.addYears(-1), when.time());
    }
    return format < 0 ? QDateTime() : when;
}

/// A DOS listing's date "MM-dd-yy  hh:mmAP"; the general parser only for what the common shape does not cover.
QDateTime dosDate(const Text& text)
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
    return QLocale::c().toDateTime(QString(text), QStringLiteral("MM-dd-yy  hh:mmAP"));
}

/// A run of decimal digits as a number; 0 when it does not fit, as QString::toLongLong() answers.
qint64 sizeOf(const Text& digits)
{
    qint64 value = 0;
    for (const char c : digits) {
        const int digit = c - '0';
        if (digit < 0 || digit > 9 || value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

void fillUnix(const UnixFields& fields, const QString& userName, QUrlInfo* info)
{
    const char kind = fields.kind;
    // A link is marked as one, never as a folder; what it points to is the server's to resolve.
    info->setDir(kind == 'd');
    info->setFile(kind != 'd');
    info->setSymLink(kind == 'l');
    Text name = fields.name;
    if (kind == 'l') {
        const int arrow = name.indexOf(QLatin1String(" ->"));
        if (arrow >= 0)
            name = name.left(arrow);
    }
    info->setName(name);
    info->setOwner(fields.owner);
    info->setGroup(fields.group);
    info->setSize(sizeOf(fields.size));
    QUrlInfo::TimeUnit unit = QUrlInfo::Day;
    const QDateTime when = unixDate(fields.date, &unit);
    if (when.isValid())
        info->setLastModified(when, unit);

    static const char letters[] = "rwxrwxrwx";
    int permissions = 0;
    for (int i = 0; i < 9; ++i) {
        if (fields.bits.at(i) == QLatin1Char(letters[i]))
            permissions |= 0400 >> i;
    }
    info->setPermissions(permissions);
    const bool owned = fields.owner == userName;
    info->setReadable((permissions & QUrlInfo::ReadOther) || ((permissions & QUrlInfo::ReadOwner) && owned));
    info->setWritable((permissions & QUrlInfo::WriteOther) || ((permissions & QUrlInfo::WriteOwner) && owned));
}

void fillDos(const DosFields& fields, QUrlInfo* info)
{
    const Text name = fields.name;
    info->setName(name);
    info->setSymLink(name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive));
    const bool dir = fields.size == QLatin1String("<DIR>");
    info->setFile(!dir);
    info->setDir(dir);
    if (!dir)
        info->setSize(sizeOf(fields.size));
    int permissions = 0666;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const Text ext = name.mid(dot + 1);
        if (ext == QLatin1String("exe") || ext == QLatin1String("bat") || ext == QLatin1String("com"))
            permissions = 0777;
    }
    info->setPermissions(permissions);
    info->setReadable(true);
    info->setWritable(info->isFile());
    QDateTime when = dosDate(fields.date);
    if (when.date().year() < 1971)
        when = localDateTime(when.date().addYears(100), when.time());
    info->setLastModified(when, QUrlInfo::Minute);
}

} // namespace

bool QFtpDTP::parseDir(const QByteArray& buffer, const QString& userName, QUrlInfo* info)
{
    if (buffer.isEmpty() || !info)
        return false;
    // Only the line end goes: blanks at the end of a line belong to the name.
    int begin = 0;
    int end = buffer.size();
    while (begin < end && QChar(QLatin1Char(buffer.at(begin))).isSpace())
        ++begin;
    while (end > begin && (buffer.at(end - 1) == '\r' || buffer.at(end - 1) == '\n'))
        --end;
    const Text text(buffer.constData() + begin, end - begin);
    UnixFields unix;
    if (scanUnix(text, &unix) || matchUnix(text, &unix)) {
        fillUnix(unix, userName, info);
        return true;
    }
    DosFields dos;
    if (scanDos(text, &dos) || matchDos(text, &dos)) {
        fillDos(dos, info);
        return true;
    }
    return false;
}

namespace {

/// The time of an MLSD "modify" fact, "YYYYMMDDHHMMSS" in UTC with optional fractions; invalid for anything else.
QDateTime mlsdTime(const Text& value)
{
    static const int widths[] = {4, 2, 2, 2, 2, 2};
    int fields[6] = {};
    int at = 0;
    for (int i = 0; i < 6; ++i) {
        fields[i] = digitsAt(value, at, widths[i]);
        if (fields[i] < 0)
            return QDateTime();
        at += widths[i];
    }
    const QDate date(fields[0], fields[1], fields[2]);
    const QTime time(fields[3], fields[4], fields[5]);
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

/// Takes one "fact=value" of an MLSD line into @p info; facts it does not know are left out.
void applyMlsdFact(const Text& fact, QUrlInfo* info)
{
    const int equals = fact.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return;
    const QString key = QString(fact.left(equals)).toLower();
    const Text value = fact.mid(equals + 1);
    if (key == QLatin1String("type")) {
        const QString kind = QString(value).toLower();
        const bool dir = kind == QLatin1String("dir") || kind == QLatin1String("cdir") || kind == QLatin1String("pdir");
        // A link is marked as one, never as a folder, as in the other listing forms.
        const bool link = kind.startsWith(QLatin1String("os.unix=slink")) || kind == QLatin1String("os.unix=symlink");
        info->setDir(dir);
        info->setFile(!dir);
        info->setSymLink(link);
    } else if (key == QLatin1String("size")) {
        info->setSize(sizeOf(value));
    } else if (key == QLatin1String("modify")) {
        const QDateTime when = mlsdTime(value);
        if (when.isValid())
            info->setLastModified(when);
    } else if (key == QLatin1String("unix.mode")) {
        bool ok = false;
        const int mode = QString(value).toInt(&ok, 8);
        if (ok)
            info->setPermissions(mode & 0777);
    }
}

} // namespace

bool QFtpDTP::parseMlsd(const QByteArray& buffer, QUrlInfo* info)
{
    if (!info)
        return false;
    int end = buffer.size();
    while (end > 0 && (buffer.at(end - 1) == '\r' || buffer.at(end - 1) == '\n'))
        --end;
    const Text text(buffer.constData(), end);
    // The facts end at the first blank; all that follows is the name as the server holds it, blanks included.
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0 || blank + 1 >= text.size() || hasLineBreak(text))
        return false;
    QUrlInfo entry;
    entry.setName(text.mid(blank + 1));
    const Text facts = text.left(blank);
    int from = 0;
    while (from < facts.size()) {
        int stop = facts.indexOf(QLatin1Char(';'), from);
        if (stop < 0)
            stop = facts.size();
        applyMlsdFact(facts.mid(from, stop - from), &entry);
        from = stop + 1;
    }
    *info = entry;
    return true;
}
