#include "CoreFixture.h"
#include "FtpStorage.h"
#include "qftp.h"
#include "tarn_c.h"
#include "tarn_c_ftpjob.h"
#include "tarn_c_ftpnamecheck.h"
#include "tarn_c_timing.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "TransferFiles.h"
#include "VsftpdServer.h"

#include "kiln_testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

using kiln_test::readBytes;
using kiln_test::writeBytes;

constexpr int TransferTimeoutMs = 120000;
const QString User = QStringLiteral("carol");
const QString Password = QStringLiteral("invented-ftp-pw-9");
const QString Vsftpd = QStringLiteral("vsftpd");
const QString Pyftpdlib = QStringLiteral("pyftpdlib");
constexpr int Active = 0;
constexpr int Passive = 1;

/// Names that servers take apart in their own ways: blanks, glob and escape characters, a leading dash, UTF-8.
const QStringList OddNames{QStringLiteral("a b.exr"),    QStringLiteral("file[1].exr"), QStringLiteral("star*.exr"),
                           QStringLiteral("100%.exr"),   QStringLiteral("#7 take.exr"), QStringLiteral("-dash.exr"),
                           QStringLiteral("ünï 名.exr"), QStringLiteral(" lead.exr"),   QStringLiteral("trail.exr ")};

QByteArray digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

/// The second of its minute that @p when lies in (UTC, as the servers here list times).
int secondOfMinute(const QDateTime& when = QDateTime::currentDateTimeUtc())
{
    return int(when.toSecsSinceEpoch() % 60);
}

bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

QByteArray content(qint64 size, int seed)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char('a' + (i * 7 + seed * 13 + i / 499) % 26);
    return bytes;
}

void addServerColumns()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("mode");
}

/// The rows of a test that runs against every server: vsftpd and pyftpdlib in both modes, and pyftpdlib answering
/// in the styles of other servers. @p lateActive adds the server whose active data connection comes last.
void addServerRows(bool lateActive)
{
    addServerColumns();
    QTest::addRow("vsftpd passive") << Vsftpd << QString() << Passive;
    QTest::addRow("vsftpd active") << Vsftpd << QString() << Active;
    QTest::addRow("pyftpdlib passive") << Pyftpdlib << QString() << Passive;
    QTest::addRow("pyftpdlib active") << Pyftpdlib << QString() << Active;
    QTest::addRow("450 for a missing path") << Pyftpdlib << QStringLiteral("missing-450") << Passive;
    QTest::addRow("LIST splits its argument") << Pyftpdlib << QStringLiteral("split-list") << Passive;
    QTest::addRow("no MDTM, passive") << Pyftpdlib << QStringLiteral("no-mdtm") << Passive;
    QTest::addRow("no MDTM, active") << Pyftpdlib << QStringLiteral("no-mdtm") << Active;
    if (lateActive)
        QTest::addRow("replies before the active connection") << Pyftpdlib << QStringLiteral("late-active") << Active;
}
} // namespace

/**
 * The FTP method of TarnClient against real servers: Debian's vsftpd and pyftpdlib in passive and active mode, and
 * pyftpdlib answering as other servers do (450 for a missing path, LIST that splits its argument, no MDTM, a
 * download cut short, replies that overtake the active data connection). Uploads and downloads of files with odd
 * names, many small files compared byte for byte, resume of a paused transfer only onto the source it began with,
 * uploads that the server stored under another name than asked (also one that answers SIZE for the name it
 * made, and a retry that finds that name), a file of such a name kept once a listing shows it, missing files, and
 * the client's listing of names with their own blanks and of links; two uploads whose names a server makes one, a
 * download beside the file a server makes of its name, names a server reads as paths, and a failed download.
 */
class TestFtpServers final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void uploadsFilesOfAnyName_data() { addServerRows(false); }
    void uploadsFilesOfAnyName();
    void downloadsManySmallFilesWhole_data() { addServerRows(true); }
    void downloadsManySmallFilesWhole();
    void resumesOnlyOntoTheSameSource_data();
    void resumesOnlyOntoTheSameSource();
    void uploadConfirmsTheStoredName_data();
    void uploadConfirmsTheStoredName();
    void bentNameNeverTakesAnotherFilesPlace_data();
    void bentNameNeverTakesAnotherFilesPlace();
    void refusedRenameLeavesNothing_data();
    void refusedRenameLeavesNothing();
    void busyRenameKeepsTheSentFileForTheNextAttempt_data();
    void busyRenameKeepsTheSentFileForTheNextAttempt();
    void plainNamesSendTheirCommands_data();
    void plainNamesSendTheirCommands();
    void fileOfAChangeableNameIsKeptOnceListed_data();
    void fileOfAChangeableNameIsKeptOnceListed();
    void missingFileIsAbsent_data() { addServerRows(false); }
    void missingFileIsAbsent();
    void shortDownloadNeverTakesThePlace_data();
    void shortDownloadNeverTakesThePlace();
    void listingKeepsNamesAndLinks_data();
    void listingKeepsNamesAndLinks();
    void twinUploadsKeepTheirOwnBytes_data();
    void twinUploadsKeepTheirOwnBytes();
    void downloadNeverTakesATwinsBytes_data();
    void downloadNeverTakesATwinsBytes();
    void uploadIsNeverVerifiedByATwin_data();
    void uploadIsNeverVerifiedByATwin();
    void namesReadAsPathsDownloadWhole_data();
    void namesReadAsPathsDownloadWhole();
    void failedDownloadLeavesNothing_data();
    void failedDownloadLeavesNothing();

