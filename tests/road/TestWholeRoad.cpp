// The whole road through the main window against the stand-in service: a scene dropped on the scene page is
// analysed by the analyser stand-in through the process runner, its scene and assets go up to the storage, the
// job is submitted and rendered by the stand-in's nodes, the render-job page follows its pushed events, and the
// frames come down automatically into the download folder as the stand-in wrote them.

#include <QDirIterator>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QtTest>

#include "FirstSight.h"
#include "LocalFarm.h"
#include "RoadClient.h"
#include "RoadFiles.h"
#include "TarnStorage.h"
#include "kiln_amfclient_frame.h"
#include "kiln_testmain.h"

#include <algorithm>
#include <sys/stat.h>

using namespace road_files;

namespace {

/// True when a row of @p model holds both texts in its cells (as their tool tips tell: the delegate paints some).
bool rowShows(const QAbstractItemModel* model, const QString& name, const QString& state)
{
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data(Qt::ToolTipRole).toString();
        if (cells.contains(name) && cells.contains(state))
            return true;
    }
    return false;
}

bool openToOthers(const QString& path)
{
    return QFile::permissions(path)
           & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther
              | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

/// The files matching @p patterns under @p folder that others than their user may read or write, with their modes.
QStringList filesOpenToOthers(const QString& folder, const QStringList& patterns = {})
{
    QStringList open;
    QDirIterator it(folder, patterns, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (openToOthers(path))
            open << QString("%1: %2").arg(path).arg(int(QFile::permissions(path)), 0, 16);
    }
    return open;
}

/// The log files under @p folder that hold one of @p credentials or may be read by others than their user.
QStringList leakyLogs(const QString& folder, const QStringList& credentials)
{
    QStringList leaks = filesOpenToOthers(folder, {"*.log", "*.log.*"});
    QDirIterator it(folder, {"*.log", "*.log.*"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        for (const QString& credential : credentials) {
            if (text.contains(credential.toUtf8()))
                leaks << file.fileName() + ": " + credential;
        }
    }
    return leaks;
}

} // namespace

class TestWholeRoad final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void droppedSceneEndsAsDownloadedFrames_data();
    void droppedSceneEndsAsDownloadedFrames();
};

void TestWholeRoad::droppedSceneEndsAsDownloadedFrames_data()
{
    QTest::addColumn<int>("method");
    QTest::addRow("TARN") << int(RoadClient::Method::Tarn);
    QTest::addRow("FTP") << int(RoadClient::Method::Ftp);
    QTest::addRow("Aspera") << int(RoadClient::Method::Aspera);
}

