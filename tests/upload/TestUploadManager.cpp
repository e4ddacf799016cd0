// The upload job manager at its own interface: the upload bridge, the page and the service are played by the test.

#include "KNUploadDataSave.h"
#include "QueuedSpy.h"
#include "TestAppFolder.h"
#include "UploadFileCheck.h"
#include "UploadManagerProbe.h"
#include "UploadSubmittedMarks.h"
#include "kiln_localserver.h"
#include "kiln_pending_handovers.h"
#include "kiln_singletransfer.h"

#include "kiln_testmain.h"
#include "kiln_types.h"

#include <QMutex>
#include <QTemporaryDir>

using namespace kiln_upload_types;
using namespace upload_test;

namespace {

const int kWaitMs = 5000;
const int kLongMs = 600000;

QJsonDocument checkAnswer(const QList<QPair<QString, bool>>& entries, bool asData = true)
{
    QJsonObject data;
    QJsonArray files;
    for (const auto& entry : entries) {
        const QJsonObject item{{QStringLiteral("id"), entry.first}, {QStringLiteral("check"), entry.second}};
        data.insert(entry.first, item);
        files.append(item);
    }
    QJsonObject reply{{QStringLiteral("ret"), 0}};
    if (asData) {
        reply.insert(QStringLiteral("data"), data);
    } else {
        reply.insert(QStringLiteral("data"), QJsonObject());
        reply.insert(QStringLiteral("files"), files);
    }
    return QJsonDocument(reply);
}

} // namespace

class TestUploadManager : public QObject
{
    Q_OBJECT

private:
    /// A job of @p count files of 100 bytes each, with its analysis file.
    Job* jobWithFiles(const QString& id, int count, int maxPackageType = 0)
    {
        writeJobFiles(id, count, maxPackageType);
        return newJob(id, id + QStringLiteral(".ma"));
    }
    void writeJobFiles(const QString& id, int count, int maxPackageType = 0)
    {
        QList<QPair<QString, QString>> files;
        for (int i = 0; i < count; ++i) {
            const QString src = m_src->filePath(QStringLiteral("%1/f%2.bin").arg(id).arg(i));
            writeBytes(src, 100);
            files << qMakePair(src, QStringLiteral("/%1/f%2.bin").arg(id).arg(i));
        }
        const QString ret = m_app->filePath(QStringLiteral("script/temp/%1/ret_%1.json").arg(id));
        writeBytes(ret, 10);
        writeAnalysisFile(id + QStringLiteral(".ma"), id, files, maxPackageType, ret);
    }
    /// The store's row of a job of one file, as a restart loads it.
    Job storedJob(const QString& id, int status)
    {
        writeJobFiles(id, 1);
        Job job;
        job.JobId = id;
        job.JobName = id + QStringLiteral(".ma");
        job.JobStatus = status;
        return job;
    }
    QString idOf(const QString& jobId, int index) const
    {
        const QString src = m_src->filePath(QStringLiteral("%1/f%2.bin").arg(jobId).arg(index));
        return UploadAnalysisFile::fileId(QStringLiteral("/%1/f%2.bin").arg(jobId).arg(index), src, jobId);
    }
    void upload(const QList<Job*>& jobs)
    {
        m_probe->post([m = m_manager.get(), jobs] { m->OnUpload(jobs); });
    }
    void answer(const QString& jobId, int batch, const QJsonDocument& doc)
    {
        m_probe->post([m = m_manager.get(), jobId, batch, doc] {
            m->OnAsyFileCheckResp(QVariantMap{{jobId, batch}}, doc);
        });
    }
    int lastSavedStatusOf(const QString& jobId) const
    {
        for (int i = m_probe->saved.size() - 1; i >= 0; --i) {
            if (m_probe->saved.at(i).JobId == jobId)
                return m_probe->saved.at(i).JobStatus;
        }
        return -1;
    }
    File fileEvent(const QString& jobId, int index) const
    {
        File file;
        file.JobId = jobId;
        file.FileId = idOf(jobId, index);
        return file;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<TestAppFolder>();
        m_src = std::make_unique<QTemporaryDir>();
        m_manager = std::make_unique<kiln_upload>(nullptr);
        m_manager->SetCheckDeadline(kLongMs);
        m_manager->SetStallInterval(kLongMs);
        m_probe = std::make_unique<ManagerProbe>(m_manager.get());
    }
    void cleanup()
    {
        m_probe.reset();
        m_manager.reset();
        m_src.reset();
        m_app.reset();
    }

    void analysisFilePathStaysBelowTheTempFolder_data()
    {
        QTest::addColumn<QString>("jobName");
        QTest::addColumn<QString>("jobId");
        QTest::addColumn<QString>("relative"); // empty: no path at all
        QTest::addRow("last dot ends the scene name") << "shot.final.ma"
                                                      << "42"
                                                      << "script/temp/shot.final/42.json";
        QTest::addRow("no dot") << "scene"
                                << "7"
                                << "script/temp/scene/7.json";
        QTest::addRow("climbing name") << "../../etc.ma"
                                       << "7"
                                       << "script/temp/.._.._etc/7.json";
        QTest::addRow("separator in name") << "a/b.ma"
                                           << "7"
                                           << "script/temp/a_b/7.json";
        QTest::addRow("climbing id") << "scene.ma"
                                     << "../7"
                                     << "";
        QTest::addRow("empty id") << "scene.ma"
                                  << ""
                                  << "";
    }
    void analysisFilePathStaysBelowTheTempFolder()
    {
        QFETCH(QString, jobName);
        QFETCH(QString, jobId);
        QFETCH(QString, relative);
        const QString path = UploadAnalysisFile::pathFor(jobName, jobId);
        QCOMPARE(path, relative.isEmpty() ? QString() : m_app->filePath(relative));
    }

