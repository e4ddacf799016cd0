#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kiln_ini_snapshot.h"
#include "kiln_testmain.h"
#include "kiln_types.h"

namespace {

/// A pipe in a settings file's place: a read of the file opens it and waits for text until the test gives it.
class HeldRead
{
public:
    HeldRead() = default;
    HeldRead(const HeldRead&) = delete;
    HeldRead& operator=(const HeldRead&) = delete;
    ~HeldRead()
    {
        if (m_writer >= 0)
            ::close(m_writer);
    }

    /// Renames a new pipe, made in @p folder, over @p file.
    bool replace(const QString& file, const QString& folder)
    {
        m_pipe = QFile::encodeName(folder + QStringLiteral("/held.pipe"));
        const QByteArray swap = QFile::encodeName(folder + QStringLiteral("/swap"));
        return ::mkfifo(m_pipe.constData(), 0600) == 0 && ::link(m_pipe.constData(), swap.constData()) == 0
               && ::rename(swap.constData(), QFile::encodeName(file).constData()) == 0;
    }

    /// Whether a read holds the pipe open; from then on the read waits until release().
    bool isHeld()
    {
        // Opening the pipe's other name without blocking succeeds only while a reader has it open.
        if (m_writer < 0)
            m_writer = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK);
        return m_writer >= 0;
    }

    /// Gives the held read @p text and its end; false when the read did not take it.
    bool release(const QByteArray& text)
    {
        if (m_writer < 0)
            return false;
        // A reader that left the pipe unread makes the write fail, not the test die of the pipe's signal.
        const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
        const bool written = ::write(m_writer, text.constData(), size_t(text.size())) == text.size();
        std::signal(SIGPIPE, previousHandler);
        ::close(m_writer);
        m_writer = -1;
        return written;
    }

private:
    QByteArray m_pipe;
    int m_writer = -1;
};

} // namespace

class TestIniAccess final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingKeyOrFileGivesEmpty();
    void valueRoundTripsInItsGroup();
    void unquotedCommasAreAList();
    void writtenCommasReadBackWhole();
    void nonAsciiTextRoundTrips();
    void valueIsOnDiskBeforeReturn();
    void changesOnDiskAreSeen_data();
    void changesOnDiskAreSeen();
    void youngOwnFileIsNotReadPerLookup();
    void changedKnownFileIsNotReadByTheAsker();
    void unhinderedChangeIsSeenByTheNextLookup();
    void fileReplacedDuringItsReadIsReadAgain();
    void everyAskerDuringAReadWaitsForIt();
    void heldFileDoesNotHoldAnothersChange();
    void exitReturnsWithAReadHeld();
    void writeKeepsTheSnapshotCurrent();

private:
    QString writeIni(const QByteArray& text);
    static bool makeOld(const QString& path);
    bool holdAReadOf(const QString& ini, HeldRead& held);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniAccess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

bool TestIniAccess::makeOld(const QString& path)
{
    const struct timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), anHourAgo, 0) == 0;
}

/// Has @p ini, which holds "k=7" in group "g", read, puts @p held in its place and has a lookup start the new read,
/// which the pipe holds; that lookup gets the last read's value once the bound has passed.
bool TestIniAccess::holdAReadOf(const QString& ini, HeldRead& held)
{
    const QString key = QStringLiteral("g/k");
    return kiln_types::getValue(key, ini) == QLatin1String("7") && held.replace(ini, m_dir->path())
           && kiln_types::getValue(key, ini) == QLatin1String("7")
           && QTest::qWaitFor([&] { return held.isHeld(); }, kiln_test::kEventBoundMs);
}

QString TestIniAccess::writeIni(const QByteArray& text)
{
    const QString path = m_dir->filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text);
    return path;
}

void TestIniAccess::missingKeyOrFileGivesEmpty()
{
    const QString ini = writeIni("[kiln.general]\nappid=7\n");
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/none"), ini), QString());
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.other/appid"), ini), QString());
    QVERIFY(kiln_types::getValues(QStringLiteral("kiln.general/none"), ini).isEmpty());

    const QString missing = m_dir->filePath(QStringLiteral("absent.ini"));
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/appid"), missing), QString());
    QVERIFY(kiln_types::getValues(QStringLiteral("kiln.general/appid"), missing).isEmpty());
    QVERIFY2(!QFile::exists(missing), "reading must not create the file");
}

