// The download road end to end from the page: the stand-in service lists a finished job's real output files (and
// packs archives), the HTTP bridge turns the lists into files, the download bridge and the real transfer facade
// fetch them from the stand-in's TARN storage into the folder the rule gives, and the user steers the task from
// the page.

#include "KILNDownload.h"
#include "KILNDownloadProxy.h"
#include "KILNDownloadWidget.h"
#include "KILNItemWidget.h"
#include "LocalFarm.h"
#include "MessageBoxCapture.h"
#include "OutputFileRoutes.h"
#include "StandInSession.h"
#include "TableWidgetItem.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_download_keys.h"
#include "kiln_amfclient_frame.h"
#include "kiln_download_transfer.h"
#include "kiln_http.h"
#include "kiln_http_proxy.h"
#include "kiln_httpparam.h"
#include "kiln_transfer.h"
#include "kiln_types.h"

#include "kiln_testmain.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

const int kTransferTimeoutMs = 60000;
const QString kSubCenter = QStringLiteral("s1");

QByteArray writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Every file below @p root, as paths relative to it.
QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestDownloadRoad final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kiln_download::registerMetaTypes();
        m_app = std::make_unique<TestAppFolder>();
        // The transfer core loads its protocol handler from the application folder.
        QVERIFY(QFile::link(TestAppFolder::buildAppDir() + "/libtarn_2_0_0.so", m_app->filePath("libtarn_2_0_0.so")));
        m_farm = std::make_unique<localfarm::LocalFarm>();
        QVERIFY(m_farm->start());
        QVERIFY(m_farm->startTarnStorage());
        m_http = standin_session::logInDemo(m_farm->baseUrl(), m_user);
        QVERIFY(m_http);
    }

    void init()
    {
        m_local = std::make_unique<QTemporaryDir>();
        m_job = QStringLiteral("job%1").arg(++m_jobCount);
        m_output = storage() + localfarm::OutputFileRoutes::jobOutputPath(m_job);
        m_contents.clear();
        m_contents.insert("beauty/f1.exr", writeFile(m_output + "beauty/f1.exr", QByteArray(150000, '1')));
        m_contents.insert("f2.exr", writeFile(m_output + "f2.exr", QByteArray(2000, '2')));
    }

    void cleanup()
    {
        m_pathSuffix = 1;
        m_page.reset();
        m_httpProxy.reset();
        m_downloadTransfer.reset();
        m_facade.reset();
        m_local.reset();
    }

    void finishedJobLandsInTheRulesFolder_data()
    {
        QTest::addColumn<int>("customerType");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("by hand, template words") << 0 << false << "Local/%2-shot %1/";
        QTest::newRow("automatically") << 1 << true << "Local/shot %1_%2/";
    }
    void finishedJobLandsInTheRulesFolder()
    {
        QFETCH(int, customerType);
        QFETCH(bool, automatic);
        QFETCH(QString, suffix);
        openPage(customerType);
        const QString key = addJob(automatic, false);
        const QString files = folder() + suffix.arg(m_job, m_job.mid(3));
        for (const QString& name : m_contents.keys())
            QTRY_COMPARE_WITH_TIMEOUT(readFile(files + name), m_contents.value(name), kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(key), int(kiln_download::Finished), kTransferTimeoutMs);
        const DownloadTask done = m_page->proxy()->task(key);
        QCOMPARE(done.FinishFiles, 2);
        QVERIFY(done.EndTime.isValid());
    }

    void theUserSteersTheTaskFromThePage()
    {
        openPage(0, false);
        MessageBoxCapture boxes(QStringLiteral("btn_ok"));
        // One listed file is not in the storage yet: its download fails.
        m_farm->outputFiles().addListedEntries(
            m_job, QJsonArray{QJsonObject{{"file", localfarm::OutputFileRoutes::jobOutputPath(m_job) + "late.exr"}}});
        const QString key = addJob(false, false);
        const QString files = folder() + QStringLiteral("Local/%1-shot %2/").arg(m_job.mid(3), m_job);
        QTRY_COMPARE_WITH_TIMEOUT(m_page->proxy()->task(key).TotalFiles, 3, kTransferTimeoutMs);
        // Paused before the transfer side is ready: nothing moves until started again.
        QTRY_VERIFY(rowOf(key) >= 0);
        table()->selectRow(rowOf(key));
        m_page->findChild<QPushButton*>("btn_pause")->click();
        QTRY_COMPARE(shownStatus(key), int(kiln_download::Paused));
        giveTransferConfig();
        QSignalSpy prior(m_page->proxy(), &KILNDownloadProxy::sigPrior);
        m_page->findChild<QPushButton*>("btn_start")->click();
        m_page->findChild<QPushButton*>("btn_priority")->click();
        QTRY_COMPARE_WITH_TIMEOUT(readFile(files + "f2.exr"), m_contents.value("f2.exr"), kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(key), int(kiln_download::Failed), kTransferTimeoutMs);
        QVERIFY(!prior.isEmpty() || m_page->proxy()->task(key).FinishFiles > 0);

        // The late file arrives on the service; its row's button fetches it alone.
        writeFile(m_output + "late.exr", "late bytes");
        Q_EMIT cell(table(), rowOf(key), 0)->sigDoubleClicked();
        auto* tabs = m_page->findChild<QTabWidget*>("tabWidget_download_file");
        tabs->setCurrentIndex(1);
        auto* failed = m_page->findChild<QTableWidget*>("tableWidget_file_failed");
        QTRY_VERIFY(cell(failed, 1, 4) && !failed->isRowHidden(1));
        cell(failed, 1, 4)->findChild<QPushButton*>("btn_redownload")->click();
        QTRY_COMPARE_WITH_TIMEOUT(readFile(files + "late.exr"), QByteArray("late bytes"), kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(key), int(kiln_download::Finished), kTransferTimeoutMs);

        // Restart fetches everything again.
        QVERIFY(QFile::remove(files + "f2.exr"));
        table()->clearSelection();
        table()->selectRow(rowOf(key));
        m_page->findChild<QPushButton*>("btn_restart")->click();
        QTRY_COMPARE_WITH_TIMEOUT(readFile(files + "f2.exr"), m_contents.value("f2.exr"), kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(key), int(kiln_download::Finished), kTransferTimeoutMs);

        // The row's delete button removes the task from the page and the worker.
        cell(table(), rowOf(key), 8)->findChild<QPushButton*>("pushButton_cancel")->click();
        QTRY_COMPARE(rowOf(key), -1);
        QVERIFY(m_page->proxy()->task(key).UniqueId.isEmpty());
        QVERIFY(boxes.count() >= 2);
    }

    // Listed again after the task has finished, a frame that the list shows newer than the copy fetched comes down
    // again; an unchanged one does not.
    void aFrameListedNewerThanItsCopyComesDownAgain()
    {
        openPage(0);
        const QString key = addJob(false, false);
        const QString files = folder() + QStringLiteral("Local/%1-shot %2/").arg(m_job.mid(3), m_job);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(key), int(kiln_download::Finished), kTransferTimeoutMs);
        QCOMPARE(readFile(files + "f2.exr"), m_contents.value("f2.exr"));

        // Rendered again: the list shows it newer than the copy.
        QCOMPARE(writeFile(m_output + "f2.exr", "rendered again"), QByteArray("rendered again"));
        QFile rendered(m_output + "f2.exr");
        QVERIFY(rendered.open(QIODevice::ReadWrite));
        QVERIFY(rendered.setFileTime(QDateTime::currentDateTime().addSecs(30), QFileDevice::FileModificationTime));
        rendered.close();
        QSignalSpy created(m_page->proxy(), &KILNDownloadProxy::sigCreate);
        QSignalSpy restarted(m_page->proxy(), &KILNDownloadProxy::sigReStart);
        QSignalSpy finished(m_page->proxy(), &KILNDownloadProxy::sigFinished);
        // Asked for again by hand: the page says the task is there already, and lists the job again.
        MessageBoxCapture boxes(QStringLiteral("btn_ok"));
        addJob(false, false);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), kTransferTimeoutMs);
        QCOMPARE(readFile(files + "f2.exr"), QByteArray("rendered again"));
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(key), int(kiln_download::Finished), kTransferTimeoutMs);
        QStringList fetched;
        for (const QSignalSpy* spy : {&created, &restarted}) {
            for (const auto& call : *spy) {
                for (const DownloadFile& file : call.at(0).value<QList<DownloadFile>>())
                    fetched << file.FileName;
            }
        }
        QCOMPARE(fetched, QStringList{"f2.exr"});
        QCOMPARE(readFile(files + "beauty/f1.exr"), m_contents.value("beauty/f1.exr"));
        QTRY_COMPARE_WITH_TIMEOUT(m_page->proxy()->task(key).FinishFiles, 2, kTransferTimeoutMs);
    }

    void compressedDownloadFetchesTheArchive()
    {
        openPage(1);
        const QString key = addJob(true, true);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(key), int(kiln_download::Finished), kTransferTimeoutMs);
        const QString archive = storage() + "/archive/" + m_job + ".zip";
        const QStringList got = filesBelow(folder());
        QCOMPARE(got.size(), 1);
        QVERIFY2(got.first().endsWith("archive/" + m_job + ".zip"), qPrintable(got.first()));
        QCOMPARE(readFile(folder() + got.first()), readFile(archive));
        QVERIFY(readFile(archive).startsWith("PK"));
    }

    void hostileOutputListWritesNothingOutsideTheDownloadFolder()
    {
        // Files the service could hand out if a listed path climbed out of the job's output.
        writeFile(storage() + "/escape.exr", "outside");
        writeFile(storage() + "/output/" + m_job + "/a\\..\\b.exr", "backslashes");
        const QString out = localfarm::OutputFileRoutes::jobOutputPath(m_job);
        QJsonArray hostile;
        for (const QString& path :
             {out + "../../escape.exr", out + "../../../../../../tmp/escape.exr", QStringLiteral("C:/escape.exr"),
              out + "a\\..\\b.exr", out + "..", QStringLiteral("//srv/share/escape.exr")})
            hostile.append(QJsonObject{{"file", path}});
        m_farm->outputFiles().addListedEntries(m_job, hostile);
        openPage(0);
        const QString key = addJob(true, false);
        const QString files = folder() + QStringLiteral("Local/%1-shot %2/").arg(m_job.mid(3), m_job);
        QTRY_COMPARE_WITH_TIMEOUT(readFile(files + "f2.exr"), m_contents.value("f2.exr"), kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(readFile(files + "beauty/f1.exr"), m_contents.value("beauty/f1.exr"),
                                  kTransferTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->proxy()->task(key).WaitFiles + m_page->proxy()->task(key).RunFiles == 0,
                                 kTransferTimeoutMs);
        // Nothing but the download folder in the whole local area, and nothing there but the job's own files.
        const QStringList everything = filesBelow(m_local->path());
        for (const QString& file : everything)
            QVERIFY2(file.startsWith("dl/"), qPrintable(file));
        QVERIFY(!QFile::exists("/tmp/escape.exr") || readFile("/tmp/escape.exr") != "outside");
        QCOMPARE(filesBelow(files), (QStringList{"beauty/f1.exr", "f2.exr"}));
    }

    // Two jobs of one region whose output holds frames of the same names: each lands in the sub-folder that its
    // output folder names below "images/", as the download bridge hands the records over.
    void jobsOfOneRegionLandInTheirOwnFolders()
    {
        m_pathSuffix = 0;
        openPage(0);
        const QString other = m_job + QStringLiteral("b");
        const QByteArray otherFrame =
            writeFile(storage() + localfarm::OutputFileRoutes::jobOutputPath(other) + "f2.exr", "other job");
        kiln_general_types::AuthSet::LoginInfo login;
        login.server.ServerId = kSubCenter;
        login.server.ServerName = QStringLiteral("Local");
        QVariantList jobs;
        for (const QString& job : {m_job, other})
            jobs << QVariantMap{{"job_id", job},      {"job_increasement", job.mid(3)},
                                {"job_name", "shot"}, {"job_status", 4},
                                {"req_job", true},    {"output_dir", "/d/outputs/u42/images/shot/" + job + "/beauty/"}};
        kiln_download_transfer* bridge = m_downloadTransfer.get();
        QMetaObject::invokeMethod(bridge, [bridge, login, jobs]() { bridge->onAddTask(login, jobs); });
        const QString shot = folder() + QStringLiteral("Local/shot/");
        QTRY_COMPARE_WITH_TIMEOUT(readFile(shot + m_job + "/beauty/f2.exr"), m_contents.value("f2.exr"),
                                  kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(readFile(shot + m_job + "/beauty/beauty/f1.exr"), m_contents.value("beauty/f1.exr"),
                                  kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(readFile(shot + other + "/beauty/f2.exr"), otherFrame, kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(kiln_download::taskKey(other, false)), int(kiln_download::Finished),
                                  kTransferTimeoutMs);
        QCOMPARE(filesBelow(folder()),
                 (QStringList{"Local/shot/" + m_job + "/beauty/beauty/f1.exr", "Local/shot/" + m_job + "/beauty/f2.exr",
                              "Local/shot/" + other + "/beauty/f2.exr"}));
    }

    // A task whose file list never came (the service was gone) is kept without files and without the frame ids
    // it asked for; the next pass finds it paused, and starting or restarting it brings its files down.
    void taskKeptWithoutItsListComesDownInTheNextPass_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("started") << "btn_start";
        QTest::newRow("restarted") << "btn_restart";
    }
    void taskKeptWithoutItsListComesDownInTheNextPass()
    {
        QFETCH(QString, button);
        openPage(0);
        MessageBoxCapture boxes(QStringLiteral("btn_ok"));
        KILNDownloadProxy* proxy = m_page->proxy();
        // The store holds no files of the task.
        connect(proxy, &KILNDownloadProxy::sigLoadFiles, m_page.get(),
                [proxy](QList<QString>) { Q_EMIT proxy->sigLoadFileDataEnd({}); });
        DownloadTask stored;
        stored.TaskId = m_job;
        stored.TaskIncId = m_job.mid(3);
        stored.SceneName = QStringLiteral("shot ") + m_job;
        stored.SubCenterId = kSubCenter;
        stored.UniqueId = kiln_download::taskKey(stored.TaskId, false);
        stored.Dest = folder() + QStringLiteral("kept/");
        stored.BeginTime = QDateTime::currentDateTime();
        stored.RenderStatus = 4;
        stored.Status = kiln_download::WaitingRender;
        Q_EMIT proxy->sigLoadTaskDataEnd({stored});
        QTRY_COMPARE(shownStatus(stored.UniqueId), int(kiln_download::Paused));

        table()->selectRow(rowOf(stored.UniqueId));
        m_page->findChild<QPushButton*>(button)->click();
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(stored.UniqueId), int(kiln_download::Finished), kTransferTimeoutMs);
        QCOMPARE(proxy->task(stored.UniqueId).FinishFiles, m_contents.size());
    }

private:
    QString storage() const { return m_farm->tarnStorage().userFolder(m_user); }
    QString folder() const { return kiln_download::normalFolder(m_local->filePath("dl")); }

    void openPage(int customerType, bool transferReady = true)
    {
        kiln_types::setValue(QStringLiteral("kiln.general/customertype"), QString::number(customerType),
                             m_app->iniFile());
        m_facade = std::make_unique<kiln_transfer>();
        m_page = std::make_unique<KILNDownloadWidget>();
        m_page->worker()->setCacheInterval(50);
        KILNDownloadProxy* proxy = m_page->proxy();
        const QString root = m_local->filePath("dl");
        const int pathSuffix = m_pathSuffix;
        connect(
            proxy, &KILNDownloadProxy::sigGetGeneralConfig, m_page.get(),
            [root, pathSuffix](const QString& key, QVariant& value) {
                if (key == QLatin1String("defaultdownloadpath"))
                    value = root;
                else if (key == QLatin1String("downloadpathsuffix"))
                    value = pathSuffix;
                else if (key == QLatin1String("defaultdownloadpathsuffix"))
                    value = QStringLiteral("Server Name/Task Id-Task Name");
            },
            Qt::DirectConnection);
        m_downloadTransfer = std::make_unique<kiln_download_transfer>(nullptr, m_facade.get());
        kiln_amfclient_frame::joinDownloadTransfer(proxy, m_downloadTransfer.get());
        connect(m_facade.get(), &kiln_transfer::SigTransConfigReady, proxy, &KILNDownloadProxy::sigInitTransfer);
        m_httpProxy = std::make_unique<kiln_http_proxy>(&m_generalSet, m_http.get(), nullptr);
        m_httpProxy->initialize();
        kiln_amfclient_frame::joinOutputFiles(proxy, m_httpProxy.get());
        m_page->resize(1200, 800);
        m_page->show();
        Q_EMIT proxy->sigSetCountPerPage(20);
        if (transferReady)
            giveTransferConfig();
    }

    void giveTransferConfig()
    {
        const TarnTransConfig config =
            standin_session::tarnConfig(kSubCenter, m_user, QString::number(m_farm->tarnStorage().port()));
        QMetaObject::invokeMethod(m_facade.get(), "SlotSetTarnParams", Q_ARG(TarnTransConfig, config));
    }

    /// A finished job's task as the render side hands it to the download side.
    QString addJob(bool automatic, bool compressed)
    {
        DownloadTask task;
        task.TaskId = m_job;
        task.TaskIncId = m_job.mid(3);
        task.SceneName = QStringLiteral("shot ") + m_job;
        task.ProjName = QStringLiteral("Forest");
        task.ServerName = QStringLiteral("Local");
        task.SubCenterId = kSubCenter;
        task.WholeJob = true;
        task.AutoDownload = automatic;
        task.CompressDownload = compressed;
        task.RenderStatus = 4;
        Q_EMIT m_page->proxy()->sigAddTask({task});
        return kiln_download::taskKey(task.TaskId, automatic);
    }

    QTableWidget* table() const { return m_page->findChild<QTableWidget*>("tableWidget_tasks"); }
    static KILNItemWidget* cell(QTableWidget* table, int row, int column)
    {
        auto* item = dynamic_cast<TableWidgetItem*>(table->item(row, column));
        return item ? item->cellWidget() : nullptr;
    }
    int rowOf(const QString& key) const
    {
        for (int row = 0; row < table()->rowCount(); ++row) {
            KILNItemWidget* first = cell(table(), row, 0);
            if (!table()->isRowHidden(row) && first && first->task() && first->task()->UniqueId == key)
                return row;
        }
        return -1;
    }
    /// The status the page's row of the task shows; 0 without a row.
    int shownStatus(const QString& key) const
    {
        const int row = rowOf(key);
        return row < 0 ? 0 : cell(table(), row, 0)->task()->Status;
    }

    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<localfarm::LocalFarm> m_farm;
    std::unique_ptr<kiln_http> m_http;
    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<kiln_transfer> m_facade;
    std::unique_ptr<kiln_download_transfer> m_downloadTransfer;
    kiln_general_types::GeneralSet m_generalSet;
    std::unique_ptr<kiln_http_proxy> m_httpProxy;
    std::unique_ptr<KILNDownloadWidget> m_page;
    QString m_user;
    QString m_job;
    QString m_output;
    int m_jobCount = 0;
    int m_pathSuffix = 1; ///< "downloadpathsuffix": 1 the template, 0 the job's output sub-folder
    QMap<QString, QByteArray> m_contents;
};

KILN_TEST_MAIN(TestDownloadRoad)
#include "TestDownloadRoad.moc"
