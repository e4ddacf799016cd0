#include <QtTest>

#include "EngineFixture.h"
#include "kiln_testmain.h"

class TestHttpChecker final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void extractionsInBatchesOfForty();
    void archiveFollowedToItsEnd();
    void fileCheckEndsOnSuccessAndFailure_data();
    void fileCheckEndsOnSuccessAndFailure();
    void refusedStartEndsAtOnce();

private:
    std::unique_ptr<EngineFixture> f;
    QList<kiln_file_stat> m_extracted;
    QList<kiln_file_stat> m_archived;
    QList<QPair<QVariant, QJsonObject>> m_checked;
};

void TestHttpChecker::init()
{
    f = std::make_unique<EngineFixture>();
    // Long enough for a status reply to come back before the next poll: an id polled again after its end would
    // be reported again, as the service reports it again.
    f->m_engine->setCheckerInterval(400);
    m_extracted.clear();
    m_archived.clear();
    m_checked.clear();
    kiln_http* e = f->m_engine.get();
    connect(e, &kiln_http::sigFileAsyncExtractDoneRep, this, [this](QList<kiln_file_stat> r) { m_extracted += r; });
    connect(e, &kiln_http::sigFileAsyncArchiveDoneRep, this, [this](QList<kiln_file_stat> r) { m_archived += r; });
    connect(e, &kiln_http::sigFileAsyncCheckDoneRep, this, [this](QVariant u, QJsonDocument d) {
        m_checked.append({u, d.object()});
    });
    QVERIFY(f->login());
}

void TestHttpChecker::cleanup()
{
    f.reset();
}

void TestHttpChecker::extractionsInBatchesOfForty()
{
    f->m_farm.setAsyncOutcome(1, 2);
    f->watch("started", &kiln_http::sigFileAsyncExtractRep);
    for (int i = 0; i < 41; ++i) {
        kiln_httpparam p;
        p.asyncExtractFile("/up/a.7z", "/up/a", "a.7z", QVariantMap{{"n", i}});
        f->file(p);
    }
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("started").size(), 41, kiln_test::kEventBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_extracted.size(), 41, kiln_test::kEventBoundMs);
    const auto polls = f->m_farm.http().requests("/api/web/v1/file/async_extract_list");
    QVERIFY(polls.size() >= 2);
    int largest = 0;
    bool sawOne = false;
    for (const auto& poll : polls) {
        int ids = 0;
        for (const auto& pair : poll.params)
            ids += pair.first.startsWith("id[") ? 1 : 0;
        largest = qMax(largest, ids);
        sawOne = sawOne || ids == 1;
        QCOMPARE(poll.method, QString("GET"));
    }
    QCOMPARE(largest, 40);
    QVERIFY(sawOne);
    QSet<int> seen;
    for (const kiln_file_stat& stat : m_extracted) {
        QVERIFY(stat.success);
        QCOMPARE(stat.path, QString("/up/a"));
        const QVariantMap data = stat.userData.toMap();
        QCOMPARE(data.value("layer").toString(), QString("layer1"));
        seen.insert(data.value("n").toInt());
    }
    QCOMPARE(seen.size(), 41);
    // Once nothing is pending the poll stops.
    const int count = f->m_farm.http().requestCount("/api/web/v1/file/async_extract_list");
    QTest::qWait(900);
    QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/file/async_extract_list"), count);
}

void TestHttpChecker::archiveFollowedToItsEnd()
{
    f->m_farm.setAsyncOutcome(2, 3);
    kiln_httpparam p;
    p.asyncArchiveFile("J7", QVariantMap{{"J7", QVariantMap{{"name", "job seven"}}}});
    f->file(p);
    QTRY_COMPARE_WITH_TIMEOUT(m_archived.size(), 1, kiln_test::kEventBoundMs);
    QVERIFY(!m_archived.first().success);
    QCOMPARE(m_archived.first().path, QString("/archive/J7.zip"));
    QCOMPARE(m_archived.first().userData.toMap().value("name").toString(), QString("job seven"));
    QVERIFY(f->m_farm.http().requestCount("/api/web/v1/file/async_archive_list") >= 3);
}

void TestHttpChecker::fileCheckEndsOnSuccessAndFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::addRow("success") << 2;
    QTest::addRow("failure") << 3;
}

void TestHttpChecker::fileCheckEndsOnSuccessAndFailure()
{
    QFETCH(int, status);
    f->m_farm.setAsyncOutcome(1, status);
    kiln_httpparam p;
    p.asyncCheckFiles({{"/a", "1", "2", "f1"}}, QVariantMap{{"job", "U1"}});
    f->file(p);
    QTRY_COMPARE_WITH_TIMEOUT(m_checked.size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(m_checked.first().first.toMap().value("job").toString(), QString("U1"));
    QCOMPARE(m_checked.first().second.value("status").toInt(), status);
    const int count = f->m_farm.http().requestCount("/api/web/v1/file/async_check_list");
    QTest::qWait(900);
    QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/file/async_check_list"), count);
    QCOMPARE(m_checked.size(), 1);
}

void TestHttpChecker::refusedStartEndsAtOnce()
{
    f->m_farm.http().setFault("/api/web/v1/file/async_extract", localfarm::HttpServer::Fault::Http500);
    f->m_farm.http().setFault("/api/web/v1/file/async_archive_job_output", localfarm::HttpServer::Fault::NonJson);
    f->m_farm.http().setFault("/api/web/v1/file/async_check", localfarm::HttpServer::Fault::CloseWithoutReply);
    kiln_httpparam extract, archive, check;
    extract.asyncExtractFile("/p", "/d", "f", QVariant("x"));
    archive.asyncArchiveFile("J", QVariantMap{{"J", 1}, {"K", 2}});
    check.asyncCheckFiles({}, QVariantMap{{"c", 1}});
    f->file(extract);
    f->file(archive);
    f->file(check);
    QTRY_COMPARE_WITH_TIMEOUT(m_extracted.size(), 1, kiln_test::kEventBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_archived.size(), 2, kiln_test::kEventBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_checked.size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(m_extracted.first().userData.toString(), QString("x"));
    QVERIFY(!m_extracted.first().success);
    QVERIFY(m_checked.first().second.value("ret").toInt() != 0);
}

KILN_TEST_GUILESS_MAIN(TestHttpChecker)
#include "TestHttpChecker.moc"