private:
    /// Starts the server of the current row and points the configuration at it; data connections limited to
    /// @p bytesPerSecond (0: none).
    bool startServer(qint64 bytesPerSecond = 0);
    bool restartServer(qint64 bytesPerSecond);
    /// The task path of @p relative in the storage: vsftpd sees the machine's own paths.
    QString remote(const QString& relative) const { return m_prefix + QLatin1Char('/') + relative; }
    QString stored(const QString& relative) const { return m_storage->filePath(relative); }
    QString local(const QString& relative) const { return m_local->filePath(relative); }
    TarnTransTask task(TARNCMDTYPE type, const QString& name, const QString& src, const QString& dest) const;
    QString tempName(const QString& name) const;
    QString firstError() const { return m_core->failed.isEmpty() ? QString() : m_core->failed.first().errorText; }
    /// Every name in the storage folder @p relative, hidden ones too.
    QStringList storedNames(const QString& relative) const
    {
        return QDir(stored(relative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<QTemporaryDir> m_storage;
    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<localfarm::TarnStorage> m_tarn; ///< the core's own protocol, which it keeps beside FTP
    std::unique_ptr<localfarm::FtpStorage> m_pyftpdlib;
    std::unique_ptr<VsftpdServer> m_vsftpd;
    std::unique_ptr<CoreFixture> m_core;
    TarnTransConfig m_config;
    QString m_prefix;
    int m_renamePauseMs = 0; ///< how long pyftpdlib holds its reply to RNFR
};

void TestFtpServers::initTestCase()
{
    m_app = std::make_unique<TestAppFolder>();
    const QString built = TestAppFolder::buildAppDir();
    QVERIFY(
        QFile::link(built + QStringLiteral("/libtarn_2_0_0.so"), m_app->filePath(QStringLiteral("libtarn_2_0_0.so"))));
    QVERIFY(
        QFile::copy(built + QStringLiteral("/localfarm_ftp.py"), m_app->filePath(QStringLiteral("localfarm_ftp.py"))));
}

void TestFtpServers::init()
{
    tarn_timing::setPoolIdleMs(1000);
    m_storage = std::make_unique<QTemporaryDir>();
    m_local = std::make_unique<QTemporaryDir>();
    QVERIFY(m_storage->isValid() && m_local->isValid());
    m_core = std::make_unique<CoreFixture>();
    m_core->client().SetMaxConcurrence(TARN_UPLOAD, 5);
    m_core->client().SetMaxConcurrence(TARN_DOWNLOAD, 5);
    QVERIFY(startServer());
}

void TestFtpServers::cleanup()
{
    if (QTest::currentTestFailed() && m_core) {
        const QStringList lines = m_core->logText().split(QLatin1Char('\n'));
        qInfo().noquote() << lines.mid(qMax(0, lines.size() - 60)).join(QLatin1Char('\n'));
    }
    m_tarn.reset();
    m_core.reset();
    m_vsftpd.reset();
    m_pyftpdlib.reset();
    m_local.reset();
    m_storage.reset();
    tarn_timing::resetAll();
    FtpJob::setSilenceTimeoutMs(120000);
    m_renamePauseMs = 0;
}

bool TestFtpServers::restartServer(qint64 bytesPerSecond)
{
    m_vsftpd.reset();
    m_pyftpdlib.reset();
    return startServer(bytesPerSecond);
}

bool TestFtpServers::startServer(qint64 bytesPerSecond)
{
    QFETCH(QString, server);
    QFETCH(QString, style);
    QFETCH(int, mode);
    m_tarn = std::make_unique<localfarm::TarnStorage>();
    if (!m_tarn->start())
        return false;
    m_config = transfer_files::storageConfig(*m_tarn, User);
    m_config.uploadMethod = TARN_METHOD_FTP;
    m_config.downloadMethod = TARN_METHOD_FTP;
    m_config.ftpHost = QStringLiteral("127.0.0.1");
    m_config.ftpMode = mode;
    m_config.retryNum = 0;
    if (server == Vsftpd) {
        m_vsftpd = std::make_unique<VsftpdServer>();
        m_vsftpd->setMaxRate(bytesPerSecond);
        if (!m_vsftpd->start(m_storage->path())) {
            qWarning().noquote() << m_vsftpd->lastError();
            return false;
        }
        m_config.ftpPort = QString::number(m_vsftpd->port());
        m_config.ftpUser = VsftpdServer::user();
        m_config.ftpPassword = Password;
        m_prefix = QDir(m_storage->path()).canonicalPath();
        return true;
    }
    m_pyftpdlib = std::make_unique<localfarm::FtpStorage>();
    m_pyftpdlib->addAccount(User, Password, m_storage->path());
    m_pyftpdlib->setStyle(style);
    m_pyftpdlib->setThrottle(bytesPerSecond);
    m_pyftpdlib->setRenamePause(m_renamePauseMs);
    // pyftpdlib now and then misses that its active data connection was made, or stops before its completion
    // reply: the client gives up on the silent server and tries again soon.
    if (mode == Active) {
        m_pyftpdlib->setActiveTimeout(3);
        FtpJob::setSilenceTimeoutMs(5000);
        m_config.retryNum = 3;
    }
    if (!m_pyftpdlib->start()) {
        qWarning().noquote() << m_pyftpdlib->lastError();
        return false;
    }
    m_config.ftpPort = QString::number(m_pyftpdlib->port());
    m_config.ftpUser = User;
    m_config.ftpPassword = Password;
    m_prefix.clear();
    return true;
}

TarnTransTask TestFtpServers::task(TARNCMDTYPE type, const QString& name, const QString& src, const QString& dest) const
{
    TarnTransTask t;
    t.type = type;
    t.name = name;
    t.srcPath = src;
    t.destPath = dest;
    t.config = m_config;
    return t;
}

QString TestFtpServers::tempName(const QString& name) const
{
    // The core logs the address it puts into temporary names when it starts.
    static const QRegularExpression line(QStringLiteral("local mac address (\\S*)"));
    const QString mac = line.match(m_core->logText()).captured(1);
    return name + (mac.isEmpty() ? QString() : QLatin1Char('.') + mac) + QStringLiteral(".FTP.CACHE");
}

void TestFtpServers::uploadsFilesOfAnyName()
{
    QList<TarnTransTask> tasks;
    // Names with tabs too, which the servers here store as they are (confirmed through a listing of the folder).
    QStringList names =
        OddNames
        + QStringList{QStringLiteral("a\tb.exr"), QStringLiteral("tab.exr\t"), QStringLiteral(".hid\tden.exr")};
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("up%1.bin").arg(i);
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY(writeBytes(local(QStringLiteral("up/") + names.at(i)), content(1000 + 311 * i, i)));
        tasks << task(TARN_UPLOAD, names.at(i), local(QStringLiteral("up")), remote(QStringLiteral("in/deep er")));
    }
    m_core->start(tasks);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), names.size(), TransferTimeoutMs);
    QVERIFY2(m_core->failed.isEmpty(), qPrintable(firstError()));
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(readBytes(stored(QStringLiteral("in/deep er/") + names.at(i))), content(1000 + 311 * i, i));
    QCOMPARE(QDir(stored(QStringLiteral("in/deep er"))).entryList(QDir::Files | QDir::Hidden).size(), names.size());
}