void TestWholeRoad::droppedSceneEndsAsDownloadedFrames()
{
    QFETCH(int, method);
    // A common umask, under which what is made without a mode of its own is readable by all.
    const mode_t umask = ::umask(022);
    const auto restoreUmask = qScopeGuard([umask] { ::umask(umask); });
    RoadClient client;
    const auto report = client.logTailOnFailure();
    QVERIFY(client.isReady());
    // As another account would, that opens each file of the user's the moment it appears and keeps reading.
    const QString config = client.homeFolder() + "/.qttest/config/Skyvane Render Farm";
    FirstSight watcher({client.homeFolder(), client.app().path()},
                       {config, client.app().filePath("log"), client.app().filePath("script/temp")});
    QVERIFY2(watcher.failure().isEmpty(), qPrintable(watcher.failure()));
    client.setMethod(RoadClient::Method(method));
    const QString asperaRecord = client.app().filePath("ascp-record.jsonl");
    const AsperaRecording recording(asperaRecord);
    QVERIFY(writeAsset(client.scenesFolder() + "/maps/wood.jpg", 300000, 'w'));
    QVERIFY(writeAsset(client.scenesFolder() + "/maps/stone floor.png", 5000, 's'));
    const QString scene = client.writeScene("interior.max", {"maps/wood.jpg", "maps/stone floor.png"});

    client.openWindow();
    QVERIFY(client.dropScenes({scene}));

    const QString storage = client.farm().tarnStorage().userFolder(localfarm::LocalFarm::demoUser());
    QTRY_VERIFY_WITH_TIMEOUT(client.farm().http().requestCount("/api/web/v1/job/submit") >= 1,
                             kiln_test::kEventBoundMs);
    const QMap<QString, QByteArray> uploaded = digestsUnder(storage, {"*.max", "*.jpg", "*.png"});
    QCOMPARE(uploaded.value("interior.max"), digestOf(scene));
    QCOMPARE(uploaded.value("wood.jpg"), digestOf(client.scenesFolder() + "/maps/wood.jpg"));
    QCOMPARE(uploaded.value("stone floor.png"), digestOf(client.scenesFolder() + "/maps/stone floor.png"));

    // The render-job page follows the job to its end through the pushed events.
    auto* jobs = client.window()->findChild<QWidget*>("tabRenderCore")->findChild<QTableView*>("tbvAssignment");
    QVERIFY(jobs);
    QTRY_VERIFY_WITH_TIMEOUT(rowShows(jobs->model(), "interior", "Completed"), kiln_test::kEventBoundMs);

    QTRY_COMPARE_WITH_TIMEOUT(digestsUnder(client.downloadFolder(), {"*.png"}).size(), 3, kiln_test::kEventBoundMs);
    const QMap<QString, QByteArray> rendered = digestsUnder(storage + "/output", {"*.png"});
    QCOMPARE(rendered.size(), 3);
    QCOMPARE(digestsUnder(client.downloadFolder(), {"*.png"}), rendered);
    // Each frame lands in the region's folder, below the sub-folder that the job's output folder names after
    // "images/", as the stand-in lists it there.
    QMap<QString, QByteArray> belowImages;
    const QMap<QString, QByteArray> renderedByPath = digestsByPathUnder(storage + "/output", {"*.png"});
    for (auto frame = renderedByPath.cbegin(); frame != renderedByPath.cend(); ++frame)
        belowImages.insert(frame.key().section(QStringLiteral("/images/"), 1), frame.value());
    QCOMPARE(digestsByPathUnder(client.downloadFolder() + "/" + client.login().server.ServerName, {"*.png"}),
             belowImages);
    // Every byte went by the chosen method: Aspera's sessions went to the region's line and moved every file.
    const AsperaRecord aspera(asperaRecord);
    if (RoadClient::Method(method) == RoadClient::Method::Tarn) {
        QVERIFY(client.farm().tarnStorage().connectionCount() > 0);
    } else {
        QCOMPARE(client.farm().tarnStorage().connectionCount(), 0);
    }
    if (RoadClient::Method(method) == RoadClient::Method::Aspera) {
        QVERIFY(aspera.hasSession("send"));
        QVERIFY(aspera.hasSession("recv"));
        QSet<QString> moved{"interior.max", "wood.jpg", "stone floor.png"};
        for (auto frame = rendered.keyBegin(); frame != rendered.keyEnd(); ++frame)
            moved.insert(*frame);
        QVERIFY2(aspera.files.contains(moved), qPrintable(QStringList(aspera.files.values()).join(' ')));
    } else {
        QVERIFY2(aspera.sessions.isEmpty(), "an ascp session ran");
    }

    // No credential the service took or handed out (password, token, the billing key) is in any log file, and
    // every log file is its user's only.
    QVERIFY(client.farm().http().requestCount("/amberfield/api/user/getAuthKey") >= 1);
    const QStringList credentials = client.farm().credentials();
    QVERIFY(credentials.size() >= 3);
    QVERIFY(QFileInfo::exists(client.app().filePath("log/kiln_http.log")));
    const QStringList leaks = leakyLogs(client.app().path(), credentials);
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join('\n')));

    // Everything the client wrote for its user (settings, stores, upload marks, the protected password's key) is
    // that user's alone, and so are its folders of settings and stores; and so was each of them from the moment it
    // appeared: the logs, the stores, the transfer records, each scene's analysis files.
    QVERIFY(watcher.catchUp());
    QStringList openAtSomeMoment = watcher.openAtSomeMoment();
    // Left out, each for its reason: the lock file QSettings makes beside a settings file while it writes (its
    // mode is Qt's; it names a process and a host only, inside the 0700 folder), and a store's journal, write-ahead
    // log or shared-memory index that SQLite, running as root, gives to the store's owner as it opens it (the owner
    // it has already: its mode is the store's from its first byte).
    const QRegularExpression leftOut(
        "(\\.ini\\.lock: .*|\\.db-(journal|wal|shm): changed \\(now 0600\\) after it appeared 0600)$");
    openAtSomeMoment.erase(std::remove_if(openAtSomeMoment.begin(), openAtSomeMoment.end(),
                                          [&](const QString& entry) { return leftOut.match(entry).hasMatch(); }),
                           openAtSomeMoment.end());
    QVERIFY2(openAtSomeMoment.isEmpty(), qPrintable(openAtSomeMoment.join('\n')));
    QVERIFY(QFileInfo::exists(config + "/conf"));
    QVERIFY(QFileInfo::exists(config + "/data"));
    QStringList open = filesOpenToOthers(client.homeFolder());
    for (const QString& folder : {config + "/conf", config + "/data"}) {
        if (openToOthers(folder))
            open << folder;
    }
    QVERIFY2(open.isEmpty(), qPrintable(open.join('\n')));
}

KILN_TEST_MAIN(TestWholeRoad)

#include "TestWholeRoad.moc"
