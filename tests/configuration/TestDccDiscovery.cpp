#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "kiln_dcc_discovery.h"
#include "kiln_installed_apps.h"
#include "TestAppFolder.h"
#include "kiln_testmain.h"

using kiln_general_types::RENDERTYPE;

namespace {

bool touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

/// A fake install tree: install roots with application folders, analyser files in some of them.
class TestDccDiscovery final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_defaultsFile;
    QString m_cacheFile;

    QString root(const QString& relative) const { return m_dir.filePath(relative); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_defaultsFile = root("kiln_default.ini");
        m_cacheFile = root("kiln_renderpath.ini");
        QSettings d(m_defaultsFile, QSettings::IniFormat);
        d.setValue("kiln.rendering/version", "3dsmax&maya&houdini&cinema4d&clarisse&elara&unknown");
        d.setValue("kiln.rendering/maya", QStringList{"maya2022&Maya 2022", "maya2023&Maya 2023"});
        d.setValue("kiln.rendering/3dsmax", QStringList{"3dsMax2020&3ds Max 2020"});
        d.setValue("kiln.rendering/cinema4d", QStringList{"c4dR25&Cinema 4D R25", "c4dR99&Cinema 4D R99"});
        d.setValue("kiln.rendering/houdini", QStringList{"hfs19.5&Houdini 19.5"});
        d.setValue("kiln.rendering/clarisse", QStringList{"clarisse4&Clarisse 4"});
        d.setValue("kiln.rendering/elara", QStringList{"elara1&Elara 1"});
        d.setValue("kiln.rendering/unknown", QStringList{"u1&U 1"});
        d.setValue("maya/analyzer", "bin/mayabatch");
        d.setValue("maya/extension", "");
        d.setValue("3dsmax/analyzer", "3dsmaxcmd");
        d.setValue("3dsmax/extension", "exe");
        d.setValue("cinema4d/analyzer", "CINEMA 4D");
        d.setValue("cinema4d/extension", "exe");
        d.setValue("houdini/analyzer", "bin/hython");
        d.setValue("houdini/extension", "");
        d.setValue("clarisse/analyzer", "clarisse");
        d.setValue("clarisse/extension", "");
        d.setValue("3dsmax/oldmax", QStringList{"3ds Max 2012", "3ds Max 2013"});
        d.setValue("py/py37", QStringList{"Maya 2022", "c4dR23"});
        d.setValue("py/py39", QStringList{"Maya 2023", "C4DR25"});
        d.setValue("kiln.appversion/appversion", "4.0.1");
        d.sync();
    }

    // Install roots on Linux: Maya found under its root, the analyser must exist; versions without a folder stay
    // in the version-key map only; Cinema 4D asks for its start script with the matching Python key.
    void installRoots()
    {
        QVERIFY(touch(root("autodesk/maya2022/bin/mayabatch")));
        QDir().mkpath(root("autodesk/maya2023")); // installed without the analyser
        QVERIFY(touch(root("opt/c4dR25/CINEMA 4D.exe")));
        QVERIFY(touch(root("opt/hfs19.5/bin/hython"))); // Houdini is never looked up
        const kiln_installed_apps_roots apps({root("autodesk"), root("opt")});
        QVERIFY(apps.entryNames().contains("maya2022"));
        QCOMPARE(apps.value("maya2022", "InstallLocation"), root("autodesk/maya2022"));
        QCOMPARE(apps.value("../opt", "installlocation"), QString());

        QSettings defaults(m_defaultsFile, QSettings::IniFormat);
        kiln_dcc_discovery discovery;
        discovery.readAppTables(defaults);
        QList<QPair<QString, QString>> copies;
        discovery.discover(defaults, m_cacheFile, apps,
                           [&copies](const QString& folder, const QString& key) { copies << qMakePair(folder, key); });

        const auto maya = discovery.renderList(kiln_general_types::RENDER_MAYA);
        QCOMPARE(maya.keys(), QStringList({"Maya 2022"}));
        QCOMPARE(maya.value("Maya 2022").first, QDir::toNativeSeparators(root("autodesk/maya2022/bin/mayabatch")));
        QCOMPARE(maya.value("Maya 2022").second, QString("maya2022"));
        QCOMPARE(discovery.versionKeys("maya").keys(), QStringList({"Maya 2022", "Maya 2023"}));
        QVERIFY(discovery.renderList(kiln_general_types::RENDER_HOUDINI).isEmpty());
        QVERIFY(discovery.renderList(kiln_general_types::RENDER_MAX).isEmpty());
        QCOMPARE(discovery.renderList(kiln_general_types::RENDER_ELARA).size(), 1);
        QVERIFY(discovery.renderList(static_cast<RENDERTYPE>(0x42)).isEmpty());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().first, root("opt/c4dR25"));
        QCOMPARE(copies.first().second, QString("py39")); // the folder name matched without regard to case