void TestFtpServers::downloadsManySmallFilesWhole()
{
    QStringList names = OddNames;
    for (int i = 0; i < 150; ++i)
        names << QStringLiteral("f%1.bin").arg(i, 3, 10, QLatin1Char('0'));
    QList<TarnTransTask> tasks;
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY(writeBytes(stored(QStringLiteral("out/") + names.at(i)), content(1 + (i * 977) % 12000, i)));
        tasks << task(TARN_DOWNLOAD, names.at(i), remote(QStringLiteral("out")), local(QStringLiteral("down")));
    }
    m_core->start(tasks);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), names.size(), TransferTimeoutMs);
    QVERIFY2(m_core->failed.isEmpty(), qPrintable(firstError()));
    int whole = 0;
    for (int i = 0; i < names.size(); ++i)
        whole += readBytes(local(QStringLiteral("down/") + names.at(i))) == content(1 + (i * 977) % 12000, i) ? 1 : 0;
    QCOMPARE(whole, names.size());
    QCOMPARE(QDir(local(QStringLiteral("down"))).entryList(QDir::Files).size(), names.size());
}

void TestFtpServers::resumesOnlyOntoTheSameSource_data()
{
    addServerColumns();
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("rewrite");
    // "later" saves the source again two minutes on; "within its second" at the same whole second as its first
    // save, a second its record is made within, which MDTM's whole seconds cannot tell apart; "within its minute"
    // a second after its first save, in the minute its record is made in, which a listing's times of day cannot
    // tell apart (the server without MDTM).
    for (const int type : {int(TARN_UPLOAD), int(TARN_DOWNLOAD)}) {
        const char* way = type == TARN_UPLOAD ? "upload" : "download";
        for (const QString& rewrite : {QString(), QStringLiteral("later"), QStringLiteral("within its minute")})
            QTest::addRow("no MDTM, %s, %s", way,
                          rewrite.isEmpty() ? "same source" : qPrintable(QStringLiteral("saved again ") + rewrite))
                << Pyftpdlib << QStringLiteral("no-mdtm") << Passive << type << rewrite;
    }
    for (const QString& server : {Vsftpd, Pyftpdlib}) {
        for (const int mode : {Passive, Active}) {
            const QString where = server + (mode == Passive ? QStringLiteral(" passive") : QStringLiteral(" active"));
            for (const int type : {int(TARN_UPLOAD), int(TARN_DOWNLOAD)}) {
                const char* way = type == TARN_UPLOAD ? "upload" : "download";
                QTest::addRow("%s, %s, same source", qPrintable(where), way)
                    << server << QString() << mode << type << QString();
                for (const QString& rewrite : {QStringLiteral("later"), QStringLiteral("within its second")})
                    QTest::addRow("%s, %s, saved again %s", qPrintable(where), way, qPrintable(rewrite))
                        << server << QString() << mode << type << rewrite;
            }
        }
    }
}

void TestFtpServers::resumesOnlyOntoTheSameSource()
{
    QFETCH(int, type);
    QFETCH(QString, rewrite);
    const bool changed = !rewrite.isEmpty();
    const bool withinItsSecond = rewrite == QLatin1String("within its second");
    const bool withinItsMinute = rewrite == QLatin1String("within its minute");
    // A transfer paused in the middle leaves its partial file; the source is then saved again at the same size
    // (or not), and a new client takes the task up.
    constexpr qint64 Size = 1500000;
    const QByteArray first = content(Size, 3);
    const QByteArray second = content(Size, 4);
    const QString name = QStringLiteral("r [1].bin");
    const bool upload = type == TARN_UPLOAD;
    const QString source = upload ? local(QStringLiteral("r/") + name) : stored(QStringLiteral("res/") + name);
    const QString target = upload ? stored(QStringLiteral("res/")) : local(QStringLiteral("r/"));
    const auto run = [&] {
        return upload ? task(TARN_UPLOAD, name, local(QStringLiteral("r")), remote(QStringLiteral("res")))
                      : task(TARN_DOWNLOAD, name, remote(QStringLiteral("res")), local(QStringLiteral("r")));
    };
    QVERIFY(writeBytes(source, first));
    QVERIFY(restartServer(1000000));
    // Saved an hour ago, or in the second its record is made in: a record does not trust a time as young as its
    // own making. That second lies a minute ahead of the clock, so that the record is made within its time's margin
    // however slow the machine (a server's clock ahead is met the same way).
    // Within its minute: saved a few seconds into the minute the record is made in, long enough before it for
    // whole seconds to be trusted, not for a listing's minute. A minute is waited for that leaves at least 30 of
    // its seconds for the record to be made in, however slow the machine.
    if (withinItsMinute)
        QTRY_VERIFY_WITH_TIMEOUT(secondOfMinute() >= 3 && secondOfMinute() <= 30, 70000);
    const QDateTime thisSecond = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    const QDateTime thisMinute = thisSecond.addSecs(-secondOfMinute(thisSecond));
    const QDateTime savedAt = withinItsSecond   ? thisSecond.addSecs(60)
                              : withinItsMinute ? thisMinute.addSecs(1)
                                                : thisSecond.addSecs(-3600);
    QVERIFY(setModified(source, savedAt));
    QSignalSpy paused(&m_core->client(), &TarnClient::SigPauseEnd);
    const QList<TarnTransTask> started = m_core->start({run()});
    const QString partial = target + tempName(name);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(partial).size() > 100000, TransferTimeoutMs);
    m_core->client().Pause(started.first().id, TARNCMDTYPE(type));
    QTRY_COMPARE_WITH_TIMEOUT(paused.size(), 1, TransferTimeoutMs);
    QVERIFY(m_core->finished.isEmpty());
    const qint64 cutAt = QFileInfo(partial).size();
    QVERIFY2(cutAt > 0 && cutAt < Size, qPrintable(QString::number(cutAt)));

    if (changed) {
        QVERIFY(writeBytes(source, second));
        const int laterBy = withinItsSecond ? 0 : withinItsMinute ? 1 : 120;
        QVERIFY(setModified(source, savedAt.addSecs(laterBy)));
    }
    m_core.reset(); // the transfer log belongs to one client at a time
    m_core = std::make_unique<CoreFixture>();
    QVERIFY(restartServer(0));
    m_core->start({run()});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    QVERIFY2(m_core->failed.isEmpty(), qPrintable(firstError()));
    QCOMPARE(digest(readBytes(target + name)), digest(changed ? second : first));
    QVERIFY(!QFileInfo::exists(partial));
    // The same source goes on from the part: an append after the server's bytes, a restart after the local ones.
    static const QRegularExpression resumed(QStringLiteral("(setBytesDone|REST) [1-9]"));
    QCOMPARE(m_core->logText().contains(resumed), !changed);
}

