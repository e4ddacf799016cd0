#include "tarn_c_ftpprobe.h"

#include <QDateTime>

namespace {
/// The time of an MDTM reply, "YYYYMMDDHHMMSS" in UTC with optional fractions; invalid for anything else.
QDateTime mdtmTime(const QString& text)
{
    QDateTime when = QDateTime::fromString(text.trimmed().left(14), QStringLiteral("yyyyMMddHHmmss"));
    when.setTimeSpec(Qt::UTC);
    return when;
}
} // namespace

FtpPresenceProbe::FtpPresenceProbe(QFtp* ftp, QObject* parent)
    : QObject(parent)
    , m_ftp(ftp)
    , m_watch(ftp)
{
    connect(&m_watch, &FtpCommandWatch::ended, this, &FtpPresenceProbe::onCommandEnded);
    connect(ftp, &QFtp::listInfo, this, &FtpPresenceProbe::onListInfo);
}

bool FtpPresenceProbe::meansAbsent(int code)
{
    // Most servers answer 550 for a missing path, some 450 ("No such file or directory").
    return code == 550 || code == 450;
}

void FtpPresenceProbe::reset(const QString& folder, const QString& name)
{
    m_folder = folder.isEmpty() ? QStringLiteral("/") : folder;
    m_name = name;
    m_entry = QUrlInfo();
    m_movedFolder = false;
    m_found = false;
}

QString FtpPresenceProbe::path() const
{
    return m_folder + (m_folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + m_name;
}

void FtpPresenceProbe::start(const QString& folder, const QString& name)
{
    reset(folder, name);
    // Some servers give the size only in binary mode.
    track(Type, m_ftp->rawCommand(QStringLiteral("TYPE I")));
}

void FtpPresenceProbe::startWithSize(const QString& folder, const QString& name)
{
    reset(folder, name);
    m_entry.setName(m_name);
    track(Size, m_ftp->rawCommand(QStringLiteral("SIZE ") + path()));
}

void FtpPresenceProbe::track(Step step, int id)
{
    m_step = step;
    m_watch.follow(id);
}

void FtpPresenceProbe::onCommandEnded(bool error)
{
    if (m_step == Idle)
        return;
    const Step step = m_step;
    m_step = Idle;
    if (error) {
        const bool missing = (step == EnterParent || step == ListParent) && meansAbsent(m_ftp->lastReplyCode());
        decide(missing ? Absent : Failed, m_ftp->errorString());
        return;
    }
    switch (step) {
    case Type:
        track(Mdtm, m_ftp->rawCommand(QStringLiteral("MDTM ") + path()));
        return;
    case Mdtm:
        afterMdtm();
        return;
    case Size:
        afterSize();
        return;
    case EnterParent:
        m_movedFolder = true;
        track(ListParent, m_ftp->list());
        return;
    case ListParent:
        decide(m_found ? Present : Absent);
        return;
    case Idle:
        return;
    }
}

void FtpPresenceProbe::afterMdtm()
{
    if (m_watch.replyCode() == 213) {
        m_entry.setName(m_name);
        const QDateTime when = mdtmTime(m_watch.replyText());
        if (when.isValid())
            m_entry.setLastModified(when, QUrlInfo::Second);
        track(Size, m_ftp->rawCommand(QStringLiteral("SIZE ") + path()));
    } else if (meansAbsent(m_watch.replyCode())) {
        decide(Absent);
    } else if (m_watch.replyCode() >= 500) {
        // A server without MDTM, or one that cannot take the name as an argument.
        listParent();
    } else {
        decide(Failed, m_watch.replyText());
    }
}

void FtpPresenceProbe::afterSize()
{
    bool ok = false;
    const qint64 size = m_watch.replyText().trimmed().toLongLong(&ok);
    if (m_watch.replyCode() == 213 && ok) {
        m_entry.setSize(size);
        decide(Present);
        return;
    }
    listParent();
}

void FtpPresenceProbe::listParent()
{
    m_entry = QUrlInfo();
    track(EnterParent, m_ftp->cd(m_folder));
}

void FtpPresenceProbe::onListInfo(const QUrlInfo& info)
{
    if (m_step != ListParent || info.isDir() || info.name() != m_name)
        return;
    m_entry = info;
    m_found = true;
}

void FtpPresenceProbe::decide(Outcome outcome, const QString& errorText)
{
    m_step = Idle;
    Q_EMIT decided(outcome, errorText);
}
