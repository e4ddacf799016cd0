#include "tarn_c_ftpnamecheck.h"

#include "tarn_c_ftpprobe.h"

#include <QCryptographicHash>

#include <algorithm>

FtpStoredNameCheck::FtpStoredNameCheck(QFtp* ftp, QObject* parent)
    : QObject(parent)
    , m_ftp(ftp)
    , m_watch(ftp)
{
    connect(&m_watch, &FtpCommandWatch::ended, this, &FtpStoredNameCheck::onCommandEnded);
    connect(ftp, &QFtp::listInfo, this, &FtpStoredNameCheck::onListInfo);
}

namespace {
/// A character that a server may store as another: control characters, what Windows file systems refuse, and
/// anything beyond ASCII.
bool mayChange(QChar c)
{
    static const QString refusedByWindows = QStringLiteral("\\:*?\"<>|");
    return c.unicode() < 0x20 || c.unicode() >= 0x7f || refusedByWindows.contains(c);
}
} // namespace

bool FtpStoredNameCheck::mayBeBent(const QString& name)
{
    if (name.isEmpty() || name.front() == QLatin1Char(' ') || name.back() == QLatin1Char(' ')
        || name.back() == QLatin1Char('.'))
        return true;
    return std::any_of(name.begin(), name.end(), mayChange);
}

bool FtpStoredNameCheck::mayBeBentInto(const QString& asked, const QString& stored, Change where)
{
    if (asked.size() != stored.size() || asked == stored)
        return false;
    // Blanks change only at either end of a name.
    int lead = 0;
    while (lead < asked.size() && asked.at(lead) == QLatin1Char(' '))
        ++lead;
    int trail = asked.size();
    while (trail > lead
           && (asked.at(trail - 1) == QLatin1Char(' ') || asked.at(trail - 1).unicode() < 0x20
               || asked.at(trail - 1).unicode() == 0x7f))
        --trail;
    for (int i = 0; i < asked.size(); ++i) {
        if (asked.at(i) == stored.at(i))
            continue;
        const bool changeable = i >= trail || (where == Change::Anywhere && (i < lead || mayChange(asked.at(i))));
        if (!changeable || stored.at(i) != QLatin1Char('_'))
            return false;
    }
    return true;
}

QString FtpStoredNameCheck::distinctMark(const QString& name)
{
    if (!mayBeBent(name))
        return QString();
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QLatin1Char('.') + QString::fromLatin1(digest);
}

QString FtpStoredNameCheck::endingRun(const QString& name)
{
    int from = name.size();
    while (from > 0
           && (name.at(from - 1) == QLatin1Char(' ') || name.at(from - 1) == QLatin1Char('.')
               || name.at(from - 1).unicode() < 0x20 || name.at(from - 1).unicode() == 0x7f))
        --from;
    return name.mid(from);
}

void FtpStoredNameCheck::start(const QString& folder, const QString& name)
{
    m_name = name;
    m_entry = QUrlInfo();
    m_listed.clear();
    // The listing is of the current folder: a path argument is taken apart differently by different servers.
    track(EnterFolder, m_ftp->cd(folder.isEmpty() ? QStringLiteral("/") : folder));
}

void FtpStoredNameCheck::afterFolder()
{
    if (m_lister == Lister::Unknown)
        track(Features, m_ftp->rawCommand(QStringLiteral("FEAT")));
    else
        listFolder();
}

void FtpStoredNameCheck::track(Step step, int id)
{
    m_step = step;
    m_watch.follow(id);
}

void FtpStoredNameCheck::onCommandEnded(bool error)
{
    if (m_step == Idle)
        return;
    const Step step = m_step;
    m_step = Idle;
    if (error && step == Listing && m_lister == Lister::Mlsd && m_ftp->state() == QFtp::LoggedIn) {
        // A server may name MLST among its features and still refuse MLSD: this connection lists with LIST.
        m_lister = Lister::List;
        m_entry = QUrlInfo();
        m_listed.clear();
        listFolder();
        return;
    }
    if (error) {
        const bool missing = step == EnterFolder && FtpPresenceProbe::meansAbsent(m_ftp->lastReplyCode());
        Q_EMIT decided(missing ? FtpPresenceProbe::Absent : FtpPresenceProbe::Failed, m_ftp->errorString());
        return;
    }
    if (step == EnterFolder) {
        afterFolder();
        return;
    }
    if (step == Features) {
        afterFeatures();
        return;
    }
    Q_EMIT decided(m_entry.isValid() ? FtpPresenceProbe::Present : FtpPresenceProbe::Absent, QString());
}

void FtpStoredNameCheck::afterFeatures()
{
    // A server that offers MLST offers MLSD with it; one that knows no FEAT lists with LIST alone.
    m_lister = Lister::List;
    if (m_watch.replyCode() == 211) {
        for (const QString& line : m_watch.replyText().split(QLatin1Char('\n'))) {
            const QString feature = line.trimmed();
            if (feature.compare(QLatin1String("MLST"), Qt::CaseInsensitive) == 0
                || feature.startsWith(QLatin1String("MLST "), Qt::CaseInsensitive))
                m_lister = Lister::Mlsd;
        }
    }
    listFolder();
}

void FtpStoredNameCheck::listFolder()
{
    if (m_lister == Lister::Mlsd) {
        track(Listing, m_ftp->mlsd());
        return;
    }
    // A plain LIST leaves out names that begin with a dot on many servers.
    track(Listing, m_ftp->list(m_name.startsWith(QLatin1Char('.')) ? QStringLiteral("-a") : QString()));
}

void FtpStoredNameCheck::onListInfo(const QUrlInfo& info)
{
    if (m_step != Listing)
        return;
    m_listed.append(info);
    if (!info.isDir() && info.name() == m_name)
        m_entry = info;
}
