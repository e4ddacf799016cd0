// The plug-in file update against the stand-in service through the real engine.

#include "EngineFixture.h"
#include "PluginFileRoutes.h"
#include "UpdateRoutes.h"
#include "kiln_pluginoptions.h"

#include "PluginTreeFixture.h"
#include "kiln_testmain.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kGup = QStringLiteral("/plugins/3dsmax/3ds Max 2014/en/Orvo_Rendering_2014.gup");
const QString kMse = QStringLiteral("/script/max/MaxRenderGlobalsParser.mse");
const QString kIni = QStringLiteral("/plugins/3dsmax/plugcfg/kiln_plugin.ini");

} // namespace

class TestPluginUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_fixture = std::make_unique<EngineFixture>();
        // The engine sends the list request only within a session.
        QVERIFY(m_fixture->login());
        m_options = std::make_unique<kiln_pluginoptions>(m_fixture->m_engine.get(), nullptr);
        m_questions.clear();
        m_statuses.clear();
        m_installs = 0;
        m_options->setMessagePresenter([this](const QString& text, bool, bool) {
            m_questions << text;
            return true;
        });
        connect(m_options.get(), &kiln_pluginoptions::sigUpdateStatus, this,
                [this](QString status) { m_statuses << status; });
        connect(m_options.get(), &kiln_pluginoptions::sigDownloadPluginScriptFinish, this, [this] { ++m_installs; });
        writeFile(client(kGup), "old gup");
        writeFile(client(kMse), "same mse");
    }
    void cleanup()
    {
        m_options.reset();
        m_fixture.reset();
    }

    void downloadsWhatDiffersAndInstallsIt()
    {
        localfarm::PluginFileRoutes& files = m_fixture->m_farm.pluginFiles();
        files.addFile(kGup, "Orvo_Rendering_2014.gup", "new gup");
        files.addFile(kMse, "MaxRenderGlobalsParser.mse", "same mse");
        files.addFile(kIni, "kiln_plugin.ini", "[General]\nip=127.0.0.1\n");
        // Another page's download during the run is not counted as the installer's.
        const QString other = m_fixture->m_farm.updates().servePackage("other.bin", "other");
        kiln_httpparam foreign;
        foreign.downloadFile(other, m_fixture->m_app.filePath("downloads"), QStringLiteral("someone else"));
        QDir().mkpath(m_fixture->m_app.filePath("downloads"));

        m_options->onUpdateAllPluginsScripts();
        QVERIFY(m_options->updateInProgress());
        m_fixture->m_engine->downloadRequest(foreign);
        QTRY_COMPARE_WITH_TIMEOUT(m_installs, 1, kiln_test::kEventBoundMs);
        QCOMPARE(m_questions, (QStringList{"New plugins detected, please make sure to close 3ds Max applications!",
                                           "Download plugins finish! Install now?"}));
        QCOMPARE(readFile(client(kGup)), QByteArray("new gup"));
        QCOMPARE(readFile(client(kIni)), QByteArray("[General]\nip=127.0.0.1\n"));
        QCOMPARE(readFile(client(kMse)), QByteArray("same mse"));
        QVERIFY(!m_options->updateInProgress());
        QCOMPARE(m_statuses.last(), QString());
        QTRY_VERIFY(QFileInfo::exists(m_fixture->m_app.filePath("downloads/other.bin")));
    }

    void unverifiedFilesAreNeverInstalled_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addRow("wrong MD5") << "md5";
        QTest::addRow("failed download") << "missing";
    }
    void unverifiedFilesAreNeverInstalled()
    {
        QFETCH(QString, fault);
        localfarm::PluginFileRoutes& files = m_fixture->m_farm.pluginFiles();
        files.addFile(kGup, "Orvo_Rendering_2014.gup", "tampered gup");
        files.addFile(kIni, "kiln_plugin.ini", "good ini");
        QJsonArray entries = files.entries();
        QJsonObject first = entries.at(0).toObject();
        if (fault == "md5")
            first["md5"] = QString::fromLatin1(QCryptographicHash::hash("new gup", QCryptographicHash::Md5).toHex());
        else
            first["url"] = m_fixture->m_farm.baseUrl() + "/update/plugins/gone/Orvo_Rendering_2014.gup";
        entries[0] = first;
        files.setEntries(entries);

        m_options->onUpdateAllPluginsScripts();
        QTRY_COMPARE_WITH_TIMEOUT(m_questions.size(), 2, kiln_test::kEventBoundMs);
        QCOMPARE(m_questions.last(), QStringLiteral("Download finish!\n%1 download failed! please try a later!")
                                         .arg(QFileInfo(client(kGup)).path()));
        // The old file stays whole; the good one of the run is in place.
        QCOMPARE(readFile(client(kGup)), QByteArray("old gup"));
        QCOMPARE(readFile(client(kIni)), QByteArray("good ini"));
        QCOMPARE(QDir(QFileInfo(client(kGup)).path()).entryList(QDir::Files), QStringList{"Orvo_Rendering_2014.gup"});
        QVERIFY(!m_options->updateInProgress());
    }

    void hostileEntriesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("urlName");
        QTest::addRow("climbs out") << "/../escape.gup"
                                    << "escape.gup";
        QTest::addRow("climbs out inside") << "/plugins/../../escape.gup"
                                           << "escape.gup";
        QTest::addRow("no leading slash") << "plugins/escape.gup"
                                          << "escape.gup";
        QTest::addRow("backslash") << "/plugins\\escape.gup"
                                   << "escape.gup";
        QTest::addRow("drive") << "/c:/escape.gup"
                               << "escape.gup";
        QTest::addRow("empty") << ""
                               << "escape.gup";
        QTest::addRow("name differs from the address") << "/plugins/a.gup"
                                                       << "b.gup";
    }
    void hostileEntriesAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, urlName);
        localfarm::PluginFileRoutes& files = m_fixture->m_farm.pluginFiles();
        const QString url = files.addFile(path, urlName, "payload");
        Q_UNUSED(url)
        m_options->onUpdateAllPluginsScripts();
        QTRY_COMPARE_WITH_TIMEOUT(m_questions.size(), 1, kiln_test::kEventBoundMs);
        QCOMPARE(m_questions.first(), QString("The plugins are already the latest! Re-install that?"));
        QTRY_VERIFY(!m_options->updateInProgress());
        QVERIFY(!QFileInfo::exists(m_fixture->m_app.filePath("../escape.gup")));
        QVERIFY(!QFileInfo::exists(client("/plugins/a.gup")));
        QVERIFY(!QFileInfo::exists(client("/plugins/b.gup")));
    }

    void oneRunAtATime()
    {
        m_fixture->m_farm.pluginFiles().setRet(201);
        m_options->onUpdateAllPluginsScripts();
        m_options->onUpdateAllPluginsScripts();
        QTRY_COMPARE_WITH_TIMEOUT(m_questions.size(), 1, kiln_test::kEventBoundMs);
        QCOMPARE(m_questions.first(), QString("The current plugins version are already the latest version!"));
        QCOMPARE(m_fixture->m_farm.pluginFiles().listRequests(), 1);
        QVERIFY(!m_options->updateInProgress());
        // A run that ended lets the next one go.
        m_options->onUpdateAllPluginsScripts();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->m_farm.pluginFiles().listRequests(), 2, kiln_test::kEventBoundMs);
    }

private:
    QString client(const QString& path) const { return m_fixture->m_app.path() + path; }

    std::unique_ptr<EngineFixture> m_fixture;
    std::unique_ptr<kiln_pluginoptions> m_options;
    QStringList m_questions;
    QStringList m_statuses;
    int m_installs = 0;
};

KILN_TEST_MAIN(TestPluginUpdate)
#include "TestPluginUpdate.moc"