void TestIniAccess::valueRoundTripsInItsGroup()
{
    const QString ini = writeIni("[kiln.general]\nappid=7\n[kiln.skin]\ncurrent=blue\n");
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/appid"), ini), QStringLiteral("7"));
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.skin/current"), ini), QStringLiteral("blue"));

    kiln_types::setValue(QStringLiteral("kiln.skin/current"), QStringLiteral("black"), ini);
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.skin/current"), ini), QStringLiteral("black"));
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/appid"), ini), QStringLiteral("7"));
}

void TestIniAccess::unquotedCommasAreAList()
{
    const QString ini = writeIni("[kiln.general]\norderlist=a, b,c\nsingle=one\n");
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/orderlist"), ini), QString());
    QCOMPARE(kiln_types::getValues(QStringLiteral("kiln.general/orderlist"), ini),
             QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QCOMPARE(kiln_types::getValues(QStringLiteral("kiln.general/single"), ini), QStringList(QStringLiteral("one")));
}

void TestIniAccess::writtenCommasReadBackWhole()
{
    const QString ini = writeIni("");
    kiln_types::setValue(QStringLiteral("kiln.general/orderlist"), QStringLiteral("a,b,c"), ini);
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/orderlist"), ini), QStringLiteral("a,b,c"));
}

void TestIniAccess::nonAsciiTextRoundTrips()
{
    const QString ini = writeIni("");
    const QString text = QStringLiteral("渲染农场 – Ærø");
    kiln_types::setValue(QStringLiteral("kiln.general/title"), text, ini);
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/title"), ini), text);

    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    QVERIFY2(!raw.contains(text.toUtf8()), "non-ASCII text is written with QSettings' escapes");
}

void TestIniAccess::valueIsOnDiskBeforeReturn()
{
    const QString ini = writeIni("");
    kiln_types::setValue(QStringLiteral("kiln.general/jobId"), QStringLiteral("123"), ini);
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("jobId=123"));
}

void TestIniAccess::changesOnDiskAreSeen_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("sameTick");
    QTest::addColumn<QString>("expected");
    QTest::addRow("rewritten in place, same size")
        << QByteArray("[g]\nk=7\n") << QByteArray("[g]\nk=8\n") << false << false << QStringLiteral("8");
    QTest::addRow("another file renamed over it")
        << QByteArray("[g]\nk=7\n") << QByteArray("[g]\nk=9\n") << true << false << QStringLiteral("9");
    QTest::addRow("created after a miss")
        << QByteArray() << QByteArray("[g]\nk=1\n") << false << false << QStringLiteral("1");
    QTest::addRow("removed") << QByteArray("[g]\nk=7\n") << QByteArray() << false << false << QString();
    QTest::addRow("rewritten in the same clock tick while young")
        << QByteArray("[g]\nk=7\n") << QByteArray("[g]\nk=16\n") << false << true << QStringLiteral("16");
}

// Another process (the settings window of a second program, the updater) writes the files the client reads.
void TestIniAccess::changesOnDiskAreSeen()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, replaced);
    QFETCH(bool, sameTick);
    QFETCH(QString, expected);
    const QString ini = m_dir->filePath(QStringLiteral("settings.ini"));
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    struct stat firstState = {};
    if (!before.isEmpty()) {
        QVERIFY(write(ini, before));
        // Read once it has settled, as the client's files are; the change below comes later. A change in the same
        // tick can only meet a young file.
        if (!sameTick)
            QVERIFY(makeOld(ini));
        QVERIFY(::stat(QFile::encodeName(ini).constData(), &firstState) == 0);
    }
    const QString first = kiln_types::getValue(QStringLiteral("g/k"), ini);
    QCOMPARE(first.isEmpty(), before.isEmpty());

    if (after.isEmpty()) {
        QVERIFY(QFile::remove(ini));
    } else if (replaced) {
        const QString other = m_dir->filePath(QStringLiteral("other.ini"));
        QVERIFY(write(other, after));
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(ini).constData()) == 0);
    } else {
        QVERIFY(write(ini, after));
    }
    if (sameTick) {
        const struct timespec unchanged[2] = {firstState.st_atim, firstState.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(ini).constData(), unchanged, 0) == 0);
    }
    // A young file is served from its last read for a short interval; a change is seen by the end of it.
    QTRY_COMPARE_WITH_TIMEOUT(kiln_types::getValue(QStringLiteral("g/k"), ini), expected, kiln_test::kEventBoundMs);
}

