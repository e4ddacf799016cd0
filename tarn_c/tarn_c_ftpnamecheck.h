#pragma once

#include "qftp.h"
#include "tarn_c_export.h"
#include "tarn_c_ftpcommandwatch.h"

#include <QList>
#include <QObject>
#include <QString>

/**
 * Confirms on a logged-in connection that a folder holds a file under exactly its name. Some servers store
 * another name than asked and answer for the asked one in SIZE and MDTM as well (pure-ftpd turns a tab into "_"
 * everywhere), so only a listing shows the stored name. The folder is listed with MLSD where the server's FEAT offers
 * MLST, whose names need no reading of a listing meant for people, else with LIST; FEAT is asked once per connection.
 */
class TARN_C_EXPORT FtpStoredNameCheck : public QObject
{
    Q_OBJECT

public:
    explicit FtpStoredNameCheck(QFtp* ftp, QObject* parent = nullptr);

    /// Whether a server may store @p name (as the user gave it) under another name: control characters, blanks
    /// at either end, a dot at the end, characters that Windows file systems refuse, and anything beyond ASCII.
    /// Only such names are worth a listing; plain names are confirmed by their size alone.
    static bool mayBeBent(const QString& name);
    /// Where in a name a server changes characters: anywhere, or only in the blanks and control characters that
    /// end it (which a longer name that goes on after them keeps).
    enum class Change { Anywhere, AtTheEnd };
    /// Whether a server may have stored @p asked as @p stored, both as the wire carries them: the same length, with
    /// each character that differs, where @p where allows, one that a server may change (see mayBeBent), stored as
    /// "_".
    static bool mayBeBentInto(const QString& asked, const QString& stored, Change where = Change::Anywhere);
    /// What sets @p name apart from every other name in a temporary name: empty for a name no server changes, else
    /// "." and a digest of the name, in characters no server changes, as two names may be changed into one.
    static QString distinctMark(const QString& name);
    /// The blanks, dots and control characters that end @p name, which a server may change there alone.
    static QString endingRun(const QString& name);

    /// Enters @p folder (absolute) and checks that it holds @p name, both as the wire carries them; ends in
    /// decided(). The connection stays in @p folder.
    void start(const QString& folder, const QString& name);
    /// The entry of the stored file when it was found: its name, size and, where the server gave it, its time.
    QUrlInfo entry() const { return m_entry; }
    /// Every entry that the listing of the folder gave, folders too.
    QList<QUrlInfo> listed() const { return m_listed; }

Q_SIGNALS:
    /// @p outcome is an FtpPresenceProbe::Outcome: Present when the listing holds exactly the name, Absent when
    /// it does not; @p errorText is the client's error for Failed.
    void decided(int outcome, const QString& errorText);

private:
    enum Step { Idle, EnterFolder, Features, Listing };
    enum class Lister { Unknown, Mlsd, List };

    void onCommandEnded(bool error);
    void onListInfo(const QUrlInfo& info);
    void afterFolder();
    void afterFeatures();
    void listFolder();
    void track(Step step, int id);

    QFtp* const m_ftp;
    QString m_name;
    QUrlInfo m_entry;
    QList<QUrlInfo> m_listed;
    Step m_step = Idle;
    Lister m_lister = Lister::Unknown; ///< what this connection lists with, once FEAT has told
    FtpCommandWatch m_watch;
};
