// The upload records, their status texts and sizes, and the persistence adapter between manager and store.

#include "KNUploadBase.h"
#include "KNUploadDataSave.h"

#include "kiln_testmain.h"

#include <QSignalSpy>

using namespace kiln_upload_types;

Q_DECLARE_METATYPE(kiln_upload_types::JobStatus)

namespace {

Job job(const QString& id, int status)
{
    Job j;
    j.JobId = id;
    j.JobName = id + QStringLiteral(".ma");
    j.JobStatus = status;
    return j;
}

File file(const QString& jobId, const QString& id)
{
    File f;
    f.JobId = jobId;
    f.FileId = id;
    f.FileSrc = QStringLiteral("/src/") + id;
    return f;
}

} // namespace

class TestUploadRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addRow("zero") << qint64(0) << "0.00 KB";
        QTest::addRow("one MiB stays in KB") << qint64(1048576) << "1024.00 KB";
        QTest::addRow("just above one MiB") << qint64(1048577) << "1.00 MB";
        QTest::addRow("one GiB stays in MB") << qint64(1073741824) << "1024.00 MB";
        QTest::addRow("just above one GiB") << qint64(1073741825) << "1.00 GB";
        QTest::addRow("five and a half GiB") << qint64(5905580032) << "5.50 GB";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(KNUploadBase::GetSizeText(bytes), text);
    }

    void statusTextAndColour_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addRow("waiting") << 0 << "waiting"
                                 << "grey";
        QTest::addRow("running") << 1 << "running"
                                 << "grey";
        QTest::addRow("wait for retry") << 2 << "wait for retry"
                                        << "grey";
        QTest::addRow("pause") << 3 << "pause"
                               << "yellow";
        QTest::addRow("stop requested") << 4 << ""
                                        << "grey";
        QTest::addRow("failed") << 5 << "failed"
                                << "red";
        QTest::addRow("finish") << 6 << "finish"
                                << "green";
        QTest::addRow("being deleted") << 7 << ""
                                       << "grey";
        QTest::addRow("submit refused") << 8 << "finish"
                                        << "green";
        QTest::addRow("wait for check") << 9 << "wait for check"
                                        << "grey";
        QTest::addRow("check files") << 10 << "check files"
                                     << "grey";
    }
    void statusTextAndColour()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        const QVariantMap colours{{"default", "grey"}, {"pause", "yellow"}, {"fail", "red"}, {"finish", "green"}};
        QCOMPARE(KNUploadBase::GetStatusText(JobStatus(status)), text);
        QCOMPARE(KNUploadBase::GetStatusColor(status, colours), colour);
        QCOMPARE(KNUploadBase::GetStatusColor(status, QVariantMap()), QString());
    }

    void detachedCopyCarriesNoPointers()
    {
        File a = file("j", "a");
        File b = file("j", "b");
        Job original = job("j", Running);
        original.JobFiles = {&a, &b};
        original.CheckedCount = 2;
        const Job bare = detachedCopy(original, false);
        QVERIFY(bare.JobFiles.isEmpty());
        QVERIFY(bare.JobFileCopies.isEmpty());
        QCOMPARE(bare.CheckedCount.loadRelaxed(), 2);
        const Job full = detachedCopy(original, true);
        QVERIFY(full.JobFiles.isEmpty());
        QCOMPARE(full.JobFileCopies, (QList<File>{a, b}));
        // Later changes of the owner's records do not reach the copy.
        a.FileStatus = Finished;
        QCOMPARE(full.JobFileCopies.first().FileStatus, int(Waiting));
    }

    void loadedJobsPausedAndRefusedFirstOthersChecked()
    {
        KNUploadDataSave adapter(nullptr);
        QSignalSpy loaded(&adapter, &KNUploadDataSave::SigLoadJobsDBFinish);
        const QList<Job> stored{job("done", Finished), job("paused", Paused), job("run", Running),
                                job("refused", FinishedNotSubmitted)};
        QMetaObject::invokeMethod(&adapter, "OnLoadJobDBFinished", Q_ARG(QList<kiln_upload_types::Job>, stored));
        QTRY_COMPARE(loaded.size(), 1);
        const QList<Job*> jobs = loaded.first().at(0).value<QList<Job*>>();
        QStringList order;
        QList<int> statuses;
        for (const Job* j : jobs) {
            order << j->JobId;
            statuses << j->JobStatus;
        }
        QCOMPARE(order, (QStringList{"refused", "paused", "done", "run"}));
        QCOMPARE(statuses, (QList<int>{FinishedNotSubmitted, Paused, WaitForCheck, WaitForCheck}));
        qDeleteAll(jobs);

        // An empty load says nothing.
        QMetaObject::invokeMethod(&adapter, "OnLoadJobDBFinished", Q_ARG(QList<kiln_upload_types::Job>, {}));
        QTest::qWait(50);
        QCOMPARE(loaded.size(), 1);
    }

    void loadedFilesBecomeATreeWithoutDuplicates()
    {
        KNUploadDataSave adapter(nullptr);
        QSignalSpy loaded(&adapter, &KNUploadDataSave::SigLoadFileDBFinish);
        File repeated = file("j1", "a");
        repeated.FileSrc = QStringLiteral("/second");
        const QList<File> rows{file("j1", "a"), repeated, file("j1", "b"), file("j2", "a")};
        QMetaObject::invokeMethod(&adapter, "OnLoadFileDBFinished", Q_ARG(QList<kiln_upload_types::File>, rows));
        QTRY_COMPARE(loaded.size(), 1);
        const FileTree tree = loaded.first().at(0).value<FileTree>();
        QCOMPARE(tree.keys(), (QStringList{"j1", "j2"}));
        QCOMPARE(tree.value("j1").keys(), (QStringList{"a", "b"}));
        QCOMPARE(tree.value("j1").value("a")->FileSrc, QStringLiteral("/src/a"));
        for (const auto& ofJob : tree)
            qDeleteAll(ofJob);
    }

    void saveAndDeleteGoToTheStoreByValue()
    {
        KNUploadDataSave adapter(nullptr);
        QSignalSpy savedJobs(&adapter, &KNUploadDataSave::SigSaveUploadJobData);
        QSignalSpy deletedJobs(&adapter, &KNUploadDataSave::SigDelUploadJobData);
        QSignalSpy deletedFiles(&adapter, &KNUploadDataSave::SigDelUploadFileData);
        Job withFiles = job("j", Paused);
        withFiles.JobFileCopies = {file("j", "a"), file("j", "b")};
        QMetaObject::invokeMethod(&adapter, "OnSaveUploadJobDB", Q_ARG(kiln_upload_types::Job, withFiles));
        QTRY_COMPARE(savedJobs.size(), 1);
        QCOMPARE(savedJobs.first().at(0).value<QList<Job>>().first().JobStatus, int(Paused));

        QMetaObject::invokeMethod(&adapter, "OnDelUploadJobDB", Q_ARG(kiln_upload_types::Job, withFiles));
        QTRY_COMPARE(deletedFiles.size(), 1);
        QCOMPARE(deletedJobs.first().at(0).value<QList<Job>>().first().JobId, QStringLiteral("j"));
        QCOMPARE(deletedFiles.first().at(0).value<QList<File>>().size(), 2);

        // A job without files still deletes its (empty) file rows.
        QMetaObject::invokeMethod(&adapter, "OnDelUploadJobDB", Q_ARG(kiln_upload_types::Job, job("empty", Failed)));
        QTRY_COMPARE(deletedFiles.size(), 2);
        QVERIFY(deletedFiles.last().at(0).value<QList<File>>().isEmpty());
    }
};

KILN_TEST_GUILESS_MAIN(TestUploadRecords)
#include "TestUploadRecords.moc"