// Another thread of the client rewrites the defaults file while the GUI thread builds a request per job from it:
// each lookup of the young file must not read and parse it again.
void TestIniAccess::youngOwnFileIsNotReadPerLookup()
{
    const QString ini = writeIni("[kiln.general]\nappid=7\n");
    kiln_types::setValue(QStringLiteral("kiln.general/jobId"), QStringLiteral("123"), ini);
    const quint64 readsBefore = kiln_ini_snapshot::readCount();
    QElapsedTimer elapsed;
    elapsed.start();
    for (int lookup = 0; lookup < 1000; ++lookup)
        QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/appid"), ini), QStringLiteral("7"));
    const quint64 allowed = 1 + quint64(elapsed.nsecsElapsed() / kiln_ini_snapshot::kYoungRecheckNs);
    const quint64 reads = kiln_ini_snapshot::readCount() - readsBefore;
    QVERIFY2(reads <= allowed,
             qPrintable(QStringLiteral("%1 reads for 1000 lookups, at most %2 expected").arg(reads).arg(allowed)));
}

// The GUI thread asks per request while another thread of the client writes the file, whose QSettings holds it
// through its sync to disk: a lookup of a known file that changed must neither read it again nor wait, and sees the
// change once it has been read elsewhere. A pipe in the file's place holds whoever opens it until the test writes.
void TestIniAccess::changedKnownFileIsNotReadByTheAsker()
{
    const QString ini = writeIni("[g]\nk=7\n");
    QCOMPARE(kiln_types::getValue(QStringLiteral("g/k"), ini), QStringLiteral("7"));
    const QString pipe = m_dir->filePath(QStringLiteral("settings.pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    QVERIFY(::rename(QFile::encodeName(pipe).constData(), QFile::encodeName(ini).constData()) == 0);

    // The pipe is opened for writing (and closed: its reader finds it empty) once the lookup has returned, or after
    // 10 s when the lookup waits for it.
    QSemaphore lookupReturned;
    std::atomic<bool> openedByTimeOut{false};
    std::thread writer([&] {
        if (!lookupReturned.tryAcquire(1, 10000))
            openedByTimeOut = true;
        QFile(ini).open(QIODevice::WriteOnly);
    });
    const QString during = kiln_types::getValue(QStringLiteral("g/k"), ini);
    lookupReturned.release();
    writer.join();
    QVERIFY2(!openedByTimeOut, "the lookup read the changed file itself");
    QCOMPARE(during, QStringLiteral("7"));

    const QString next = m_dir->filePath(QStringLiteral("next.ini"));
    const QByteArray text("[g]\nk=9\n");
    QFile file(next);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    QVERIFY(::rename(QFile::encodeName(next).constData(), QFile::encodeName(ini).constData()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(kiln_types::getValue(QStringLiteral("g/k"), ini), QStringLiteral("9"),
                              kiln_test::kEventBoundMs);
}

// A setting read once, as a component does when it is built, right after another program changed the file: when
// nothing holds up the read, that one lookup already gets the new value, not the one before the change.
void TestIniAccess::unhinderedChangeIsSeenByTheNextLookup()
{
    const QString ini = writeIni("[g]\nk=7\n");
    QVERIFY(makeOld(ini));
    QCOMPARE(kiln_types::getValue(QStringLiteral("g/k"), ini), QStringLiteral("7"));
    for (const QByteArray& text : {QByteArray("[g]\nk=82\n"), QByteArray("[g]\nk=903\n")}) {
        QVERIFY(!writeIni(text).isEmpty());
        QVERIFY(makeOld(ini));
        QCOMPARE(kiln_types::getValue(QStringLiteral("g/k"), ini), QString::fromLatin1(text.mid(6).trimmed()));
    }
}

// Another program replaces the file while it is being read: the read is held in a pipe that stands in the file's
// place, and the next file is renamed over it before the pipe gives its text. What that read got belongs to the
// file it opened; the next lookup must read the new file, not keep the old text under the new file's size and time.
void TestIniAccess::fileReplacedDuringItsReadIsReadAgain()
{
    const QString ini = writeIni("[g]\nk=7\n");
    HeldRead held;
    QVERIFY(holdAReadOf(ini, held));
    const QString next = m_dir->filePath(QStringLiteral("next.ini"));
    const QByteArray nextText("[g]\nk=9\n");
    QFile file(next);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(nextText) == nextText.size());
    file.close();
    QVERIFY(::rename(QFile::encodeName(next).constData(), QFile::encodeName(ini).constData()) == 0);
    QVERIFY2(held.release("[g]\nk=8\n"), "the read of the changed file did not read the file it opened");
    QTRY_COMPARE_WITH_TIMEOUT(kiln_types::getValue(QStringLiteral("g/k"), ini), QStringLiteral("9"),
                              kiln_test::kEventBoundMs);
}

// Two threads ask for a file that another program changed, while its new read runs (held in a pipe until the
// test gives it text): the thread that asks second waits for that read as the first did, within the same bound,
// instead of taking the last read's value at once.
void TestIniAccess::everyAskerDuringAReadWaitsForIt()
{
    const QString ini = writeIni("[g]\nk=7\n");
    HeldRead held;
    QVERIFY(holdAReadOf(ini, held));

    QSemaphore asking;
    QString second;
    qint64 secondWaitedMs = 0;
    std::thread secondAsker([&] {
        asking.release();
        QElapsedTimer waited;
        waited.start();
        second = kiln_types::getValue(QStringLiteral("g/k"), ini);
        secondWaitedMs = waited.elapsed();
    });
    asking.acquire();
    const bool released = held.release("[g]\nk=8\n");
    secondAsker.join();
    QVERIFY(released);
    // On a loaded machine the read may land only after the second asker's bound; then it waited the whole bound.
    QVERIFY2(second == QLatin1String("8") || secondWaitedMs >= kiln_ini_snapshot::kRefreshWaitMs,
             qPrintable(QStringLiteral("the second asker got %1 after %2 ms").arg(second).arg(secondWaitedMs)));
    QTRY_COMPARE_WITH_TIMEOUT(kiln_types::getValue(QStringLiteral("g/k"), ini), QStringLiteral("8"),
                              kiln_test::kEventBoundMs);
}

// A read of one file that does not return (a file on a share that stopped answering) while another file changes:
// the other file's change is read and seen as if nothing were held.
void TestIniAccess::heldFileDoesNotHoldAnothersChange()
{
    const QString ini = writeIni("[g]\nk=7\n");
    const QString other = m_dir->filePath(QStringLiteral("other.ini"));
    const auto writeOther = [&](const QByteArray& text) {
        QFile file(other);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    QVERIFY(writeOther("[g]\nk=1\n") && makeOld(other));
    QCOMPARE(kiln_types::getValue(QStringLiteral("g/k"), other), QStringLiteral("1"));
    HeldRead held;
    QVERIFY(holdAReadOf(ini, held));

    QVERIFY(writeOther("[g]\nk=25\n") && makeOld(other));
    QTRY_COMPARE_WITH_TIMEOUT(kiln_types::getValue(QStringLiteral("g/k"), other), QStringLiteral("25"),
                              kiln_test::kEventBoundMs);
    QVERIFY(held.release("[g]\nk=8\n"));
    QTRY_COMPARE_WITH_TIMEOUT(kiln_types::getValue(QStringLiteral("g/k"), ini), QStringLiteral("8"),
                              kiln_test::kEventBoundMs);
}

// A program ends while a read of its settings file never returns: its exit does not wait for that read.
void TestIniAccess::exitReturnsWithAReadHeld()
{
    QProcess peer;
    peer.start(QStringLiteral(INI_HELDREAD_PEER), {m_dir->path()});
    QVERIFY2(peer.waitForStarted(), qPrintable(peer.errorString()));
    const bool ended = kiln_test::waitForExit(peer, kiln_test::kEventBoundMs);
    if (!ended) {
        peer.kill();
        peer.waitForFinished();
    }
    QCOMPARE(peer.readAllStandardOutput(), QByteArray("held\n"));
    QVERIFY2(ended, "the program's exit waits for the held read");
    QCOMPARE(peer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(peer.exitCode(), 0);
}

// The push channel writes the last job id into the defaults file, which the GUI thread reads per request: the
// write leaves what was read current, so neither the writer nor the next lookup reads and parses the file again.
void TestIniAccess::writeKeepsTheSnapshotCurrent()
{
    const QString ini = writeIni("[kiln.general]\nappid=7\njobId=1\n");
    QVERIFY(makeOld(ini));
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/jobId"), ini), QStringLiteral("1"));

    bool written = false;
    quint64 writerReads = 0;
    std::thread writer([&] {
        const quint64 before = kiln_ini_snapshot::readCountOfThisThread();
        written = kiln_types::setValue(QStringLiteral("kiln.general/jobId"), QStringLiteral("123"), ini);
        writerReads = kiln_ini_snapshot::readCountOfThisThread() - before;
    });
    writer.join();
    QVERIFY(written);
    QCOMPARE(writerReads, quint64(0));

    const quint64 before = kiln_ini_snapshot::readCountOfThisThread();
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/jobId"), ini), QStringLiteral("123"));
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/appid"), ini), QStringLiteral("7"));
    QCOMPARE(kiln_ini_snapshot::readCountOfThisThread() - before, quint64(0));
}

KILN_TEST_GUILESS_MAIN(TestIniAccess)
#include "TestIniAccess.moc"
