// The folder named after one render of a scene: the names made are the names read back, and nothing else is.

#include <QtTest>

#include "kiln_analysis_result.h"
#include "kiln_render_folder.h"
#include "kiln_scene_types.h"
#include "kiln_testmain.h"

class TestRenderFolder final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFolderIsReadAsARenderOfItsScene_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("key"); ///< empty: not a render folder of the scene
        QTest::addRow("render folder") << "shot_3f2a4b"
                                       << "shot"
                                       << "3f2a4b";
        QTest::addRow("digits only") << "shot_012345"
                                     << "shot"
                                     << "012345";
        QTest::addRow("five digits") << "shot_3f2a4"
                                     << "shot" << QString();
        QTest::addRow("seven digits") << "shot_3f2a4b5"
                                      << "shot" << QString();
        QTest::addRow("upper-case digits") << "shot_3F2A4B"
                                           << "shot" << QString();
        QTest::addRow("not hexadecimal") << "shot_3g2a4b"
                                         << "shot" << QString();
        QTest::addRow("no underscore") << "shot-3f2a4b"
                                       << "shot" << QString();
        QTest::addRow("another scene") << "take_3f2a4b"
                                       << "shot" << QString();
        QTest::addRow("scene name in another case") << "Shot_3f2a4b"
                                                    << "shot" << QString();
        QTest::addRow("scene ending like a key, rendered") << "shot_abcdef_123456"
                                                           << "shot_abcdef"
                                                           << "123456";
        QTest::addRow("scene ending like a key, its own name") << "shot_abcdef"
                                                               << "shot_abcdef" << QString();
        QTest::addRow("shorter scene, key-like name") << "shot_abcdef"
                                                      << "shot"
                                                      << "abcdef";
        QTest::addRow("shorter scene, longer name") << "shot_abcdef_123456"
                                                    << "shot" << QString();
        QTest::addRow("a path, not a name") << "projects/shot_3f2a4b"
                                            << "shot" << QString();
        QTest::addRow("a separator after it") << "shot_3f2a4b/"
                                              << "shot" << QString();
        QTest::addRow("a separator in the key") << "shot_3f2a/b"
                                                << "shot" << QString();
        QTest::addRow("a separator for the underscore") << "shot/3f2a4b"
                                                        << "shot" << QString();
        QTest::addRow("a newline after the key") << "shot_3f2a4b\n"
                                                 << "shot" << QString();
        QTest::addRow("scene without a name") << "_3f2a4b"
                                              << ""
                                              << "3f2a4b";
        QTest::addRow("empty") << ""
                               << "shot" << QString();
    }

    void aFolderIsReadAsARenderOfItsScene()
    {
        QFETCH(QString, folder);
        QFETCH(QString, scene);
        QFETCH(QString, key);
        QCOMPARE(kiln_render_folder::keyOf(folder, scene), key);
        // The analysis reads the key back from the upload folder it made.
        kiln_scene_types::Scene analysed;
        analysed.SceneName = scene;
        analysed.SceneFile.dest_path = "/" + folder + "/";
        QCOMPARE(kiln_analysis_result::keptOutputKey(analysed), key);
        if (!key.isEmpty())
            QCOMPARE(kiln_render_folder::name(scene, key), folder);
    }

    void everyNameMadeIsReadBack_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addRow("plain") << "shot";
        QTest::addRow("ending like a key") << "shot_abcdef";
        QTest::addRow("with spaces and dots") << "shot 2.final";
    }

    // New keys are random: many of them, so that a digit the reading refuses shows up.
    void everyNameMadeIsReadBack()
    {
        QFETCH(QString, scene);
        for (int i = 0; i < 500; ++i) {
            const QString key = kiln_render_folder::newKey();
            QCOMPARE(kiln_render_folder::keyOf(kiln_render_folder::name(scene, key), scene), key);
        }
    }
};

KILN_TEST_MAIN(TestRenderFolder)
#include "TestRenderFolder.moc"
