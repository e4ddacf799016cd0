// A client killed in the middle of an upload, against localfarm's storage server in this process: the server ends
// the dead connection, serves the next client within seconds and stops without waiting for the dead one.
//
// The dying client runs as a child process (this program with "--upload <port> <folder>").

#include "TarnTestSupport.h"

#include "kiln_testmain.h"

#include "LocalFarm.h"
#include "TarnCcc.h"
#include "TarnStorage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarn_test;

namespace {

const char* const kUploadSwitch = "--upload";
constexpr qint64 kBigSize = 48 * 1024 * 1024;

/// The dying client: uploads "big.bin" of @p folder slowly to the storage at @p port until it is killed.
int runUploader(const QString& port, const QString& folder)
{
    TarnTestClient client;
    if (!client.connect(port.toUShort()))
        return 2;
    TARN_CCC::TarnCcc* control = nullptr;
    int size = sizeof control;
    if (UDT::getsockopt(client.socket(), 0, UDT_CC, &control, &size) == UDT::ERROR || !control)
        return 3;
    control->SetEnableFixedMode(QStringLiteral("yes"));
    control->setMode(QStringLiteral("fixed"), 1000.0, 16.0);
    client.upload(folder, QStringLiteral("big.bin"), QStringLiteral("in"));
    return 0;
}

} // namespace

class TestTarnKilledPeer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedUploaderLeavesTheServerServing();
};

void TestTarnKilledPeer::killedUploaderLeavesTheServerServing()
{
    TARN::TarnHandler2_0_0::setPeerSilenceMs(1000);
    QTemporaryDir storageFolder;
    auto storage = std::make_unique<localfarm::TarnStorage>(storageFolder.path());
    QVERIFY(storage->start());
    const QString user = storage->userFolder(QStringLiteral("alice"));
    QTemporaryDir local;
    QVERIFY(writeFile(local.filePath(QStringLiteral("big.bin")), kBigSize));

    QProcess uploader;
    uploader.setProcessChannelMode(QProcess::ForwardedChannels);
    uploader.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(kUploadSwitch), QString::number(storage->port()), local.path()});
    QVERIFY(uploader.waitForStarted(kiln_test::kEventBoundMs));
    const QString cache = user + QStringLiteral("/in/big.bin.a1b2c3d4e5f6.TARN.cache");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(cache).size() > 100 * 1000, kiln_test::kEventBoundMs);
    uploader.kill();
    QVERIFY(kiln_test::waitForExit(uploader, 10000));
    QCOMPARE(storage->openConnectionCount(), 1); // the dead client's, in the middle of its file

    // The next client is served at once.
    QVERIFY(writeFile(local.filePath(QStringLiteral("small.bin")), 5000));
    TarnTestClient next;
    QVERIFY(next.connect(storage->port()));
    QVERIFY2(next.upload(local.path(), QStringLiteral("small.bin"), QStringLiteral("in")),
             qPrintable(next.handler().getLastError()));
    QCOMPARE(md5Of(user + QStringLiteral("/in/small.bin")), md5Of(local.filePath(QStringLiteral("small.bin"))));
    next.giveBack();
    next.close();

    // The dead connection ends once its peer has been silent for a second, and the server stops at once.
    QTRY_COMPARE_WITH_TIMEOUT(storage->openConnectionCount(), 0, kiln_test::kEventBoundMs);
    QElapsedTimer stopping;
    stopping.start();
    storage.reset();
    QVERIFY2(stopping.elapsed() < 5000, qPrintable(QString::number(stopping.elapsed())));
    TARN::TarnHandler2_0_0::setPeerSilenceMs(10000);
}

int main(int argc, char* argv[])
{
    if (argc == 4 && qstrcmp(argv[1], kUploadSwitch) == 0) {
        QCoreApplication app(argc, argv);
        return runUploader(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    kiln_test::prepareProcess();
    QCoreApplication app(argc, argv);
    TestTarnKilledPeer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return kiln_test::exec(&test, argc, argv);
}

#include "TestTarnKilledPeer.moc"