        QSettings cache(m_cacheFile, QSettings::IniFormat);
        QCOMPARE(cache.value("maya2022/installlocation").toString(), root("autodesk/maya2022"));
        QCOMPARE(cache.value("maya2023/installlocation").toString(), QString()); // emptied: no analyser
        QCOMPARE(discovery.oldMax(), QStringList({"3ds Max 2012", "3ds Max 2013"}));
        QCOMPARE(discovery.appversion(), QString("4.0.1"));
        QCOMPARE(discovery.versionList().last(), QString("unknown"));
    }

    // The file-backed lookup: value names match without regard to case, and an entry without a location may name
    // another entry that has one. Houdini and Clarisse count only through the cache.
    void fileLookupAndCache()
    {
        QVERIFY(touch(root("apps/Max 2020/3dsmaxcmd.exe")));
        QVERIFY(touch(root("apps/houdini/bin/hython")));
        QSettings entries(root("entries.ini"), QSettings::IniFormat);
        entries.setValue("3dsMax2020/DisplayName", "Autodesk 3ds Max 2020");
        entries.setValue("Autodesk 3ds Max 2020/InstallLocation", root("apps/Max 2020"));
        entries.setValue("c4dR99/INSTALLLOCATION", root("apps/none"));
        entries.sync();
        QSettings cache(m_cacheFile, QSettings::IniFormat);
        cache.setValue("hfs19.5/installlocation", root("apps/houdini"));
        cache.setValue("clarisse4/installlocation", "");
        cache.sync();

        const kiln_installed_apps_file apps(root("entries.ini"));
        QCOMPARE(apps.value("c4dR99", "InstallLocation"), root("apps/none"));
        QSettings defaults(m_defaultsFile, QSettings::IniFormat);
        kiln_dcc_discovery discovery;
        int copies = 0;
        discovery.discover(defaults, m_cacheFile, apps, [&copies](const QString&, const QString&) { ++copies; });
        QCOMPARE(discovery.renderList(kiln_general_types::RENDER_MAX).value("3ds Max 2020").second,
                 QString("3dsMax2020"));
        QCOMPARE(discovery.renderList(kiln_general_types::RENDER_HOUDINI).keys(), QStringList({"Houdini 19.5"}));
        QVERIFY(discovery.renderList(kiln_general_types::RENDER_CLARISSE).isEmpty());
        QVERIFY(discovery.renderList(kiln_general_types::RENDER_C4D).isEmpty());
        QCOMPARE(copies, 0);
        // A repeated discovery adds, it does not clear.
        discovery.addInstalled("clarisse", "Clarisse 4", "/x/clarisse", "clarisse4");
        discovery.discover(defaults, m_cacheFile, apps, {});
        QCOMPARE(discovery.renderList(kiln_general_types::RENDER_CLARISSE).size(), 1);
    }

    // The run command's machine: the stand-in install folders and their entries file, found through the
    // environment variable with the real defaults file, give render lists whose programs are the stand-ins.
    void standInMachine()
    {
        TestAppFolder app;
        QVERIFY(app.isValid());
        const QString standins = TestAppFolder::buildAppDir() + "/analysers";
        QProcess script;
        script.start("bash", {KILN_STANDIN_APPS_SCRIPT, standins, root("stand-in apps"), m_cacheFile});
        QVERIFY(script.waitForFinished(kiln_test::kEventBoundMs));
        QCOMPARE(script.exitCode(), 0);
        const QString entries = root("stand-in apps/installed_apps.ini");
        QCOMPARE(QString::fromUtf8(script.readAllStandardOutput()).trimmed(), entries);

        qputenv("KILN_INSTALLED_APPS_FILE", entries.toUtf8());
        kiln_installed_apps::setInstance(nullptr);
        QSettings defaults(app.iniFile(), QSettings::IniFormat);
        kiln_dcc_discovery discovery;
        discovery.discover(defaults, m_cacheFile, kiln_installed_apps::instance(), {});
        qunsetenv("KILN_INSTALLED_APPS_FILE");
        kiln_installed_apps::setInstance(nullptr);

        const auto standinOf = [&](RENDERTYPE type, const QString& label) {
            return QFileInfo(discovery.renderList(type).value(label).first).canonicalFilePath();
        };
        QCOMPARE(standinOf(kiln_general_types::RENDER_MAX, "3ds Max 2020"),
                 QFileInfo(standins + "/max_standin.py").canonicalFilePath());
        QCOMPARE(standinOf(kiln_general_types::RENDER_MAYA, "Maya 2022"),
                 QFileInfo(standins + "/maya_standin.py").canonicalFilePath());
        QVERIFY(QFileInfo(standins + "/max_standin.py").isExecutable());
        // Every application the client supports, each with its own stand-in; Houdini and Clarisse through the cache.
        QCOMPARE(standinOf(kiln_general_types::RENDER_C4D, "Cinema 4D R25"),
                 QFileInfo(standins + "/c4d_standin.py").canonicalFilePath());
        QCOMPARE(standinOf(kiln_general_types::RENDER_HOUDINI, "Houdini 19.5"),
                 QFileInfo(standins + "/houdini_standin.py").canonicalFilePath());
        QCOMPARE(standinOf(kiln_general_types::RENDER_CLARISSE, "Clarisse 4.0"),
                 QFileInfo(standins + "/clarisse_standin.py").canonicalFilePath());
        // Without the variable the lookup is the install roots again.
        QVERIFY(!kiln_installed_apps::instance().entryNames().contains("3dsMax2020"));
    }

    // The defaults' tables read the same whatever the case of their groups and keys.
    void tablesIgnoreCase()
    {
        QVERIFY(touch(root("autodesk/maya2022/bin/mayabatch")));
        const QString shouted = root("shouted.ini");
        {
            const QSettings defaults(m_defaultsFile, QSettings::IniFormat);
            QSettings copy(shouted, QSettings::IniFormat);
            for (const QString& key : defaults.allKeys())
                copy.setValue(key.section('/', 0, 0).toUpper() + "/" + key.section('/', 1), defaults.value(key));
        }
        QSettings defaults(shouted, QSettings::IniFormat);
        QVERIFY(defaults.contains("PY/py37") && !defaults.contains("py/py37"));
        kiln_dcc_discovery discovery;
        discovery.readAppTables(defaults);
        QCOMPARE(discovery.pythonKeyFor("/opt/c4dR23"), QString("py37"));
        QCOMPARE(discovery.oldMax(), QStringList({"3ds Max 2012", "3ds Max 2013"}));
        QCOMPARE(discovery.appversion(), QString("4.0.1"));
        discovery.discover(defaults, m_cacheFile, kiln_installed_apps_roots({root("autodesk")}), {});
        QCOMPARE(discovery.renderList(kiln_general_types::RENDER_MAYA).keys(), QStringList({"Maya 2022"}));
        QCOMPARE(discovery.versionList().first(), QString("3dsmax"));
    }

    void pythonKey_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("key");
        QTest::addRow("match") << "/opt/c4dR23"
                               << "py37";
        QTest::addRow("any case") << "/opt/C4DR23"
                                  << "py37";
        QTest::addRow("windows form") << "D:\\Maxon\\c4dR25"
                                      << "py39";
        QTest::addRow("trailing separator") << "/opt/c4dR23/"
                                            << "";
        QTest::addRow("none") << "/opt/c4dR10"
                              << "";
    }
    void pythonKey()
    {
        QFETCH(QString, folder);
        QFETCH(QString, key);
        QSettings defaults(m_defaultsFile, QSettings::IniFormat);
        kiln_dcc_discovery discovery;
        discovery.readAppTables(defaults);
        QCOMPARE(discovery.pythonKeyFor(folder), key);
    }
};

KILN_TEST_GUILESS_MAIN(TestDccDiscovery)
#include "TestDccDiscovery.moc"