void TestFtpServers::uploadConfirmsTheStoredName_data()
{
    addServerColumns();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("storedAs");
    for (const int mode : {Passive, Active}) {
        const char* where = mode == Passive ? "passive" : "active";
        // The rename alone changes the name: SIZE of the asked name finds nothing.
        const QString renames = QStringLiteral("blank-rename");
        QTest::addRow("renamed, %s, trailing blank", where)
            << Pyftpdlib << renames << mode << QStringLiteral("trail.exr ") << QStringLiteral("trail.exr_");
        QTest::addRow("renamed, %s, trailing tab", where)
            << Pyftpdlib << renames << mode << QStringLiteral("tab.exr\t") << QStringLiteral("tab.exr_");
        QTest::addRow("renamed, %s, leading blank kept", where)
            << Pyftpdlib << renames << mode << QStringLiteral(" lead.exr") << QStringLiteral(" lead.exr");
        // Only the store changes the name: the rename finds no such file.
        QTest::addRow("stored, %s, leading blank", where) << Pyftpdlib << QStringLiteral("blank-store") << mode
                                                          << QStringLiteral(" lead.exr") << QStringLiteral("_lead.exr");
        // Every command maps the name, SIZE too: only a listing shows what was stored.
        const QString maps = QStringLiteral("mapped-names");
        QTest::addRow("mapped, %s, tab inside", where)
            << Pyftpdlib << maps << mode << QStringLiteral("a\tb.exr") << QStringLiteral("a_b.exr");
        QTest::addRow("mapped, %s, trailing tab", where)
            << Pyftpdlib << maps << mode << QStringLiteral("tab.exr\t") << QStringLiteral("tab.exr_");
        QTest::addRow("mapped, %s, hidden with a tab", where)
            << Pyftpdlib << maps << mode << QStringLiteral(".hid\tden.exr") << QStringLiteral(".hid_den.exr");
        QTest::addRow("mapped, %s, trailing blank", where)
            << Pyftpdlib << maps << mode << QStringLiteral("trail.exr ") << QStringLiteral("trail.exr_");
        QTest::addRow("mapped, %s, leading blank kept", where)
            << Pyftpdlib << maps << mode << QStringLiteral(" lead.exr") << QStringLiteral(" lead.exr");
        QTest::addRow("mapped, %s, plain name kept", where)
            << Pyftpdlib << maps << mode << QStringLiteral("plain.exr") << QStringLiteral("plain.exr");
    }
}

