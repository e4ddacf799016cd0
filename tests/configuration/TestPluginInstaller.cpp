// The DCC plug-in installer on fake 3ds Max and Cinema 4D installations, through the real copy program.

#include "PluginTreeFixture.h"

#include "kiln_testmain.h"

#include <QProcess>
#include <QSettings>

class TestPluginInstaller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_tree = std::make_unique<PluginTreeFixture>(); }
    void cleanup() { m_tree.reset(); }

    void installsThroughTheCopyProgram_data()
    {
        QTest::addColumn<QString>("elevation");
        QTest::addColumn<bool>("direct");
        QTest::addRow("elevated start") << "exec \"$@\"" << false;
        QTest::addRow("elevation unavailable: direct run") << QString() << true;
    }
    void installsThroughTheCopyProgram()
    {
        QFETCH(QString, elevation);
        QFETCH(bool, direct);
        m_tree->useElevation(elevation);
        kiln_pluginoptions& options = *m_tree->options;
        QVERIFY(!options.isPluginInstalled("3ds Max 2014", m_tree->maxFolder));

        QVERIFY(options.installPlugin("3ds Max 2014", m_tree->maxFolder, 1));
        // English client: the English build, the Chinese resources of an older installation gone.
        QCOMPARE(readFile(m_tree->maxFolder + "plugins/Orvo_Rendering_2014.gup"), QByteArray("gup-en"));
        QVERIFY(!QFileInfo::exists(m_tree->maxFolder + "plugins/zh-CN"));
        QVERIFY(readFile(m_tree->shared() + "/script/kiln_plugin.ini").contains("extra=kept"));
        QCOMPARE(m_tree->log.count("copy file exit(0)."), 2);
        QCOMPARE(m_tree->log.contains("elevation unavailable, copying without it."), direct);
        QVERIFY2(m_tree->leftovers().isEmpty(), qPrintable(m_tree->leftovers().join(',')));
        // The shared folder is complete only once the settings file and the support files are there.
        QVERIFY(!options.isPluginInstalled("3ds Max 2014", m_tree->maxFolder));
        options.writePluginIni();
        QVERIFY(options.isPluginInstalled("3ds Max 2014", m_tree->maxFolder));
        QVERIFY(options.isPluginInstalled("3DS MAX 2014 SP1", m_tree->maxFolder));
    }

    void chineseClientGetsTheChineseBuild()
    {
        kiln_types::setValue("kiln.general/language", "kiln_amberfield_client_zh_TW.qm", m_tree->app().iniFile());
        writeFile(m_tree->maxFolder + "plugins/en-US/old.res");
        QVERIFY(m_tree->options->installPlugin("3ds Max 2014 Design", m_tree->maxFolder, 0));
        QCOMPARE(readFile(m_tree->maxFolder + "plugins/Orvo_Rendering_2014.gup"), QByteArray("gup-cn"));
        QVERIFY(!QFileInfo::exists(m_tree->maxFolder + "plugins/en-US"));
        QVERIFY(QFileInfo::exists(m_tree->maxFolder + "plugins/zh-CN/old.res"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("logged");
        QTest::addRow("two words") << "3ds Max"
                                   << "Error max version: 3ds Max";
        QTest::addRow("another application") << "Maya 2018" << QString();
        QTest::addRow("no build for the year") << "3ds Max 2019"
                                               << "Plugins for 3ds Max 2019 not exist!!";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, logged);
        QVERIFY(!m_tree->options->installPlugin(name, m_tree->maxFolder, 1));
        QVERIFY(!m_tree->options->isPluginInstalled(name, m_tree->maxFolder));
        if (!logged.isEmpty())
            QVERIFY2(m_tree->log.contains(logged), qPrintable(m_tree->log.join('\n')));
        QVERIFY(!QFileInfo::exists(m_tree->maxFolder + "plugins/Orvo_Rendering_2014.gup"));
        QVERIFY(m_tree->leftovers().isEmpty());
    }

    void copyFailures_data()
    {
        QTest::addColumn<QString>("elevation");
        QTest::addColumn<bool>("removeProgram");
        QTest::addColumn<QString>("logged");
        QTest::addRow("user refused") << "exit 126" << false << "user privileges denied by the user.";
        QTest::addRow("program missing") << "exec \"$@\"" << true << "exec file kiln_copy_file not found.";
        QTest::addRow("no result file") << "exit 0" << false << "copy file exit(-1).";
        // The copy ran, but a cut result is no success.
        QTest::addRow("emptied result file")
            << "\"$@\"; for f in \"$(dirname \"$1\")\"/*.ret; do : > \"$f\"; done" << false << "copy file exit(-1).";
    }
    void copyFailures()
    {
        QFETCH(QString, elevation);
        QFETCH(bool, removeProgram);
        QFETCH(QString, logged);
        m_tree->useElevation(elevation);
        if (removeProgram)
            QFile::remove(m_tree->client() + "/kiln_copy_file");
        for (int mode : {1, 0}) {
            m_tree->log.clear();
            QVERIFY(!m_tree->options->installPlugin("3ds Max 2014", m_tree->maxFolder, mode));
            QVERIFY2(m_tree->log.contains(logged), qPrintable(m_tree->log.join('\n')));
        }
        // Manual run: the user is asked to close that application; automatic run: only the status says it.
        QCOMPARE(m_tree->questions,
                 QStringList{"Update plugin for 3ds Max 2014 falied! \nPlease close 3ds Max 2014 application and try "
                             "again!"});
        QCOMPARE(m_tree->statuses, QStringList{"Automatic Install plugin failed, please install manually"});
        QVERIFY(QDir(m_tree->client()).entryList({"*.ret"}, QDir::Files).isEmpty());
    }

    void copyThatNeverEndsIsGivenUp()
    {
        m_tree->useElevation("sleep 20");
        m_tree->options->setCopyDeadlineMs(300);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!m_tree->options->copyWithElevation(m_tree->client() + "/7z", m_tree->installs()));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(m_tree->log.contains("copy file did not end within 300 ms."));
    }

    void pluginSettingsFile()
    {
        kiln_pluginoptions& options = *m_tree->options;
        const QString ini = m_tree->shared() + "/script/kiln_plugin.ini";
        writeFile(m_tree->shared() + "/json/old.json");
        options.onUpdateMaxPluginCfg({{"port", 10001}});
        {
            QSettings written(ini, QSettings::IniFormat);
            QCOMPARE(written.value("ip").toString(), QString("127.0.0.1"));
            QCOMPARE(written.value("port").toString(), QString("10001"));
            QCOMPARE(written.value("lowerversion").toString(), QString("1.3.5"));
            QCOMPARE(written.value("jsondir").toString(), QDir::toNativeSeparators(m_tree->shared() + "/json"));
        }
        QVERIFY(readFile(ini).contains("[General]"));
        QCOMPARE(QDir(m_tree->shared() + "/json").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(readFile(m_tree->shared() + "/7-Zip/7zz"), QByteArray("7zip"));
        QCOMPARE(readFile(m_tree->shared() + "/script/MaxRenderGlobalsParser.mse"), QByteArray("mse"));

        // An existing file keeps its ip and its other keys; the support files already there are not replaced.
        QSettings(ini, QSettings::IniFormat).setValue("ip", "10.2.2.2");
        writeFile(m_tree->shared() + "/7-Zip/7zz", "mine");
        options.onUpdateMaxPluginCfg({{"port", 10002}});
        QSettings again(ini, QSettings::IniFormat);
        QCOMPARE(again.value("ip").toString(), QString("10.2.2.2"));
        QCOMPARE(again.value("port").toString(), QString("10002"));
        QCOMPARE(readFile(m_tree->shared() + "/7-Zip/7zz"), QByteArray("mine"));
    }

    void missingSupportFilesAreLogged()
    {
        QFile::remove(m_tree->client() + "/7z/7zz");
        m_tree->options->writePluginIni();
        QVERIFY(m_tree->log.contains("7Z File not exist!!"));
        QVERIFY(QFileInfo::exists(m_tree->shared() + "/script/kiln_plugin.ini"));
    }

    // The build's own plug-in files against the run command's stand-in installations of every 3ds Max version the
    // defaults list: an update and then a re-install leave every file in place.
    void shippedBuildsInstallIntoTheStandInInstallations()
    {
        const QString build = TestAppFolder::buildAppDir();
        QVERIFY(QDir(m_tree->client() + "/plugins").removeRecursively());
        for (const char* folder : {"/plugins", "/7z", "/script/max"})
            QVERIFY2(copyTree(build + folder, m_tree->client() + folder), folder);
        const QString installs = m_tree->installs() + "/stand-in apps";
        QProcess script;
        script.start("bash", {KILN_STANDIN_APPS_SCRIPT, build + "/analysers", installs});
        QVERIFY(script.waitForFinished(kiln_test::kEventBoundMs));
        QCOMPARE(script.exitCode(), 0);

        // "3dsMax2020&3ds Max 2020": the stand-in's folder and the label the Version page passes.
        const QStringList versions = QSettings(build + "/data/kiln_default.ini", QSettings::IniFormat)
                                         .value("kiln.rendering/3dsmax")
                                         .toStringList();
        QVERIFY(versions.size() >= 2);
        kiln_pluginoptions& options = *m_tree->options;
        for (int run = 0; run < 2; ++run) {
            for (const QString& version : versions) {
                const QString label = version.section('&', 1);
                QVERIFY2(options.installPlugin(label, installs + "/" + version.section('&', 0, 0) + "/", 1),
                         qPrintable(m_tree->log.join('\n')));
            }
            options.writePluginIni();
        }
        for (const QString& version : versions) {
            const QString label = version.section('&', 1);
            const QString year = label.section(' ', 2, 2);
            const QString folder = installs + "/" + version.section('&', 0, 0) + "/";
            const QByteArray shipped =
                readFile(build + "/plugins/3dsmax/" + label + "/en/Orvo_Rendering_" + year + ".gup");
            QVERIFY2(!shipped.isEmpty(), qPrintable(label));
            QCOMPARE(readFile(folder + "plugins/Orvo_Rendering_" + year + ".gup"), shipped);
            QVERIFY2(options.isPluginInstalled(label, folder), qPrintable(m_tree->log.join('\n')));
        }
        QCOMPARE(readFile(m_tree->shared() + "/7-Zip/7zz"), readFile(build + "/7z/7zz"));
        QVERIFY(QFileInfo::exists(m_tree->shared() + "/script/MaxRenderGlobalsParser.mse"));
        QSettings ini(m_tree->shared() + "/script/kiln_plugin.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("ip").toString(), QString("127.0.0.1"));
        QCOMPARE(ini.value("lowerversion").toString(), QString("1.3.5"));
        QVERIFY(m_tree->questions.isEmpty());
    }

    void cinemaStartScriptRunsWithTheClientFolder()
    {
        // A client folder whose name holds a quote must not change the script's code.
        const QString client = m_tree->installs() + "/it's a client";
        QVERIFY(QDir().mkpath(client));
        QVERIFY(QFile::copy(m_tree->client() + "/kiln_copy_file", client + "/kiln_copy_file"));
        QFile::setPermissions(client + "/kiln_copy_file", QFile::permissions(m_tree->client() + "/kiln_copy_file"));
        kiln_paths::setApplicationDir(client);
        writeFile(client + "/orvorender.pyp.bak", "sibling");
        writeFile(client + "/script/pyd/py37/C4DProbe.py",
                  "class C4DProbe:\n    def analyse(self, folder):\n        print(folder)\n");
        const QString cinema = m_tree->installs() + "/Cinema 4D R20";
        QVERIFY(QDir().mkpath(cinema));

        m_tree->options->onCopyC4dPyp(cinema, "py37");
        const QString placed = cinema + "/plugins/orvorender.pyp";
        QVERIFY2(QFileInfo::exists(placed), qPrintable(m_tree->log.join('\n')));
        QVERIFY(!QFileInfo::exists(cinema + "/plugins/orvorender.pyp.bak"));
        QVERIFY(!QFileInfo::exists(client + "/orvorender.pyp"));
        QVERIFY(m_tree->log.contains("copy file success"));
        QVERIFY(readFile(placed).startsWith("# -*- coding: utf-8 -*- \nimport sys; "));

        QProcess python;
        python.start("/usr/bin/python3", {placed});
        QVERIFY(python.waitForFinished(kiln_test::kEventBoundMs));
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), client);
        QCOMPARE(python.exitCode(), 0);
    }

private:
    std::unique_ptr<PluginTreeFixture> m_tree;
};

KILN_TEST_MAIN(TestPluginInstaller)
#include "TestPluginInstaller.moc"
