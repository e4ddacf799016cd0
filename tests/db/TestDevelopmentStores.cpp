// The development filler of the upload and analysis stores, and the configuration store that holds no table yet.
#include <QDir>
#include <QSignalSpy>

#include <memory>

#include "KNConfigDB.h"
#include "KNWebDB.h"
#include "StoreFixture.h"
#include "kiln_db.h"
#include "kiln_testmain.h"

using namespace kiln_general_types;

namespace {

template <typename T> T answer(QSignalSpy& spy)
{
    if (!QTest::qWaitFor([&] { return !spy.isEmpty(); }, kiln_test::kEventBoundMs))
        return T();
    return spy.takeFirst().at(0).value<T>();
}

template <typename T> QStringList ids(const QList<T>& items, QString T::*id)
{
    QStringList result;
    for (const T& item : items)
        result << item.*id;
    result.sort();
    return result;
}

} // namespace

class TestDevelopmentStores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.reset(new StoreFixture);
        QVERIFY(m_fixture->isValid());
        openFacade();
    }
    void cleanup()
    {
        m_db.reset();
        m_fixture.reset();
    }

    // The generated rows are written and load back as the records they were made from; a second run replaces them.
    void uploadRowsLoadBack()
    {
        m_db->GenTestData(DB_Space::TB_JOBS);
        m_db->GenTestData(DB_Space::TB_UPLOAD_FILES);
        reopen();
        QSignalSpy jobsSpy(m_db.get(), &kiln_db::SigLoadUploadJobDataEnd);
        m_db->SlotLoadUploadDataBegin();
        const auto jobs = answer<QList<kiln_upload_types::Job>>(jobsSpy);
        QCOMPARE(jobs.size(), 5);
        QCOMPARE(ids(jobs, &kiln_upload_types::Job::JobId).first(), QStringLiteral("devdata-job-0"));
        for (const kiln_upload_types::Job& job : jobs) {
            QVERIFY(job.JobName.endsWith(QStringLiteral(".max")));
            QCOMPARE(job.JobTotalCount, 3);
        }
        QSignalSpy filesSpy(m_db.get(), &kiln_db::SigLoadUploadFileDataEnd);
        Q_EMIT m_db->SigLoadUploadDataBegin(DB_Space::TB_UPLOAD_FILES);
        const auto files = answer<QList<kiln_upload_types::File>>(filesSpy);
        QCOMPARE(files.size(), 15);
        QStringList owners;
        for (const kiln_upload_types::File& file : files) {
            owners << file.JobId;
            QVERIFY(file.FileSrc.contains(file.JobId));
        }
        owners.removeDuplicates();
        owners.sort();
        QCOMPARE(owners, ids(jobs, &kiln_upload_types::Job::JobId));
    }

    void analysisRowsLoadBack()
    {
        m_db->GenTestData(DB_Space::TB_SCENE);
        reopen();
        QSignalSpy projectsSpy(m_db.get(), &kiln_db::SigLoadAnalysisProjectDataEnd);
        m_db->SlotLoadProjectDataBegin();
        const auto projects = answer<QList<Project>>(projectsSpy);
        QCOMPARE(ids(projects, &Project::ProjId),
                 QStringList({"devdata-project-0", "devdata-project-1", "devdata-project-2"}));
        QSignalSpy scenesSpy(m_db.get(), &kiln_db::SigLoadAnalysisSceneDataEnd);
        m_db->SlotLoadAnalysisDataBegin();
        const auto scenes = answer<QList<kiln_scene_types::Scene>>(scenesSpy);
        QCOMPARE(scenes.size(), 12);
        for (const kiln_scene_types::Scene& scene : scenes) {
            QVERIFY(ids(projects, &Project::ProjId).contains(scene.ProjId));
            QVERIFY(scene.SceneFile.path.endsWith(scene.SceneName));
        }
    }

    void otherTablesGetNothing()
    {
        QSignalSpy log(m_db.get(), &kiln_db::SigWriteLog);
        m_db->GenTestData(DB_Space::TB_WEB);
        m_db->FlushAll();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().at(2).toString(), QStringLiteral("no development data for table 8"));
        QCOMPARE(StoreFixture::count(m_db->webStore()->DatabasePath(), QStringLiteral("tb_web")), 0);
    }

    // A store with no table: its slots run on its thread, answer nothing and leave no file behind.
    void configStoreHoldsNothing()
    {
        const QStringList before = QDir(StoreFixture::dataDir()).entryList(QDir::Files);
        {
            KNConfigDB store;
            QVERIFY(store.thread() != QThread::currentThread());
            QSignalSpy loaded(&store, &KNConfigDB::SigLoadConfigDataEnd);
            QSignalSpy rows(&store, &KNDataBase::SigLoadDataEnd);
            for (const char* slot : {"SlotLoadConfigDataBegin", "SlotAddConfigData", "SlotDeleteConfigData"})
                QVERIFY(QMetaObject::invokeMethod(&store, slot, Qt::BlockingQueuedConnection));
            store.Flush();
            QVERIFY(loaded.isEmpty());
            QVERIFY(rows.isEmpty());
            QVERIFY(!store.IsReady());
            QVERIFY(store.Layout(DB_Space::TB_JOBS).isEmpty());
        }
        QCOMPARE(QDir(StoreFixture::dataDir()).entryList(QDir::Files), before);
    }

private:
    /// A new facade on the same files, so the loads below read what the last one wrote.
    void reopen()
    {
        m_db.reset();
        openFacade();
    }
    void openFacade()
    {
        m_db.reset(new kiln_db);
        AuthSet::LoginInfo login;
        login.UserName = QStringLiteral("dev");
        login.server.ServerId = QStringLiteral("1");
        m_db->SlotSetCurrentUser(login);
    }

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<kiln_db> m_db;
};

KILN_TEST_GUILESS_MAIN(TestDevelopmentStores)
#include "TestDevelopmentStores.moc"
