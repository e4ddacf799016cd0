#pragma once

#include "qftp.h"
#include "tarn_c_export.h"
#include "tarn_c_ftpcommandwatch.h"

#include <QObject>
#include <QString>

/**
 * Finds out on a logged-in connection whether a remote file is there, with its size and time, in a way every
 * server answers for any name: MDTM and SIZE of the path, and where a server knows no MDTM, a listing of the
 * parent folder entered with CWD, searched for the exact name (servers differ in what LIST does with an argument:
 * some split it into options and patterns). A 450 or 550 reply means the file is absent.
 */
class TARN_C_EXPORT FtpPresenceProbe : public QObject
{
    Q_OBJECT

public:
    enum Outcome { Present, Absent, Failed };

    explicit FtpPresenceProbe(QFtp* ftp, QObject* parent = nullptr);

    /// Starts the probe of @p name in @p folder (absolute, both as the wire carries them); ends in decided().
    void start(const QString& folder, const QString& name);
    /// The same with SIZE alone (and the listing where SIZE is refused), on a connection already in binary mode:
    /// the size of a file just stored.
    void startWithSize(const QString& folder, const QString& name);
    /// The entry of a present file: its name, size and, where the server gave it, its time with its unit (whole
    /// seconds from MDTM, a listing's minute or day otherwise).
    QUrlInfo entry() const { return m_entry; }
    /// Whether the probe left the connection in another folder.
    bool movedFolder() const { return m_movedFolder; }
    /// Whether a reply code says that the path is not there.
    static bool meansAbsent(int code);

Q_SIGNALS:
    /// @p outcome is an Outcome; @p errorText is the client's error for Failed.
    void decided(int outcome, const QString& errorText);

private:
    enum Step { Idle, Type, Mdtm, Size, EnterParent, ListParent };

    void onCommandEnded(bool error);
    void onListInfo(const QUrlInfo& info);
    void afterMdtm();
    void afterSize();
    void listParent();
    /// Makes command @p id the one whose end moves the probe on to what follows @p step.
    void track(Step step, int id);
    void decide(Outcome outcome, const QString& errorText = QString());
    void reset(const QString& folder, const QString& name);
    QString path() const;

    QFtp* const m_ftp;
    QString m_folder;
    QString m_name;
    QUrlInfo m_entry;
    Step m_step = Idle;
    FtpCommandWatch m_watch;
    bool m_movedFolder = false;
    bool m_found = false;
};