    void analysisFileRecordsAndRepeatedFiles()
    {
        const QString a = m_src->filePath("a.bin");
        writeBytes(a, 123);
        const QString missing = m_src->filePath("missing.bin");
        const QString path = writeAnalysisFile("s.ma", "9", {{a, "/d/a.bin"}, {a, "/d/a.bin"}, {missing, "/d/m.bin"}});
        const UploadAnalysisFile::Content content = UploadAnalysisFile::read(path, "9");
        QVERIFY(content.ok);
        QCOMPARE(content.files.size(), 2);
        const File& first = content.files.first();
        QCOMPARE(first.FileSize, qint64(123));
        QCOMPARE(
            first.FileId,
            QString::fromLatin1(
                QCryptographicHash::hash(QString("/d/a.bin" + a + "9").toUtf8(), QCryptographicHash::Sha1).toHex()));
        QCOMPARE(first.FileExtra, -1);
        QVERIFY(first.FileTime.isValid());
        QCOMPARE(content.files.last().FileSize, qint64(0));

        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("{\"files\": [");
        broken.close();
        QVERIFY(UploadAnalysisFile::read(path, "9").error.startsWith("parse "));
        QVERIFY(UploadAnalysisFile::read(path + ".gone", "9").error.startsWith("open "));
    }

