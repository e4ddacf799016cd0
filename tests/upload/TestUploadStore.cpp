// Upload jobs kept in the local upload store through the persistence adapter, across a restart of manager and store.

#include "KNUploadDataSave.h"
#include "StoreFixture.h"
#include "UploadManagerProbe.h"
#include "KNUploadDB.h"
#include "UploadSubmittedMarks.h"
#include "kiln_db.h"

#include "kiln_testmain.h"

#include <QTemporaryDir>

using namespace kiln_upload_types;
using namespace upload_test;

namespace {

kiln_general_types::AuthSet::LoginInfo login()
{
    kiln_general_types::AuthSet::LoginInfo info;
    info.UserName = QStringLiteral("u1");
    info.server.ServerId = QStringLiteral("7");
    return info;
}

/// Manager, adapter and store joined as the main window's database bridge joins them.
struct Session
{
    Session()
    {
        db->SlotSetCurrentUser(login());
        manager->SetCheckDeadline(50);
        QObject::connect(adapter.get(), &KNUploadDataSave::SigSaveUploadJobData, db.get(),
                         &kiln_db::SlotAddUploadJobData);
        QObject::connect(adapter.get(), &KNUploadDataSave::SigSaveUploadFileData, db.get(),
                         &kiln_db::SlotAddUploadFileData);
        QObject::connect(adapter.get(), &KNUploadDataSave::SigDelUploadJobData, db.get(),
                         &kiln_db::SlotDelUploadJobData);
        QObject::connect(adapter.get(), &KNUploadDataSave::SigDelUploadFileData, db.get(),
                         &kiln_db::SlotDelUploadFileData);
        QObject::connect(db.get(), &kiln_db::SigLoadUploadJobDataEnd, adapter.get(),
                         &KNUploadDataSave::OnLoadJobDBFinished);
        QObject::connect(db.get(), &kiln_db::SigLoadUploadFileDataEnd, adapter.get(),
                         &KNUploadDataSave::OnLoadFileDBFinished);
    }
    ~Session()
    {
        // The store goes last, so that everything the adapter passed on is written.
        probe.reset();
        adapter.reset();
        manager.reset();
        db.reset();
    }

    std::unique_ptr<kiln_db> db = std::make_unique<kiln_db>();
    std::unique_ptr<kiln_upload> manager = std::make_unique<kiln_upload>(nullptr);
    std::unique_ptr<KNUploadDataSave> adapter = std::make_unique<KNUploadDataSave>(manager.get());
    std::unique_ptr<ManagerProbe> probe = std::make_unique<ManagerProbe>(manager.get());
};

/// Takes in the job of @p id, uploads its files and answers its submit with @p accepted.
void uploadAndAnswerTheSubmit(Session& session, const QString& id, bool accepted)
{
    session.probe->post([m = session.manager.get(), id] { m->OnUpload({newJob(id, id + ".ma")}); });
    QTRY_COMPARE(session.probe->started.size(), 1);
    session.probe->post([m = session.manager.get(), files = session.probe->started.first().JobFileCopies] {
        m->OnUploadFileFinish(files);
    });
    QTRY_COMPARE(session.probe->submitted, QStringList{id});
    session.probe->post([m = session.manager.get(), id, accepted] { m->OnSubmitFinish(id, accepted); });
}

} // namespace

class TestUploadStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jobsSurviveARestart()
    {
        StoreFixture fixture;
        QVERIFY(fixture.isValid());
        QTemporaryDir sources;
        for (const QString& id : {QStringLiteral("keep"), QStringLiteral("stop"), QStringLiteral("gone")}) {
            const QString src = sources.filePath(id + ".bin");
            writeBytes(src, 100);
            writeAnalysisFile(id + ".ma", id, {{src, "/" + id + ".bin"}});
        }
        QString store;
        {
            Session first;
            store = first.db->uploadStore()->DatabasePath();
            first.probe->post([m = first.manager.get()] {
                m->OnUpload({newJob("stop", "stop.ma"), newJob("keep", "keep.ma"), newJob("gone", "gone.ma")});
            });
            QTRY_COMPARE(first.probe->started.size(), 1);
            const Job running = first.probe->started.first();
            QCOMPARE(running.JobId, QStringLiteral("stop"));
            first.probe->post([m = first.manager.get(), running] {
                m->OnPreStopJob({running});
                m->OnStopJobEnd(running.JobId);
                m->OnDeleteJobEnd({QStringLiteral("gone")});
            });
            QTRY_COMPARE(first.probe->deleted.size(), 1);
            QTRY_COMPARE(first.probe->statusOf("stop"), int(Paused));
            QTRY_COMPARE(first.probe->started.size(), 2);
        }
        QCOMPARE(StoreFixture::query(store, "select JobId, JobStatus from tb_jobs order by JobId"),
                 (QStringList{"keep|9", "stop|3"}));

        Session second;
        QMetaObject::invokeMethod(second.db.get(), "SlotLoadUploadDataBegin", Qt::QueuedConnection);
        QTRY_COMPARE(second.probe->total, 2);
        // The paused job stays paused; the other is checked again from its analysis file.
        QCOMPARE(second.probe->statusOf("stop"), int(Paused));
        QTRY_COMPARE(second.probe->started.size(), 1);
        QCOMPARE(second.probe->started.first().JobId, QStringLiteral("keep"));
        QCOMPARE(second.probe->started.first().JobTotalCount, 1);
        QVERIFY(second.probe->logged("Onupload job from db file total jobs 2"));
    }

    void anAcceptedSubmitIsNotSentAgainAfterARestart_data()
    {
        QTest::addColumn<QString>("renderKey");
        QTest::addColumn<bool>("olderMark"); ///< the mark as clients before render keys wrote it
        QTest::addRow("marked with its render") << "k1" << false;
        QTest::addRow("analysis file without a key") << "" << false;
        QTest::addRow("mark of an older client") << "k1" << true;
    }

    void anAcceptedSubmitIsNotSentAgainAfterARestart()
    {
        QFETCH(QString, renderKey);
        QFETCH(bool, olderMark);
        StoreFixture fixture;
        QVERIFY(fixture.isValid());
        QTemporaryDir sources;
        const QString src = sources.filePath(QStringLiteral("once.bin"));
        writeBytes(src, 100);
        const QString retFile = sources.filePath(QStringLiteral("once.ret"));
        writeAnalysisFile(QStringLiteral("once.ma"), QStringLiteral("once"), {{src, QStringLiteral("/once.bin")}}, 0,
                          retFile, renderKey);
        QString store;
        {
            Session first;
            store = first.db->uploadStore()->DatabasePath();
            first.probe->post([m = first.manager.get()] { m->OnUpload({newJob("once", "once.ma")}); });
            QTRY_COMPARE(first.probe->started.size(), 1);
            QTRY_COMPARE(StoreFixture::query(store, "select JobId from tb_jobs"), QStringList{"once"});
            // The process dies with the accepted job's removal still queued: the store never gets it.
            QVERIFY(QObject::disconnect(first.adapter.get(), &KNUploadDataSave::SigDelUploadJobData, first.db.get(),
                                        &kiln_db::SlotDelUploadJobData));
            first.probe->post([m = first.manager.get(), files = first.probe->started.first().JobFileCopies] {
                m->OnUploadFileFinish(files);
            });
            QTRY_COMPARE(first.probe->submitted, QStringList{"once"});
            first.probe->post([m = first.manager.get()] { m->OnSubmitFinish(QStringLiteral("once"), true); });
            QTRY_COMPARE(first.probe->deleted.size(), 1);
        }
        QCOMPARE(StoreFixture::query(store, "select JobId from tb_jobs"), QStringList{"once"});
        if (olderMark)
            QVERIFY(UploadSubmittedMarks::writeIds(UploadSubmittedMarks::defaultPath(), {QStringLiteral("once")}));

        Session second;
        QMetaObject::invokeMethod(second.db.get(), "SlotLoadUploadDataBegin", Qt::QueuedConnection);
        QTRY_COMPARE(second.probe->deleted.size(), 1);
        QCOMPARE(second.probe->deleted.first().JobId, QStringLiteral("once"));
        QTRY_VERIFY(StoreFixture::query(store, "select JobId from tb_jobs").isEmpty());
        QCOMPARE(second.probe->total, 0);
        QVERIFY(second.probe->submitted.isEmpty());
        QVERIFY(second.probe->started.isEmpty());
        // The finished job's analysis result still goes to the background program, named by its analysis file.
        QTRY_COMPARE(second.probe->handedOver.size(), 1);
        QCOMPARE(second.probe->handedOver.first().value("name").toString(), QStringLiteral("once.ret"));
    }

    // The service refused the submit: the store keeps the job as refused, so a restart shows it so, neither checks
    // nor submits it again by itself, and the user can still submit it again from its row.
    void aRefusedSubmitStaysRefusedAfterARestart()
    {
        StoreFixture fixture;
        QVERIFY(fixture.isValid());
        QTemporaryDir sources;
        for (const QString& id : {QStringLiteral("refused"), QStringLiteral("later")}) {
            const QString src = sources.filePath(id + ".bin");
            writeBytes(src, 100);
            writeAnalysisFile(id + ".ma", id, {{src, "/" + id + ".bin"}}, 1, QString(), "k1");
        }
        QString store;
        {
            Session first;
            store = first.db->uploadStore()->DatabasePath();
            uploadAndAnswerTheSubmit(first, QStringLiteral("refused"), false);
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE(first.probe->statusOf("refused"), int(FinishedNotSubmitted));
            QTRY_COMPARE(StoreFixture::query(store, "select JobId, JobStatus from tb_jobs"), QStringList{"refused|8"});
        }

        Session second;
        QMetaObject::invokeMethod(second.db.get(), "SlotLoadUploadDataBegin", Qt::QueuedConnection);
        QTRY_COMPARE(second.probe->total, 1);
        QCOMPARE(second.probe->statusOf("refused"), int(FinishedNotSubmitted));
        // A job added after the load is the first to start: the refused one, ahead of it, is not checked again.
        second.probe->post([m = second.manager.get()] { m->OnUpload({newJob("later", "later.ma")}); });
        QTRY_COMPARE(second.probe->started.size(), 1);
        QCOMPARE(second.probe->started.first().JobId, QStringLiteral("later"));
        QVERIFY(second.probe->submitted.isEmpty());
        QCOMPARE(second.probe->statusOf("refused"), int(FinishedNotSubmitted));

        Job refused;
        refused.JobId = QStringLiteral("refused");
        second.probe->post([m = second.manager.get(), refused] { m->OnResubmitOption({refused}); });
        QTRY_COMPARE(second.probe->submitted, QStringList{"refused"});
    }

    // An unchanged scene has the same id each time it is rendered: a render accepted earlier in the same run
    // leaves its mark, and the next render of it, stopped by a kill before its submit, is still submitted.
    void aSceneRenderedAgainIsSubmittedAfterARestart()
    {
        StoreFixture fixture;
        QVERIFY(fixture.isValid());
        QTemporaryDir sources;
        const QString src = sources.filePath(QStringLiteral("again.bin"));
        writeBytes(src, 100);
        const QList<QPair<QString, QString>> files{{src, QStringLiteral("/again.bin")}};
        writeAnalysisFile(QStringLiteral("again.ma"), QStringLiteral("again"), files, 1, QString(), "k1");
        QString store;
        {
            Session first;
            store = first.db->uploadStore()->DatabasePath();
            uploadAndAnswerTheSubmit(first, QStringLiteral("again"), true);
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE(first.probe->deleted.size(), 1);
            QTRY_VERIFY(StoreFixture::query(store, "select JobId from tb_jobs").isEmpty());

            // Rendered again: analysed anew, committed, and the process dies during its upload.
            writeAnalysisFile(QStringLiteral("again.ma"), QStringLiteral("again"), files, 1, QString(), "k2");
            first.probe->post([m = first.manager.get()] { m->OnUpload({newJob("again", "again.ma")}); });
            QTRY_COMPARE(first.probe->started.size(), 2);
            QTRY_COMPARE(StoreFixture::query(store, "select JobId from tb_jobs"), QStringList{"again"});
        }

        Session second;
        QMetaObject::invokeMethod(second.db.get(), "SlotLoadUploadDataBegin", Qt::QueuedConnection);
        QTRY_COMPARE(second.probe->started.size(), 1);
        QCOMPARE(second.probe->started.first().JobId, QStringLiteral("again"));
        QVERIFY(second.probe->deleted.isEmpty());
        second.probe->post([m = second.manager.get(), files = second.probe->started.first().JobFileCopies] {
            m->OnUploadFileFinish(files);
        });
        QTRY_COMPARE(second.probe->submitted, QStringList{"again"});
    }
};

KILN_TEST_GUILESS_MAIN(TestUploadStore)
#include "TestUploadStore.moc"