void TestFtpServers::uploadConfirmsTheStoredName()
{
    QFETCH(QString, name);
    QFETCH(QString, storedAs);
    const QByteArray bytes = content(20000, 5);
    QVERIFY(writeBytes(local(QStringLiteral("n/") + name), bytes));
    // A retry finds what the first attempt left under the changed name: it must not count as there.
    m_config.retryNum = 2;
    m_core->start({task(TARN_UPLOAD, name, local(QStringLiteral("n")), remote(QStringLiteral("named")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    // Only a name that a server may change costs a listing.
    static const QRegularExpression listing(QStringLiteral("pendingCommands (FEAT|MLSD|LIST)"));
    const bool listed = m_core->logText().contains(listing);
    if (storedAs == name) {
        QVERIFY2(m_core->failed.isEmpty(), qPrintable(firstError()));
        QCOMPARE(readBytes(stored(QStringLiteral("named/") + storedAs)), bytes);
        QCOMPARE(listed, FtpStoredNameCheck::mayBeBent(name));
        return;
    }
    // The server stored the file under another name and answered as if not: the upload did not finish, and what it
    // wrote (its temporary file, the file under the changed name) is gone.
    QCOMPARE(m_core->finished.size(), 0);
    QCOMPARE(storedNames(QStringLiteral("named")), QStringList());
    QCOMPARE(firstError(), QStringLiteral("The server stored the file under another name."));
    QVERIFY(listed);
}

void TestFtpServers::bentNameNeverTakesAnotherFilesPlace_data()
{
    addServerColumns();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("finishes");
    const QString maps = QStringLiteral("mapped-names");
    const QString renames = QStringLiteral("blank-rename");
    // Every command maps the name, SIZE too, which answers for the other file.
    QTest::addRow("mapped, passive, leading tab")
        << Pyftpdlib << maps << Passive << QStringLiteral("\ta") << QStringLiteral("_a") << false;
    QTest::addRow("mapped, active, tab inside")
        << Pyftpdlib << maps << Active << QStringLiteral("d\te") << QStringLiteral("d_e") << false;
    QTest::addRow("mapped, passive, trailing blank")
        << Pyftpdlib << maps << Passive << QStringLiteral("trail.exr ") << QStringLiteral("trail.exr_") << false;
    // Only the rename maps the name: nothing answers for it, and the temporary name keeps the blank.
    QTest::addRow("renamed, passive, trailing blank")
        << Pyftpdlib << renames << Passive << QStringLiteral("trail.exr ") << QStringLiteral("trail.exr_") << false;
    QTest::addRow("renamed, active, trailing tab")
        << Pyftpdlib << renames << Active << QStringLiteral("tab.exr\t") << QStringLiteral("tab.exr_") << false;
    // A server that keeps names stores both; one that may change blanks at the end only in the rename cannot be
    // told from it before the rename, so such a name beside its changed form is not renamed anywhere.
    QTest::addRow("vsftpd keeps the name")
        << Vsftpd << QString() << Passive << QStringLiteral("d\te") << QStringLiteral("d_e") << true;
    QTest::addRow("pyftpdlib, trailing blank beside its changed form")
        << Pyftpdlib << QString() << Passive << QStringLiteral("trail.exr ") << QStringLiteral("trail.exr_") << false;
}

void TestFtpServers::bentNameNeverTakesAnotherFilesPlace()
{
    QFETCH(QString, name);
    QFETCH(QString, other);
    QFETCH(bool, finishes);
    const QByteArray before = content(7000, 8);
    QVERIFY(writeBytes(stored(QStringLiteral("both/") + other), before));
    const QByteArray bytes = content(9000, 9);
    QVERIFY(writeBytes(local(QStringLiteral("b/") + name), bytes));
    m_config.retryNum = 1;
    m_core->start({task(TARN_UPLOAD, name, local(QStringLiteral("b")), remote(QStringLiteral("both")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    QCOMPARE(readBytes(stored(QStringLiteral("both/") + other)), before);
    if (finishes) {
        QVERIFY2(m_core->failed.isEmpty(), qPrintable(firstError()));
        QCOMPARE(readBytes(stored(QStringLiteral("both/") + name)), bytes);
        QCOMPARE(storedNames(QStringLiteral("both")).size(), 2);
        return;
    }
    QCOMPARE(m_core->finished.size(), 0);
    QCOMPARE(firstError(), QStringLiteral("The server would store the file under the name of another file."));
    // Nothing of the upload stays: no temporary file, no copy.
    QCOMPARE(storedNames(QStringLiteral("both")), QStringList{other});
}

void TestFtpServers::refusedRenameLeavesNothing_data()
{
    addServerColumns();
    QTest::addColumn<QString>("name");
    QTest::addRow("plain name") << Pyftpdlib << QStringLiteral("no-rename") << Passive << QStringLiteral("frame.exr");
    QTest::addRow("name a server may change")
        << Pyftpdlib << QStringLiteral("no-rename") << Active << QStringLiteral("a\tb.exr");
}

void TestFtpServers::refusedRenameLeavesNothing()
{
    QFETCH(QString, name);
    QVERIFY(writeBytes(local(QStringLiteral("r/") + name), content(5000, 3)));
    QVERIFY(writeBytes(stored(QStringLiteral("kept/other.exr")), content(4000, 4)));
    m_core->start({task(TARN_UPLOAD, name, local(QStringLiteral("r")), remote(QStringLiteral("kept")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    QCOMPARE(m_core->failed.size(), 1);
    QVERIFY2(firstError().contains(QStringLiteral("Renaming is not allowed here.")), qPrintable(firstError()));
    // The temporary file is gone; the file that was there before stays.
    QCOMPARE(storedNames(QStringLiteral("kept")), QStringList{QStringLiteral("other.exr")});
    QCOMPARE(readBytes(stored(QStringLiteral("kept/other.exr"))), content(4000, 4));
}

void TestFtpServers::busyRenameKeepsTheSentFileForTheNextAttempt_data()
{
    addServerColumns();
    QTest::addRow("plain name") << Pyftpdlib << QStringLiteral("busy-once-rename") << Passive;
}

void TestFtpServers::busyRenameKeepsTheSentFileForTheNextAttempt()
{
    const QString name = QStringLiteral("busy.exr");
    QVERIFY(writeBytes(local(QStringLiteral("b/") + name), content(5000, 5)));
    const TarnTransTask upload = task(TARN_UPLOAD, name, local(QStringLiteral("b")), remote(QStringLiteral("busy")));
    m_core->start({upload});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    QCOMPARE(m_core->failed.size(), 1);
    QVERIFY2(firstError().contains(QStringLiteral("busy")), qPrintable(firstError()));
    // Sent whole and kept under its temporary name.
    QCOMPARE(storedNames(QStringLiteral("busy")), QStringList{tempName(name)});
    QCOMPARE(readBytes(stored(QStringLiteral("busy/") + tempName(name))), content(5000, 5));

    m_core->start({upload});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 2, TransferTimeoutMs);
    QCOMPARE(m_core->finished.size(), 1);
    QCOMPARE(storedNames(QStringLiteral("busy")), QStringList{name});
    QCOMPARE(readBytes(stored(QStringLiteral("busy/") + name)), content(5000, 5));
}

void TestFtpServers::plainNamesSendTheirCommands_data()
{
    addServerColumns();
    QTest::addRow("passive") << Pyftpdlib << QString() << Passive;
    QTest::addRow("active") << Pyftpdlib << QString() << Active;
}

void TestFtpServers::plainNamesSendTheirCommands()
{
    QFETCH(int, mode);
    // Two files one after the other: a new file into a new folder, then one into the same folder.
    m_core->client().SetMaxConcurrence(TARN_UPLOAD, 1);
    QVERIFY(writeBytes(local(QStringLiteral("p/one.exr")), content(3000, 1)));
    QVERIFY(writeBytes(local(QStringLiteral("p/two.exr")), content(4000, 2)));
    m_core->start(
        {task(TARN_UPLOAD, QStringLiteral("one.exr"), local(QStringLiteral("p")), remote(QStringLiteral("a/b")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    m_core->start(
        {task(TARN_UPLOAD, QStringLiteral("two.exr"), local(QStringLiteral("p")), remote(QStringLiteral("a/b")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 2, TransferTimeoutMs);
    QVERIFY2(m_core->failed.isEmpty(), qPrintable(firstError()));
    static const QRegularExpression sent(QStringLiteral("startNextCmd write pendingCommands ([^\\n]*)"));
    QStringList commands;
    QStringList logins;
    for (auto it = sent.globalMatch(m_core->logText()); it.hasNext();) {
        const QString command = it.next().captured(1).trimmed();
        // The password and the data address differ from run to run; the second file may come on a new connection.
        const QString verb = command.section(QLatin1Char(' '), 0, 0);
        if (verb == QLatin1String("USER") || verb == QLatin1String("PASS") || verb == QLatin1String("OPTS"))
            logins << (verb == QLatin1String("PASS") ? verb : command);
        else
            commands << (verb == QLatin1String("PORT") ? verb : command);
    }
    QCOMPARE(logins.mid(0, 3),
             (QStringList{QStringLiteral("USER carol"), QStringLiteral("PASS"), QStringLiteral("OPTS UTF8 ON")}));
    const QString data = mode == Active ? QStringLiteral("PORT") : QStringLiteral("PASV");
    // The probe ends at MDTM's 550; the size of the temporary file is asked before it is sent.
    QStringList expected;
    for (const auto& file : {qMakePair(QStringLiteral("one.exr"), 3000), qMakePair(QStringLiteral("two.exr"), 4000)}) {
        const QString temp = tempName(file.first);
        expected << QStringLiteral("CWD /a/b/") + file.first << QStringLiteral("TYPE I")
                 << QStringLiteral("MDTM /a/b/") + file.first << QStringLiteral("CWD /") << QStringLiteral("MKD a")
                 << QStringLiteral("CWD a") << QStringLiteral("MKD b") << QStringLiteral("CWD b")
                 << QStringLiteral("TYPE I") << QStringLiteral("SIZE ") + temp << data
                 << QStringLiteral("ALLO %1").arg(file.second) << QStringLiteral("STOR ") + temp
                 << QStringLiteral("RNFR ") + temp << QStringLiteral("RNTO ") + file.first
                 << QStringLiteral("SIZE /a/b/") + file.first;
    }
    QCOMPARE(commands, expected);
}

void TestFtpServers::fileOfAChangeableNameIsKeptOnceListed_data()
{
    addServerColumns();
    QTest::addRow("vsftpd, LIST") << Vsftpd << QString() << Passive;
    QTest::addRow("pyftpdlib, MLSD") << Pyftpdlib << QString() << Passive;
    QTest::addRow("no MDTM, the probe lists too") << Pyftpdlib << QStringLiteral("no-mdtm") << Passive;
}

void TestFtpServers::fileOfAChangeableNameIsKeptOnceListed()
{
    // A server that keeps the name as asked: the file is there under exactly its name when the task comes again.
    const QString name = QStringLiteral("a\tb.exr");
    const QByteArray bytes = content(3000, 6);
    QVERIFY(writeBytes(local(QStringLiteral("k/") + name), bytes));
    const TarnTransTask upload = task(TARN_UPLOAD, name, local(QStringLiteral("k")), remote(QStringLiteral("kept")));
    for (int round = 1; round <= 2; ++round) {
        m_core.reset(); // the transfer log belongs to one client at a time
        m_core = std::make_unique<CoreFixture>();
        m_core->start({upload});
        QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
        QVERIFY2(m_core->failed.isEmpty(), qPrintable(firstError()));
    }
    QCOMPARE(readBytes(stored(QStringLiteral("kept/") + name)), bytes);
    // The second round found it in the listing and sent nothing.
    static const QRegularExpression found(QStringLiteral("Name check .* with outcome 0"));
    static const QRegularExpression sent(QStringLiteral("pendingCommands (STOR|APPE) "));
    QVERIFY(m_core->logText().contains(found));
    QVERIFY(!m_core->logText().contains(sent));
    QVERIFY(m_core->logText().contains(QStringLiteral("exist, not verify, finish immediately.")));
}

void TestFtpServers::missingFileIsAbsent()
{
    QVERIFY(QDir().mkpath(stored(QStringLiteral("there"))));
    m_core->start({task(TARN_DOWNLOAD, QStringLiteral("nothing here.exr"), remote(QStringLiteral("there")),
                        local(QStringLiteral("d"))),
                   task(TARN_DOWNLOAD, QStringLiteral("gone.exr"), remote(QStringLiteral("nowhere")),
                        local(QStringLiteral("d")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->failed.size() + m_core->finished.size(), 2, TransferTimeoutMs);
    QCOMPARE(m_core->failed.size(), 2);
    for (const TarnTransTask& failed : qAsConst(m_core->failed))
        QCOMPARE(failed.errorText, QStringLiteral("Remote file not exist."));
}

void TestFtpServers::shortDownloadNeverTakesThePlace_data()
{
    addServerColumns();
    QTest::addRow("passive") << Pyftpdlib << QStringLiteral("cut-short") << Passive;
    QTest::addRow("active") << Pyftpdlib << QStringLiteral("cut-short") << Active;
}

void TestFtpServers::shortDownloadNeverTakesThePlace()
{
    const QString name = QStringLiteral("cut-frame.exr");
    QVERIFY(writeBytes(stored(QStringLiteral("out/") + name), content(100000, 1)));
    QVERIFY(writeBytes(stored(QStringLiteral("out/whole.exr")), content(5000, 2)));
    m_core->start(
        {task(TARN_DOWNLOAD, name, remote(QStringLiteral("out")), local(QStringLiteral("d"))),
         task(TARN_DOWNLOAD, QStringLiteral("whole.exr"), remote(QStringLiteral("out")), local(QStringLiteral("d")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->failed.size() + m_core->finished.size(), 2, TransferTimeoutMs);
    QCOMPARE(m_core->failed.size(), 1);
    QCOMPARE(m_core->failed.first().name, name);
    QCOMPARE(m_core->failed.first().errorText, QStringLiteral("Downloaded size differs from the remote file."));
    QVERIFY(!QFileInfo::exists(local(QStringLiteral("d/")) + name));
    QCOMPARE(readBytes(local(QStringLiteral("d/whole.exr"))), content(5000, 2));
}

void TestFtpServers::listingKeepsNamesAndLinks_data()
{
    addServerColumns();
    QTest::addRow("vsftpd passive") << Vsftpd << QString() << Passive;
    QTest::addRow("vsftpd active") << Vsftpd << QString() << Active;
    QTest::addRow("pyftpdlib passive") << Pyftpdlib << QString() << Passive;
    QTest::addRow("pyftpdlib active") << Pyftpdlib << QString() << Active;
}

void TestFtpServers::listingKeepsNamesAndLinks()
{
    QFETCH(int, mode);
    for (const QString& name :
         {QStringLiteral(" lead.exr"), QStringLiteral("trail.exr "), QStringLiteral("a b [1].exr")})
        QVERIFY(writeBytes(stored(QStringLiteral("lst/") + name), "x"));
    QVERIFY(QDir().mkpath(stored(QStringLiteral("lst/sub"))));
    QVERIFY(QFile::link(QStringLiteral("a b [1].exr"), stored(QStringLiteral("lst/link.exr"))));
    QVERIFY(QFile::link(QStringLiteral("sub"), stored(QStringLiteral("lst/sublink"))));

    QFtp ftp;
    QMap<QString, QUrlInfo> entries;
    connect(&ftp, &QFtp::listInfo, this, [&entries](const QUrlInfo& info) { entries.insert(info.name(), info); });
    QSignalSpy done(&ftp, &QFtp::done);
    ftp.connectToHost(m_config.ftpHost, quint16(m_config.ftpPort.toUInt()));
    ftp.login(m_config.ftpUser, m_config.ftpPassword);
    ftp.setTransferMode(mode == Active ? QFtp::Active : QFtp::Passive);
    ftp.list(remote(QStringLiteral("lst")));
    QVERIFY(done.wait(TransferTimeoutMs));
    QVERIFY2(!done.first().first().toBool(), qPrintable(ftp.errorString()));
    entries.remove(QStringLiteral("."));
    entries.remove(QStringLiteral(".."));
    QCOMPARE(entries.keys(),
             (QStringList{QStringLiteral(" lead.exr"), QStringLiteral("a b [1].exr"), QStringLiteral("link.exr"),
                          QStringLiteral("sub"), QStringLiteral("sublink"), QStringLiteral("trail.exr ")}));
    QVERIFY(entries.value(QStringLiteral("sub")).isDir());
    for (const QString& link : {QStringLiteral("link.exr"), QStringLiteral("sublink")}) {
        QVERIFY2(entries.value(link).isSymLink(), qPrintable(link));
        QVERIFY2(!entries.value(link).isDir(), qPrintable(link));
    }
}

void TestFtpServers::twinUploadsKeepTheirOwnBytes_data()
{
    addServerColumns();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("twin");
    const QString bends = QStringLiteral("bent-names");
    QTest::addRow("bent names, passive, leading blank")
        << Pyftpdlib << bends << Passive << QStringLiteral(" big") << QStringLiteral("_big");
    QTest::addRow("bent names, active, leading blank")
        << Pyftpdlib << bends << Active << QStringLiteral(" big") << QStringLiteral("_big");
    QTest::addRow("bent names, passive, leading tab")
        << Pyftpdlib << bends << Passive << QStringLiteral("\tbig") << QStringLiteral("_big");
    QTest::addRow("bent names, passive, trailing blank")
        << Pyftpdlib << bends << Passive << QStringLiteral("big ") << QStringLiteral("big_");
    QTest::addRow("stored bent, passive, leading blank")
        << Pyftpdlib << QStringLiteral("blank-store") << Passive << QStringLiteral(" big") << QStringLiteral("_big");
    QTest::addRow("vsftpd keeps both") << Vsftpd << QString() << Passive << QStringLiteral(" big")
                                       << QStringLiteral("_big");
}

void TestFtpServers::twinUploadsKeepTheirOwnBytes()
{
    QFETCH(QString, name);
    QFETCH(QString, twin);
    // The same size, held at a pace that keeps both data connections open together.
    constexpr qint64 Size = 1500000;
    const QByteArray bytes = content(Size, 1);
    const QByteArray twinBytes = content(Size, 2);
    QVERIFY(writeBytes(local(QStringLiteral("t/") + name), bytes));
    QVERIFY(writeBytes(local(QStringLiteral("t/") + twin), twinBytes));
    // Renames wait, as on a busy server: the other upload moves its file into place while this one is between its
    // look at the folder and its own rename.
    m_renamePauseMs = 1000;
    QVERIFY(restartServer(1000000));
    // The other name is on its way first, so that both are sent at once.
    m_core->start({task(TARN_UPLOAD, twin, local(QStringLiteral("t")), remote(QStringLiteral("twins")))});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(stored(QStringLiteral("twins/") + tempName(twin))).size() > 0,
                             TransferTimeoutMs);
    m_core->start({task(TARN_UPLOAD, name, local(QStringLiteral("t")), remote(QStringLiteral("twins")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 2, TransferTimeoutMs);
    // The name no server changes always goes up whole; the other finishes only holding its own bytes.
    QStringList finished;
    for (const TarnTransTask& done : qAsConst(m_core->finished))
        finished << done.name;
    QVERIFY2(finished.contains(twin), qPrintable(firstError()));
    QCOMPARE(digest(readBytes(stored(QStringLiteral("twins/") + twin))), digest(twinBytes));
    if (finished.contains(name))
        QCOMPARE(digest(readBytes(stored(QStringLiteral("twins/") + name))), digest(bytes));
    finished.sort();
    QCOMPARE(storedNames(QStringLiteral("twins")), finished);
}

void TestFtpServers::downloadNeverTakesATwinsBytes_data()
{
    addServerColumns();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<bool>("finishes");
    const QString bends = QStringLiteral("bent-names");
    const QString maps = QStringLiteral("mapped-names");
    // Every command reads a tab as "_"; listings leave the name with the tab out.
    QTest::addRow("bent names, passive, leading tab")
        << Pyftpdlib << bends << Passive << QStringLiteral("\tdl") << QStringLiteral("_dl") << false;
    QTest::addRow("bent names, active, tab inside")
        << Pyftpdlib << bends << Active << QStringLiteral("d\tl") << QStringLiteral("d_l") << false;
    QTest::addRow("bent names, passive, trailing tab")
        << Pyftpdlib << bends << Passive << QStringLiteral("dl\t") << QStringLiteral("dl_") << false;
    // Blanks are read as they are.
    QTest::addRow("bent names, passive, leading blank")
        << Pyftpdlib << bends << Passive << QStringLiteral(" dl") << QStringLiteral("_dl") << true;
    // The listing shows the name, SIZE answers for the other file.
    QTest::addRow("mapped, passive, leading tab")
        << Pyftpdlib << maps << Passive << QStringLiteral("\tdl") << QStringLiteral("_dl") << false;
    QTest::addRow("vsftpd keeps the name")
        << Vsftpd << QString() << Passive << QStringLiteral("d\tl") << QStringLiteral("d_l") << true;
}

void TestFtpServers::downloadNeverTakesATwinsBytes()
{
    QFETCH(QString, name);
    QFETCH(QString, twin);
    QFETCH(bool, finishes);
    const QByteArray bytes = content(6000, 3);
    QVERIFY(writeBytes(stored(QStringLiteral("dl/") + name), bytes));
    QVERIFY(writeBytes(stored(QStringLiteral("dl/") + twin), content(7000, 4)));
    m_core->start({task(TARN_DOWNLOAD, name, remote(QStringLiteral("dl")), local(QStringLiteral("d")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    const QStringList left =
        QDir(local(QStringLiteral("d"))).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (finishes) {
        QVERIFY2(m_core->failed.isEmpty(), qPrintable(firstError()));
        QCOMPARE(readBytes(local(QStringLiteral("d/") + name)), bytes);
        QCOMPARE(left, QStringList{name});
        return;
    }
    QCOMPARE(m_core->finished.size(), 0);
    QCOMPARE(firstError(), QStringLiteral("The server would send a file of another name."));
    QCOMPARE(left, QStringList());
}

void TestFtpServers::uploadIsNeverVerifiedByATwin_data()
{
    addServerColumns();
    // The listing shows the name; SIZE and MDTM answer for the file of the changed name.
    QTest::addRow("mapped, passive") << Pyftpdlib << QStringLiteral("mapped-names") << Passive;
}

void TestFtpServers::uploadIsNeverVerifiedByATwin()
{
    // The server holds an older file under the name and, under the changed name, one that matches the local file.
    const QString name = QStringLiteral("\tup");
    const QByteArray bytes = content(5000, 5);
    QVERIFY(writeBytes(local(QStringLiteral("u/") + name), bytes));
    QVERIFY(setModified(local(QStringLiteral("u/") + name), QDateTime::currentDateTimeUtc().addSecs(-3600)));
    QVERIFY(writeBytes(stored(QStringLiteral("v/") + name), content(3000, 6)));
    QVERIFY(writeBytes(stored(QStringLiteral("v/_up")), bytes));
    m_config.verifyMode = 1;
    m_core->start({task(TARN_UPLOAD, name, local(QStringLiteral("u")), remote(QStringLiteral("v")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    // Finished only with the name holding the local bytes; the file of the changed name is never touched.
    if (!m_core->finished.isEmpty())
        QCOMPARE(readBytes(stored(QStringLiteral("v/") + name)), bytes);
    QVERIFY(!m_core->logText().contains(QStringLiteral("fileattr verify success")));
    QCOMPARE(readBytes(stored(QStringLiteral("v/_up"))), bytes);
}

void TestFtpServers::namesReadAsPathsDownloadWhole_data()
{
    addServerColumns();
    QTest::addRow("vsftpd passive") << Vsftpd << QString() << Passive;
    QTest::addRow("vsftpd active") << Vsftpd << QString() << Active;
    QTest::addRow("pyftpdlib passive") << Pyftpdlib << QString() << Passive;
}

void TestFtpServers::namesReadAsPathsDownloadWhole()
{
    // "~" reads as the home folder to vsftpd unless it stands in a path.
    const QStringList names{QStringLiteral("~"), QStringLiteral("~tilde.exr"), QStringLiteral("\t")};
    QList<TarnTransTask> tasks;
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY(writeBytes(stored(QStringLiteral("home/") + names.at(i)), content(3000 + i, i)));
        tasks << task(TARN_DOWNLOAD, names.at(i), remote(QStringLiteral("home")), local(QStringLiteral("h")));
    }
    m_core->start(tasks);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), names.size(), TransferTimeoutMs);
    QVERIFY2(m_core->failed.isEmpty(), qPrintable(firstError()));
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(readBytes(local(QStringLiteral("h/") + names.at(i))), content(3000 + i, i));
}

void TestFtpServers::failedDownloadLeavesNothing_data()
{
    addServerColumns();
    QTest::addRow("passive") << Pyftpdlib << QStringLiteral("no-retr") << Passive;
    QTest::addRow("active") << Pyftpdlib << QStringLiteral("no-retr") << Active;
}

void TestFtpServers::failedDownloadLeavesNothing()
{
    QVERIFY(writeBytes(stored(QStringLiteral("ro/frame.exr")), content(3000, 1)));
    m_core->start(
        {task(TARN_DOWNLOAD, QStringLiteral("frame.exr"), remote(QStringLiteral("ro")), local(QStringLiteral("d")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    QCOMPARE(m_core->failed.size(), 1);
    // The server's reason reaches the user; neither an empty temporary file nor its record stays.
    QVERIFY2(firstError().contains(QStringLiteral("Reading is not allowed here.")), qPrintable(firstError()));
    QCOMPARE(QDir(local(QStringLiteral("d"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

KILN_TEST_GUILESS_MAIN(TestFtpServers)
#include "TestFtpServers.moc"