    void checkTimeIsTheServiceCountOfTheModificationTime()
    {
        const QString path = m_src->filePath("timed.bin");
        writeBytes(path, 10);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime modified(QDate(2024, 7, 1), QTime(12, 30, 15), Qt::UTC);
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        // Seconds from local midnight of 1970-01-01, less the local offset at the modification time.
        const QDateTime local = modified.toLocalTime();
        const qint64 expected =
            QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime).secsTo(local) - local.offsetFromUtc();
        QCOMPARE(UploadFileCheck::modificationSeconds(path), expected);
        QCOMPARE(UploadFileCheck::modificationSeconds(m_src->filePath("missing.bin")), qint64(0));
    }

    void lookerSeesEachFileAsOneLookDoes()
    {
        // Files of two folders in turn, across years and seasons, a folder, a missing file and a name without one.
        QVERIFY(QDir().mkpath(m_src->filePath("one")));
        QVERIFY(QDir().mkpath(m_src->filePath("two")));
        QStringList paths;
        const QList<QDateTime> times{QDateTime(QDate(1999, 1, 15), QTime(3, 0), Qt::UTC),
                                     QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC),
                                     QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC),
                                     QDateTime(QDate(2024, 10, 27), QTime(0, 59, 59), Qt::UTC),
                                     QDateTime(QDate(2024, 10, 27), QTime(1, 0), Qt::UTC),
                                     QDateTime(QDate(2038, 6, 1), QTime(0, 0), Qt::UTC)};
        for (int i = 0; i < times.size(); ++i) {
            const QString path = m_src->filePath(QStringLiteral("%1/t%2.bin").arg(i % 2 ? "two" : "one").arg(i));
            writeBytes(path, 10 + i);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(times.at(i), QFileDevice::FileModificationTime));
            paths << path;
        }
        paths << m_src->filePath("two") << m_src->filePath("one/missing.bin") << "relative-missing.bin"
              << m_src->filePath("one/t0.bin");
        UploadFileLooker looker;
        for (const QString& path : qAsConst(paths)) {
            const UploadFileCheck::LocalFile seen = looker.look(path);
            const UploadFileCheck::LocalFile once = UploadFileCheck::look(path);
            QCOMPARE(seen.size, once.size);
            QCOMPARE(seen.modified, once.modified);
            QCOMPARE(once.modified, UploadFileCheck::modificationSeconds(path));
        }
        QCOMPARE(looker.look(paths.first()).size, qint64(10));
        QCOMPARE(looker.look(m_src->filePath("two")).size, qint64(0));
    }

    void jobWithoutFilesFailsAndTheNextStarts()
    {
        // The first job has no analysis file at all; it must not hold up the second.
        m_manager->SetCheckDeadline(50);
        upload({newJob("empty", "empty.ma"), jobWithFiles("next", 2)});
        QTRY_COMPARE(m_probe->started.size(), 1);
        QCOMPARE(m_probe->started.first().JobId, QStringLiteral("next"));
        QCOMPARE(m_probe->statusOf("empty"), int(Failed));
        QVERIFY(m_probe->logged("re-get empty.ma files"));
        QVERIFY(m_probe->logged("no files"));
        // Unanswered check entries count as checked at the deadline; their files go up.
        QCOMPARE(m_probe->started.first().JobFileCopies.size(), 2);
        QVERIFY(m_probe->started.first().JobFiles.isEmpty());
        QVERIFY(m_probe->logged("check answers missing for 2 files"));
        QVERIFY(std::all_of(m_probe->levels.cbegin(), m_probe->levels.cend(), [](int l) { return l == 1; }));
    }

    void checkAnswersDecideWhatGoesUp_data()
    {
        QTest::addColumn<QList<int>>("answers"); // per file: 1 held, 0 to upload, -1 no entry
        QTest::addColumn<int>("form");           // 0 "data" object, 1 "files" array, 2 "ret" 1, 3 failed status
        QTest::addColumn<bool>("submitted");
        QTest::addColumn<int>("finishedBefore");
        QTest::addRow("all held: submitted without upload") << QList<int>{1, 1, 1} << 0 << true << 3;
        QTest::addRow("one to upload") << QList<int>{1, 0, 1} << 0 << false << 2;
        QTest::addRow("entries in files when data is empty") << QList<int>{1, 1, 1} << 1 << true << 3;
        QTest::addRow("refused check uploads everything") << QList<int>{1, 1, 1} << 2 << false << 0;
        QTest::addRow("check ended in failure") << QList<int>{1, 1, 1} << 3 << false << 0;
        QTest::addRow("short answer ends at the deadline") << QList<int>{1, -1, 1} << 0 << false << 2;
    }
    void checkAnswersDecideWhatGoesUp()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, form);
        QFETCH(bool, submitted);
        QFETCH(int, finishedBefore);
        if (answers.contains(-1))
            m_manager->SetCheckDeadline(100);
        upload({jobWithFiles("j", answers.size())});
        QTRY_COMPARE(m_probe->statusOf("j"), int(CheckingFiles));
        QList<QPair<QString, bool>> entries;
        for (int i = 0; i < answers.size(); ++i) {
            if (answers.at(i) >= 0)
                entries << qMakePair(idOf("j", i), answers.at(i) == 1);
        }
        QJsonDocument doc = checkAnswer(entries, form != 1);
        if (form == 2)
            doc = QJsonDocument(QJsonObject{{"ret", 1}});
        if (form == 3)
            doc = QJsonDocument(QJsonObject{{"id", "c1"}, {"status", 3}});
        answer("j", answers.size(), QJsonDocument(QJsonArray{})); // not an object: counts nothing
        answer("j", answers.size(), doc);
        if (submitted) {
            QTRY_COMPARE(m_probe->submitted, QStringList{"j"});
            QCOMPARE(m_probe->statusOf("j"), int(Finished));
            QVERIFY(m_probe->started.isEmpty());
            return;
        }
        QTRY_COMPARE(m_probe->started.size(), 1);
        const Job started = m_probe->started.first();
        const int finished = int(std::count_if(started.JobFileCopies.cbegin(), started.JobFileCopies.cend(),
                                               [](const File& f) { return f.FileStatus == Finished; }));
        QCOMPARE(finished, finishedBefore);
        QCOMPARE(started.JobFinishCount, finishedBefore);
        QVERIFY(m_probe->submitted.isEmpty());
        QVERIFY(m_probe->logged("OnFileCheckResp reply not json object"));
    }

    void repeatedFilesCountOnceSoTheJobCompletes()
    {
        const QString a = m_src->filePath("a.bin");
        const QString b = m_src->filePath("b.bin");
        writeBytes(a, 10);
        writeBytes(b, 10);
        writeAnalysisFile("dup.ma", "dup", {{a, "/a.bin"}, {b, "/b.bin"}, {a, "/a.bin"}});
        m_manager->SetCheckDeadline(50);
        upload({newJob("dup", "dup.ma")});
        QTRY_COMPARE(m_probe->started.size(), 1);
        QCOMPARE(m_probe->started.first().JobTotalCount, 2);
        QList<File> done;
        for (const File& file : m_probe->started.first().JobFileCopies)
            done << file;
        m_probe->post([m = m_manager.get(), done] { m->OnUploadFileFinish(done); });
        QTRY_COMPARE(m_probe->submitted, QStringList{"dup"});
    }

    void aFailedFileIsRetriedThreeTimesThenTheJobFails()
    {
        m_manager->SetCheckDeadline(50);
        upload({jobWithFiles("r", 2), jobWithFiles("after", 1)});
        QTRY_COMPARE(m_probe->started.size(), 1);
        m_probe->post([m = m_manager.get(), done = fileEvent("r", 1)] { m->OnUploadFileFinish({done}); });
        for (int attempt = 1; attempt <= 4; ++attempt) {
            File failed = fileEvent("r", 0);
            failed.FailReason = QStringLiteral("connection refused");
            m_probe->post([m = m_manager.get(), failed] { m->OnUploadFileFailed(failed); });
            if (attempt <= 3)
                QTRY_COMPARE(m_probe->retried.size(), attempt);
        }
        QTRY_COMPARE(m_probe->statusOf("r"), int(Failed));
        QCOMPARE(m_probe->retried.size(), 3);
        QCOMPARE(m_probe->retried.last().FileRetries, 3);
        QCOMPARE(m_probe->files.value(idOf("r", 0)).FileStatus, int(Failed));
        QCOMPARE(m_probe->files.value(idOf("r", 0)).FailReason, QStringLiteral("connection refused"));
        QVERIFY(m_probe->logged("[job:r] file " + m_src->filePath("r/f0.bin") + " failed, retry 3"));
        // The next job starts once the failed one is done with.
        QTRY_COMPARE(m_probe->started.size(), 2);
        QCOMPARE(m_probe->started.last().JobId, QStringLiteral("after"));
        QVERIFY(m_probe->submitted.isEmpty());
    }

    void speedEachTickAndTheStallRule()
    {
        m_manager->SetCheckDeadline(50);
        m_manager->SetSpeedInterval(100);
        upload({jobWithFiles("s", 2)});
        QTRY_COMPARE(m_probe->started.size(), 1);
        for (int i = 0; i < 2; ++i) {
            File progress = fileEvent("s", i);
            progress.FileSpeed = 1.5 + i;
            progress.FileProgress = 40;
            m_probe->post([m = m_manager.get(), progress] { m->OnUploadFileProgress(progress); });
        }
        QTRY_COMPARE(m_probe->jobs.value("s").JobSpeed, 4.0);
        QCOMPARE(m_probe->statusOf("s"), int(Running));
        QCOMPARE(m_probe->files.value(idOf("s", 0)).FileProgress, 40);
        // No report since the last tick when the stall check runs: the job waits for a retry.
        m_manager->SetStallInterval(300);
        QTRY_COMPARE(m_probe->statusOf("s"), int(WaitForRetry));
        QCOMPARE(m_probe->files.value(idOf("s", 0)).FileStatus, int(WaitForRetry));
        QCOMPARE(m_probe->jobs.value("s").JobSpeed, 0.0);
        m_manager->SetStallInterval(kLongMs);
        File again = fileEvent("s", 0);
        again.FileSpeed = 2;
        m_probe->post([m = m_manager.get(), again] { m->OnUploadFileProgress(again); });
        QTRY_COMPARE(m_probe->statusOf("s"), int(Running));
        QCOMPARE(m_probe->files.value(idOf("s", 0)).FileStatus, int(Running));
    }

    void stopRestartAndResubmit()
    {
        m_manager->SetCheckDeadline(50);
        upload({jobWithFiles("a", 2), jobWithFiles("b", 1)});
        QTRY_COMPARE(m_probe->started.size(), 1);
        Job seen = m_probe->started.first();
        m_probe->post([m = m_manager.get(), seen] { m->OnPreStopJob({seen}); });
        QTRY_COMPARE(m_probe->stops.size(), 1);
        const Job stopping = m_probe->stops.first().first();
        QCOMPARE(stopping.JobStatus, int(Running));
        QCOMPARE(stopping.JobFileCopies.size(), 2);
        QVERIFY(stopping.JobFiles.isEmpty());
        m_probe->post([m = m_manager.get()] { m->OnStopJobEnd("a"); });
        QTRY_COMPARE(m_probe->statusOf("a"), int(Paused));
        QCOMPARE(m_probe->files.value(idOf("a", 0)).FileStatus, int(Paused));
        QCOMPARE(lastSavedStatusOf("a"), int(Paused));
        // The stopped job frees the manager for the next.
        QTRY_COMPARE(m_probe->started.size(), 2);
        QCOMPARE(m_probe->started.last().JobId, QStringLiteral("b"));

        m_probe->post([m = m_manager.get(), f = fileEvent("a", 0)] { m->OnRestartJobEnd({f}); });
        QTRY_COMPARE(m_probe->statusOf("a"), int(Waiting));
        QTRY_COMPARE(m_probe->fileLists.size(), 1);
        QCOMPARE(m_probe->fileLists.first(), (QList<int>{2, 0, 0}));

        // A refused submit leaves the job finished but not submitted; resubmitting asks again.
        m_probe->post([m = m_manager.get(), f = fileEvent("b", 0)] { m->OnUploadFileFinish({f}); });
        QTRY_COMPARE(m_probe->submitted, QStringList{"b"});
        m_probe->post([m = m_manager.get()] { m->OnSubmitFinish("b", false); });
        QTRY_COMPARE(m_probe->statusOf("b"), int(FinishedNotSubmitted));
        Job refused;
        refused.JobId = QStringLiteral("b");
        m_probe->post([m = m_manager.get(), refused] { m->OnResubmitOption({refused}); });
        QTRY_COMPARE(m_probe->submitted, (QStringList{"b", "b"}));
        QCOMPARE(m_probe->statusOf("b"), int(Finished));
    }

    // Transfers built after a stop or a delete are stopped too: paused for a stopped job, cancelled for a removed
    // one; a running job keeps them and their ids name them later.
    void transfersBuiltLateFollowTheirJob()
    {
        m_manager->SetCheckDeadline(50);
        upload({jobWithFiles("a", 2), jobWithFiles("g", 1)});
        QTRY_COMPARE(m_probe->started.size(), 1);
        QList<File> pauses;
        QList<File> cancels;
        connect(m_manager.get(), &kiln_upload::SigPauseFiles, this, [&pauses](const QList<File>& f) { pauses += f; });
        connect(m_manager.get(), &kiln_upload::SigCancelFiles, this,
                [&cancels](const QList<File>& f) { cancels += f; });
        File first = fileEvent("a", 0);
        first.TransferId = 11;
        m_probe->post([m = m_manager.get(), first] { m->OnUploadFileCreate({first}); });
        const Job seen = m_probe->started.first();
        m_probe->post([m = m_manager.get(), seen] { m->OnPreStopJob({seen}); });
        QTRY_COMPARE(m_probe->stops.size(), 1);
        QCOMPARE(m_probe->stops.first().first().JobFileCopies.first().TransferId, qint64(11));
        File second = fileEvent("a", 1);
        second.TransferId = 12;
        File removed = fileEvent("gone", 0);
        removed.TransferId = 13;
        m_probe->post([m = m_manager.get(), second, removed] { m->OnUploadFileCreate({second, removed}); });
        QTRY_COMPARE(pauses.size(), 1);
        QTRY_COMPARE(cancels.size(), 1);
        QCOMPARE(pauses.first().TransferId, qint64(12));
        QCOMPARE(cancels.first().TransferId, qint64(13));
        // The file that ends while its job is stopped counts, but nothing is submitted.
        m_probe->post([m = m_manager.get(), first, second] { m->OnUploadFileFinish({first, second}); });
        m_probe->post([m = m_manager.get()] { m->OnStopJobEnd("a"); });
        QTRY_COMPARE(m_probe->statusOf("a"), int(Paused));
        QVERIFY(m_probe->submitted.isEmpty());
    }

    // A transfer of a running job is paused without the user asking (its storage paused it): the job is paused as
    // by a stop of the user's and stored so, every other open transfer of it is paused with it, once, and the next
    // job goes on. A late report of its transfers neither reopens nor submits it; only the user's start does.
    void aJobItsStoragePausedStaysPausedUntilTheUserStartsIt()
    {
        m_manager->SetCheckDeadline(50);
        upload({jobWithFiles("r", 3), jobWithFiles("n", 1)});
        QTRY_COMPARE(m_probe->started.size(), 1);
        QCOMPARE(m_probe->started.first().JobId, QStringLiteral("r"));
        QList<File> pauses;
        connect(m_manager.get(), &kiln_upload::SigPauseFiles, this, [&pauses](const QList<File>& f) { pauses += f; });
        m_probe->post([m = m_manager.get(), f = fileEvent("r", 0)] { m->OnUploadFileFinish({f}); });
        m_probe->post([m = m_manager.get()] { m->OnStopJobEnd("r"); });
        QTRY_COMPARE(m_probe->statusOf("r"), int(Paused));
        QTRY_COMPARE(pauses.size(), 2);
        QCOMPARE((QSet<QString>{pauses.at(0).FileId, pauses.at(1).FileId}),
                 (QSet<QString>{idOf("r", 1), idOf("r", 2)}));
        QCOMPARE(m_probe->files.value(idOf("r", 1)).FileStatus, int(Paused));
        QCOMPARE(m_probe->files.value(idOf("r", 0)).FileStatus, int(Finished));
        QCOMPARE(lastSavedStatusOf("r"), int(Paused));
        QTRY_COMPARE(m_probe->started.size(), 2);
        QCOMPARE(m_probe->started.last().JobId, QStringLiteral("n"));
        // The other transfers' pauses answer; one reports late and ends whole, the other is sent again on its way
        // to its pause.
        m_probe->post([m = m_manager.get()] { m->OnStopJobEnd("r"); });
        File late = fileEvent("r", 1);
        late.FileProgress = 40;
        m_probe->post([m = m_manager.get(), late] { m->OnUploadFileProgress(late); });
        m_probe->post([m = m_manager.get(), f = fileEvent("r", 1)] { m->OnUploadFileFinish({f}); });
        m_probe->post([m = m_manager.get(), f = fileEvent("r", 2)] { m->OnUploadFileRetrans(f); });
        // The next job's submit comes after all that on the manager's thread.
        m_probe->post([m = m_manager.get(), f = fileEvent("n", 0)] { m->OnUploadFileFinish({f}); });
        QTRY_COMPARE(m_probe->submitted, QStringList{"n"});
        QCOMPARE(m_probe->statusOf("r"), int(Paused));
        QCOMPARE(m_probe->files.value(idOf("r", 1)).FileStatus, int(Finished));
        QCOMPARE(m_probe->files.value(idOf("r", 2)).FileStatus, int(Paused));
        QCOMPARE(pauses.size(), 2);
        QCOMPARE(m_probe->started.size(), 2);
        QVERIFY(!m_probe->logged("StartNextJob r"));
        Job seen;
        seen.JobId = QStringLiteral("r");
        seen.JobStatus = Paused;
        m_probe->post([m = m_manager.get(), seen] { m->OnResumeJobs({seen}); });
        QTRY_COMPARE(m_probe->statusOf("r"), int(Waiting));
        QCOMPARE(lastSavedStatusOf("r"), int(Waiting));
    }

    // Rows per page come from the settings; a missing, unreadable or non-positive value keeps 20.
    void pageSizeComesFromTheSettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("shown");
        QTest::addRow("missing") << QString() << 20;
        QTest::addRow("seven") << "7" << 7;
        QTest::addRow("zero") << "0" << 20;
        QTest::addRow("negative") << "-3" << 20;
        QTest::addRow("not a number") << "many" << 20;
    }
    void pageSizeComesFromTheSettings()
    {
        QFETCH(QString, setting);
        QFETCH(int, shown);
        m_probe.reset();
        m_manager.reset();
        if (!setting.isNull())
            kiln_types::setValue("kiln.general/countperpage", setting, m_app->iniFile());
        m_manager = std::make_unique<kiln_upload>(nullptr);
        m_probe = std::make_unique<ManagerProbe>(m_manager.get());
        QList<Job*> jobs;
        for (int i = 0; i < 25; ++i)
            jobs << newJob(QStringLiteral("j%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("shot.ma"));
        upload(jobs);
        QTRY_COMPARE(m_probe->total, 25);
        m_probe->pages.clear();
        m_probe->post([m = m_manager.get()] { m->OnShowUploadJobsAccordingPage(1); });
        QTRY_VERIFY(!m_probe->pages.isEmpty());
        QCOMPARE(m_probe->pages.last().first, 1);
        QCOMPARE(m_probe->pages.last().second.size(), shown);
        QCOMPARE(m_probe->pages.last().second.first(), QStringLiteral("j00"));
    }

    void deleteAndPriorityChangeTheList()
    {
        QList<Job*> jobs;
        for (const char* id : {"j1", "j2", "j3", "j4"})
            jobs << jobWithFiles(id, 1);
        upload(jobs);
        QTRY_COMPARE(m_probe->statusOf("j1"), int(CheckingFiles));
        QTRY_COMPARE(m_probe->total, 4);
        // j4 moves to the head of the jobs waiting for their check: ahead of j2.
        Job waiting;
        waiting.JobId = QStringLiteral("j4");
        waiting.JobStatus = WaitForCheck;
        m_probe->post([m = m_manager.get(), waiting] { m->OnPriorityWaitForCheckJobs({waiting}); });
        QTRY_VERIFY(!m_probe->pages.isEmpty());
        QCOMPARE(m_probe->pages.last().second, (QStringList{"j1", "j4", "j2", "j3"}));
        m_probe->post([m = m_manager.get()] { m->OnSetJobPriorityEnd("j3"); });
        QTRY_COMPARE(m_probe->pages.last().second, (QStringList{"j3", "j1", "j4", "j2"}));

        // Deleting the current job hands its files to the store by value and starts the next in list order.
        m_probe->post([m = m_manager.get()] { m->OnDeleteJobEnd({"j1", "unknown"}); });
        QTRY_COMPARE(m_probe->deleted.size(), 1);
        QCOMPARE(m_probe->deleted.first().JobId, QStringLiteral("j1"));
        QCOMPARE(m_probe->deleted.first().JobFileCopies.size(), 1);
        QVERIFY(m_probe->rows.contains("j1:1"));
        QTRY_COMPARE(m_probe->total, 3);
        QTRY_COMPARE(m_probe->statusOf("j3"), int(CheckingFiles));
        QVERIFY(m_probe->logged("delete j1.ma [j1]"));
    }

    void submitRemovesTheJobAndHandsTheResultOver_data()
    {
        QTest::addColumn<int>("maxPackageType");
        QTest::addRow("checked upload hands over") << 0;
        QTest::addRow("package upload does not") << 1;
    }
    void submitRemovesTheJobAndHandsTheResultOver()
    {
        QFETCH(int, maxPackageType);
        kiln_localserver server;
        const QString channel = QStringLiteral("upload-test-%1").arg(QCoreApplication::applicationPid());
        QCOMPARE(server.initial(channel), 1);
        QList<QJsonDocument> messages;
        connect(&server, &kiln_localserver::sigGetMsgFromClient, this,
                [&messages](const QJsonDocument& doc) { messages << doc; });
        m_manager->SetHandOverChannel(channel);
        m_manager->SetCheckDeadline(50);
        upload({jobWithFiles("h", 1, maxPackageType)});
        QTRY_COMPARE(m_probe->started.size(), 1);
        // A package goes up without the server check.
        QCOMPARE(m_probe->started.first().JobStatus, maxPackageType == 1 ? int(Waiting) : int(Running));
        m_probe->post([m = m_manager.get(), f = fileEvent("h", 0)] { m->OnUploadFileFinish({f}); });
        QTRY_COMPARE(m_probe->submitted, QStringList{"h"});
        // The submitting side may forget its request once the acceptance is on the disk, not before; and never for
        // a job the manager does not hold (a window on its way out), whose stored row may come back.
        QStringList recorded;
        QMutex recordedMutex;
        connect(
            m_manager.get(), &kiln_upload::SigSubmitRecorded, this,
            [&recorded, &recordedMutex](const QString& id) {
                const bool marked = UploadSubmittedMarks(UploadSubmittedMarks::defaultPath()).contains(id);
                const QMutexLocker lock(&recordedMutex);
                recorded << id + (marked ? ": on the disk" : ": not on the disk");
            },
            Qt::DirectConnection);
        // A kill between the job's removal and the program's answer loses nothing: the hand-over is on the disk
        // before the job's row is given up.
        QStringList namedAtRemoval;
        connect(
            m_manager.get(), &kiln_upload::SigDelUploadJobDB, this,
            [&namedAtRemoval, &recordedMutex](const Job&) {
                const QStringList named = kiln_pending_handovers::files();
                const QMutexLocker lock(&recordedMutex);
                namedAtRemoval = named;
            },
            Qt::DirectConnection);
        m_probe->post([m = m_manager.get()] { m->OnSubmitFinish("unknown", true); });
        m_probe->post([m = m_manager.get()] { m->OnSubmitFinish("h", true); });
        QTRY_COMPARE(m_probe->deleted.size(), 1);
        {
            const QMutexLocker lock(&recordedMutex);
            QCOMPARE(namedAtRemoval,
                     maxPackageType == 0 ? QStringList{m_app->filePath("script/temp/h/ret_h.json")} : QStringList());
        }
        QTRY_COMPARE(([&] {
                         const QMutexLocker lock(&recordedMutex);
                         return recorded;
                     }()),
                     QStringList{"h: on the disk"});
        QCOMPARE(m_probe->refreshes, 1);
        QCOMPARE(m_probe->total, 0);
        if (maxPackageType == 1) {
            QTest::qWait(200);
            QVERIFY(messages.isEmpty());
            // Nothing of the job is needed any more: its files in the scene's folder go, and the folder with them.
            QVERIFY(!QFileInfo::exists(m_app->filePath("script/temp/h")));
            return;
        }
        // The background program still needs the result file, and the restart the analysis file.
        QVERIFY(QFileInfo::exists(m_app->filePath("script/temp/h/ret_h.json")));
        QVERIFY(QFileInfo::exists(UploadAnalysisFile::pathFor("h.ma", "h")));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().toJson(QJsonDocument::Compact),
                 QByteArray("{\"data\":{\"name\":\"ret_h.json\",\"src\":\"") + m_app->filePath("script/temp/h").toUtf8()
                     + "\"},\"type\":0}");
        // The background program takes it as an upload of that file.
        TarnTransTask task;
        QString refusal;
        QVERIFY2(kiln_singletransfer::uploadFromMessage(messages.first().object(), task, refusal), qPrintable(refusal));
        QCOMPARE(task.name, QStringLiteral("ret_h.json"));
    }

    void aHandOverToAnUnreachableProgramWaitsAndDoesNotHoldTheManager()
    {
        m_manager->SetHandOverChannel(QStringLiteral("upload-test-nobody-%1").arg(QCoreApplication::applicationPid()));
        m_manager->SetCheckDeadline(50);
        upload({jobWithFiles("d", 1), jobWithFiles("e", 1)});
        QTRY_COMPARE(m_probe->started.size(), 1);
        m_probe->post([m = m_manager.get(), f = fileEvent("d", 0)] { m->OnUploadFileFinish({f}); });
        QTRY_COMPARE(m_probe->submitted, QStringList{"d"});
        QElapsedTimer clock;
        clock.start();
        m_probe->post([m = m_manager.get()] { m->OnSubmitFinish("d", true); });
        QTRY_COMPARE(m_probe->started.size(), 2);
        QVERIFY(clock.elapsed() < 5000);
        QTRY_VERIFY(m_probe->logged("hand-over waits (1): the background transfer program is not reachable"));
        QVERIFY(!m_probe->logged("hand-over dropped"));
    }

    void aStartHandsOverWhatTheLastRunLeftWaiting_data()
    {
        QTest::addColumn<bool>("takenByTheProgram");
        QTest::addRow("never answered") << false;
        QTest::addRow("answered, in the program's resume file") << true;
    }
    // The last run was killed after it gave the hand-over and before the program answered it: the waiting file
    // still names it, and the next start hands it over, unless the program had taken it after all.
    void aStartHandsOverWhatTheLastRunLeftWaiting()
    {
        QFETCH(bool, takenByTheProgram);
        const QString folder = m_app->filePath(QStringLiteral("script/temp/w"));
        writeBytes(folder + QStringLiteral("/w.ret"), 100);
        const QJsonObject entry{{"name", "w.ret"}, {"src", folder}};
        QString error;
        QVERIFY2(kiln_pending_handovers::write(kiln_pending_handovers::waitingFile(), {entry}, &error),
                 qPrintable(error));
        if (takenByTheProgram)
            QVERIFY(kiln_pending_handovers::write(kiln_pending_handovers::resumeFile(),
                                                  {QJsonObject{{"dest", "/alice"}, {"name", "w.ret"}, {"src", folder}}},
                                                  &error));
        kiln_localserver server;
        const QString channel = QStringLiteral("upload-test-resume-%1").arg(QCoreApplication::applicationPid());
        QCOMPARE(server.initial(channel), 1);
        QueuedSpy messages(&server, &kiln_localserver::sigGetMsgFromClient);
        // The manager as a start makes it, on the test's channel.
        m_probe.reset();
        m_manager = std::make_unique<kiln_upload>(nullptr);
        m_probe = std::make_unique<ManagerProbe>(m_manager.get());
        m_manager->SetHandOverChannel(channel);
        if (takenByTheProgram) {
            QTRY_VERIFY(kiln_pending_handovers::read(kiln_pending_handovers::waitingFile()).isEmpty());
            QTest::qWait(200);
            QCOMPARE(messages.size(), 0);
            return;
        }
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).value(0).value<QJsonDocument>().object().value("data").toObject(), entry);
        // Still unanswered, it stays named.
        QCOMPARE(kiln_pending_handovers::read(kiln_pending_handovers::waitingFile()), QList<QJsonObject>{entry});
    }

    void aPackagedJobKeepsWhatAWaitingHandOverNames_data()
    {
        QTest::addColumn<bool>("takenByTheProgram");
        QTest::addRow("in the background program's resume file") << true;
        QTest::addRow("given to the unreachable program, not answered") << false;
    }
    // An earlier render of the scene handed its result over and that upload still waits; the render submitted now
    // goes up as a package: it removes its own analysis file and leaves the handed-over result and its folder.
    void aPackagedJobKeepsWhatAWaitingHandOverNames()
    {
        QFETCH(bool, takenByTheProgram);
        m_manager->SetHandOverChannel(QStringLiteral("upload-test-nobody-%1").arg(QCoreApplication::applicationPid()));
        m_manager->SetCheckDeadline(50);
        const QString folder = m_app->filePath(QStringLiteral("script/temp/h"));
        const QString result = folder + QStringLiteral("/ret_h.json");
        QList<Job*> jobs;
        if (takenByTheProgram) {
            const QJsonObject entry{{"dest", "/alice"}, {"name", "ret_h.json"}, {"src", folder}};
            QFile resume(m_app->filePath(QStringLiteral("ret.json")));
            QVERIFY(resume.open(QIODevice::WriteOnly));
            resume.write(QJsonDocument(QJsonObject{{"files", QJsonArray{entry}}}).toJson());
        } else {
            // Its earlier render, checked, hands the same result over to a program that never answers.
            writeBytes(m_src->filePath(QStringLiteral("g/f0.bin")), 100);
            writeAnalysisFile(QStringLiteral("g.ma"), QStringLiteral("g"),
                              {qMakePair(m_src->filePath(QStringLiteral("g/f0.bin")), QStringLiteral("/g/f0.bin"))}, 0,
                              result);
            jobs << newJob(QStringLiteral("g"), QStringLiteral("g.ma"));
        }
        jobs << jobWithFiles("h", 1, 1);
        upload(jobs);
        for (Job* job : qAsConst(jobs)) {
            const QString id = job->JobId;
            QTRY_VERIFY(m_probe->started.size() > 0 && m_probe->started.last().JobId == id);
            m_probe->post([m = m_manager.get(), f = fileEvent(id, 0)] { m->OnUploadFileFinish({f}); });
            QTRY_COMPARE(m_probe->submitted.size(), m_probe->deleted.size() + 1);
            m_probe->post([m = m_manager.get(), id] { m->OnSubmitFinish(id, true); });
            QTRY_VERIFY(!m_probe->deleted.isEmpty() && m_probe->deleted.last().JobId == id);
        }
        QVERIFY(!QFileInfo::exists(UploadAnalysisFile::pathFor("h.ma", "h")));
        QVERIFY(QFileInfo::exists(result));
        QVERIFY(QFileInfo::exists(folder));
    }

    void storedJobsComeBackAndLoadedFilesAreFreed()
    {
        KNUploadDataSave adapter(m_manager.get());
        const Job stored = storedJob("stored", Finished);
        const Job paused = storedJob("paused", Paused);
        File row;
        row.JobId = QStringLiteral("stored");
        row.FileId = QStringLiteral("x");
        QMetaObject::invokeMethod(&adapter, "OnLoadFileDBFinished", Q_ARG(QList<kiln_upload_types::File>, {row}));
        QMetaObject::invokeMethod(&adapter, "OnLoadJobDBFinished",
                                  Q_ARG(QList<kiln_upload_types::Job>, (QList<Job>{stored, paused})));
        QTRY_COMPARE(m_probe->total, 2);
        QTRY_COMPARE(m_probe->statusOf("stored"), int(CheckingFiles));
        QCOMPARE(m_probe->statusOf("paused"), int(Paused));
        QVERIFY(m_probe->logged("Onupload job from db file total jobs 2"));
    }

    // The service accepted the job, but the last run ended before its removal reached the store: it is not
    // submitted again, and its scene, still handed over, is told that its job is done.
    void acceptedStoredJobReleasesItsScene()
    {
        const QString marks = m_src->filePath(QStringLiteral("upload_submitted.json"));
        QVERIFY(UploadSubmittedMarks::writeIds(marks, {QStringLiteral("accepted")}));
        m_manager->SetSubmittedMarksFile(marks);
        KNUploadDataSave adapter(m_manager.get());
        const Job accepted = storedJob("accepted", Finished);
        const Job open = storedJob("open", Finished);
        QMetaObject::invokeMethod(&adapter, "OnLoadJobDBFinished",
                                  Q_ARG(QList<kiln_upload_types::Job>, (QList<Job>{accepted, open})));
        QTRY_COMPARE(m_probe->submittedBefore, QStringList{QStringLiteral("accepted")});
        QTRY_COMPARE(m_probe->total, 1);
        QCOMPARE(ManagerProbe::idsOf(m_probe->deleted), QStringList{QStringLiteral("accepted")});
        QVERIFY(!m_probe->submitted.contains(QStringLiteral("accepted")));
    }

    void anAcceptedStoredJobsResultIsNotGivenAgain_data()
    {
        QTest::addColumn<bool>("sentAlready");
        QTest::addRow("held by the program in its resume file") << false;
        QTest::addRow("sent by the program, the answer never heard") << true;
    }
    // The service accepted the job and the result went to the background program, but the last run ended before
    // the job's removal reached the store: the start finishes the job without giving the result a second time.
    void anAcceptedStoredJobsResultIsNotGivenAgain()
    {
        QFETCH(bool, sentAlready);
        const QString marks = m_src->filePath(QStringLiteral("upload_submitted.json"));
        QVERIFY(UploadSubmittedMarks::writeIds(marks, {QStringLiteral("accepted")}));
        m_manager->SetSubmittedMarksFile(marks);
        kiln_localserver program;
        const QString channel = QStringLiteral("upload-test-held-%1").arg(QCoreApplication::applicationPid());
        QCOMPARE(program.initial(channel), 1);
        QueuedSpy messages(&program, &kiln_localserver::sigGetMsgFromClient);
        m_manager->SetHandOverChannel(channel);
        const Job accepted = storedJob(QStringLiteral("accepted"), Finished);
        const QString folder = m_app->filePath(QStringLiteral("script/temp/accepted"));
        const QJsonObject entry{{"dest", "/alice"}, {"name", "ret_accepted.json"}, {"src", folder}};
        QString error;
        QVERIFY2(sentAlready ? kiln_pending_handovers::recordDone(entry, &error)
                             : kiln_pending_handovers::write(kiln_pending_handovers::resumeFile(), {entry}, &error),
                 qPrintable(error));
        KNUploadDataSave adapter(m_manager.get());
        QMetaObject::invokeMethod(&adapter, "OnLoadJobDBFinished",
                                  Q_ARG(QList<kiln_upload_types::Job>, (QList<Job>{accepted})));
        QTRY_COMPARE(m_probe->submittedBefore, QStringList{QStringLiteral("accepted")});
        QTRY_VERIFY(m_probe->logged("hand-over already with the background transfer program, not given again"));
        QCOMPARE(messages.size(), 0);
        QVERIFY(kiln_pending_handovers::read(kiln_pending_handovers::waitingFile()).isEmpty());
    }

    // A cut file of accepted submits may have lost any job's mark: the submitting side hears of it once.
    void aCutAcceptedMarkFileIsToldOnce()
    {
        const QString marks = m_src->filePath(QStringLiteral("upload_submitted.json"));
        QVERIFY(UploadSubmittedMarks::writeIds(marks, {QStringLiteral("accepted"), QStringLiteral("other")}));
        QFile file(marks);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() - 3));
        file.close();
        m_manager->SetSubmittedMarksFile(marks);
        QSignalSpy damaged(m_manager.get(), &kiln_upload::SigAcceptedMarksDamaged);
        KNUploadDataSave adapter(m_manager.get());
        for (int load = 0; load < 2; ++load)
            QMetaObject::invokeMethod(&adapter, "OnLoadJobDBFinished",
                                      Q_ARG(QList<kiln_upload_types::Job>, {storedJob("open", Finished)}));
        QTRY_COMPARE(m_probe->total, 1);
        QTRY_COMPARE(damaged.size(), 1);
        QCOMPARE(damaged.first().at(0).toString(), marks);
        const QString aside = damaged.first().at(1).toString();
        QVERIFY2(aside.startsWith(marks + QStringLiteral(".damaged-")), qPrintable(aside));
        QVERIFY(QFileInfo::exists(aside));
    }

private:
    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<QTemporaryDir> m_src;
    std::unique_ptr<kiln_upload> m_manager;
    std::unique_ptr<ManagerProbe> m_probe;
};

KILN_TEST_GUILESS_MAIN(TestUploadManager)
#include "TestUploadManager.moc"
