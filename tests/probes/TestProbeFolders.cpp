// Every entry of the shipped defaults' Python version table leads the engine to a folder of the build that holds a
// module which the system's Python 3 loads from there.
#include "ProbeScenes.h"

#include "TestAppFolder.h"
#include "kiln_analysercmd.h"
#include "kiln_testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QtTest>

using namespace kiln_general_types;

class TestProbeFolders final : public QObject
{
    Q_OBJECT

private:
    /// The [py] table of the defaults the build ships.
    static QMap<QString, QStringList> shippedTable()
    {
        QSettings defaults(TestAppFolder::buildAppDir() + "/data/kiln_default.ini", QSettings::IniFormat);
        defaults.beginGroup("py");
        QMap<QString, QStringList> table;
        for (const QString& key : defaults.childKeys())
            table.insert(key, defaults.value(key).toStringList());
        return table;
    }

    /// The Python code of the engine's command line up to the probe's import, for @p type and @p version.
    static QString importCode(const GeneralSet& general, int type, const QString& version, const QString& folder)
    {
        if (type == RENDER_C4D) // Cinema 4D's start script, not its command line, names the folder
            return QString("import sys;sys.path.append(%1);from C4DProbe import *")
                .arg(kiln_analysercmd::pythonLiteral(folder));
        kiln_analysercmd::Input input;
        input.general = general;
        input.general.renderListMaya.insert(version, {"/opt/maya/bin/mayabatch", "maya"});
        input.general.renderListHoudini.insert(version, {"/opt/hfs/bin/hython", "houdini"});
        input.project.ProjId = "p1";
        input.project.ProjSetting.soft_version = version;
        kiln_scene_types::Scene scene;
        scene.SceneId = "s1";
        scene.SceneName = "shot";
        scene.SceneType = type;
        scene.SceneFile.path = "/scenes/shot.scene";
        QString program;
        QStringList arguments;
        if (kiln_analysercmd::build(scene, input, program, arguments) != kiln_analysercmd::Built)
            return QString();
        QString code = type == RENDER_MAYA ? arguments.value(arguments.indexOf("-command") + 1) : arguments.value(2);
        if (type == RENDER_MAYA) // python "<MEL string body>"
            code = code.mid(8, code.size() - 9).replace("\\\"", "\"").replace("\\\\", "\\");
        return code.left(code.indexOf(";obj = "));
    }

private Q_SLOTS:
    void everyEntryLoadsItsProbe_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("module");
        const QMap<QString, QStringList> table = shippedTable();
        QVERIFY(table.size() > 1);
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // Hosts that run Python 2.7 get no probe.
            if (!it.key().startsWith("py3"))
                continue;
            for (const QString& version : it.value()) {
                if (version.startsWith("Maya"))
                    QTest::addRow("%s %s", qPrintable(it.key()), qPrintable(version))
                        << it.key() << version << int(RENDER_MAYA) << "MayaProbe";
                else if (version.startsWith("Houdini"))
                    QTest::addRow("%s %s", qPrintable(it.key()), qPrintable(version))
                        << it.key() << version << int(RENDER_HOUDINI) << "HoudiniProbe";
                else if (version.startsWith("c4d", Qt::CaseInsensitive) || version.startsWith("Cinema 4D"))
                    QTest::addRow("%s %s", qPrintable(it.key()), qPrintable(version))
                        << it.key() << version << int(RENDER_C4D) << "C4DProbe";
                else
                    QFAIL(qPrintable("no probe for " + version));
            }
        }
    }
    void everyEntryLoadsItsProbe()
    {
        QFETCH(QString, key);
        QFETCH(QString, version);
        QFETCH(int, type);
        QFETCH(QString, module);
        TestAppFolder app; // the analysis' temporary folders
        GeneralSet general;
        general.scriptPath = TestAppFolder::buildAppDir() + "/script";
        general.pyVersions = shippedTable();
        const QString folder = kiln_analysercmd::probeModuleFolder(general, version);
        QCOMPARE(folder, general.scriptPath + "/pyd/" + key);
        const QString code = importCode(general, type, version, folder);
        QVERIFY2(code.contains(kiln_analysercmd::pythonLiteral(folder)) && code.contains("import *"), qPrintable(code));

        QProcess python;
        python.start(
            probescenes::plainPython(),
            {"-c", code + QString(";import os;print(os.path.dirname(sys.modules['%1'].__file__))").arg(module)});
        QVERIFY(python.waitForFinished(kiln_test::kEventBoundMs));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QCOMPARE(QFileInfo(QString::fromUtf8(python.readAllStandardOutput().trimmed())).canonicalFilePath(),
                 QFileInfo(folder).canonicalFilePath());
    }
};

KILN_TEST_GUILESS_MAIN(TestProbeFolders)
#include "TestProbeFolders.moc"
