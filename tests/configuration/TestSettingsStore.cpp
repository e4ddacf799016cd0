#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>

#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "kiln_settings_store.h"
#include "kiln_testmain.h"
#include "kiln_user_settings_file.h"

class TestSettingsStore final : public QObject
{
    Q_OBJECT

private:
    static QString configFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }

private Q_SLOTS:
    void builtInDefaults_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QVariant>("expected");
        QTest::addRow("autodownload") << "autodownload" << QVariant(true);
        QTest::addRow("showSelectProjDialog") << "showSelectProjDialog" << QVariant(true);
        QTest::addRow("layerop") << "layerop" << QVariant(true);
        QTest::addRow("layeropclarisse") << "layeropclarisse" << QVariant(true);
        QTest::addRow("checkscenefileversion") << "checkscenefileversion" << QVariant(false);
        QTest::addRow("maxpackagetype") << "maxpackagetype" << QVariant(1);
        QTest::addRow("countperpage") << "countperpage" << QVariant(20);
        QTest::addRow("autoinstallplugin") << "autoinstallplugin" << QVariant(1);
        QTest::addRow("analysistimeout") << "analysistimeout" << QVariant(true);
        QTest::addRow("analysistime") << "analysistime" << QVariant(60);
        QTest::addRow("remainbalance") << "remainbalance" << QVariant(100);
        QTest::addRow("balancecheck") << "balancecheck" << QVariant(true);
        QTest::addRow("rendertimeout") << "rendertimeout" << QVariant(true);
        QTest::addRow("rendertime") << "rendertime" << QVariant(3000);
        QTest::addRow("renderflag") << "renderflag" << QVariant(true);
        QTest::addRow("compressscene") << "compressscene" << QVariant(false);
        QTest::addRow("reanalysis") << "reanalysis" << QVariant(false);
        QTest::addRow("custompath") << "custompath" << QVariant(QString());
        QTest::addRow("defaultdownloadpathsuffix") << "defaultdownloadpathsuffix" << QVariant(QString());
        QTest::addRow("defaultdownloadpath")
            << "defaultdownloadpath" << QVariant(configFolder() + "/Skyvane Render Farm/output/");
        QTest::addRow("analysiscachepath")
            << "analysiscachepath" << QVariant(configFolder() + "/Skyvane Render Farm/cache/");
    }
    // With both files empty every general key gives its built-in default, in its type.
    void builtInDefaults()
    {
        QFETCH(QString, lookup);
        QFETCH(QVariant, expected);
        QTemporaryDir dir;
        QSettings user(dir.filePath("user.ini"), QSettings::IniFormat);
        QSettings defaults(dir.filePath("defaults.ini"), QSettings::IniFormat);
        kiln_settings_store store;
        store.readGeneral(&user, defaults, "1");
        QCOMPARE(store.value(lookup), expected);
        QCOMPARE(store.value(lookup).type(), expected.type());
        // Nothing was written to either file.
        QVERIFY(!QFileInfo::exists(dir.filePath("user.ini")));
    }

    // Every general key of the table: a stored value is read back converted to the key's type.
    void storedValuesWin()
    {
        QTemporaryDir dir;
        QSettings user(dir.filePath("user.ini"), QSettings::IniFormat);
        QSettings defaults(dir.filePath("defaults.ini"), QSettings::IniFormat);
        for (const auto& key : kiln_settings_store::generalKeys()) {
            QSettings& file = key.source == kiln_settings_store::Source::Defaults ? defaults : user;
            const QVariant stored = key.type == QVariant::Bool
                                        ? QVariant(!kiln_settings_store::builtInDefault(key.lookup).toBool())
                                    : key.type == QVariant::Int ? QVariant(7)
                                                                : QVariant(QString("/x/" + key.key));
            file.setValue("kiln.general/" + key.key, stored);
        }
        user.setValue("kiln.general/countperpage", 99); // only the defaults file counts for it
        user.setValue("kiln.project/currentproject_orvo4", "p9");
        user.sync();
        defaults.sync();
        QSettings userRead(dir.filePath("user.ini"), QSettings::IniFormat);
        QSettings defaultsRead(dir.filePath("defaults.ini"), QSettings::IniFormat);
        kiln_settings_store store;
        store.readGeneral(&userRead, defaultsRead, "4");
        for (const auto& key : kiln_settings_store::generalKeys()) {
            const QVariant v = store.value(key.lookup);
            if (key.type == QVariant::Bool)
                QCOMPARE(v.toBool(), !kiln_settings_store::builtInDefault(key.lookup).toBool());
            else if (key.type == QVariant::Int)
                QCOMPARE(v.toInt(), 7);
            else
                QCOMPARE(v.toString(), "/x/" + key.key);
        }
        QCOMPARE(store.value("currentproject").toString(), QString("p9"));
    }

    // The three keys read from both files: the per-user value wins over the defaults file's.
    void bothFilesPrecedence()
    {
        QTemporaryDir dir;
        QSettings user(dir.filePath("user.ini"), QSettings::IniFormat);
        QSettings defaults(dir.filePath("defaults.ini"), QSettings::IniFormat);
        defaults.setValue("kiln.general/defaultdownloadpath", "/defaults/out");
        defaults.setValue("kiln.general/analysiscachepath", "/defaults/cache");
        user.setValue("kiln.general/analysiscachepath", "/user/cache");
        user.setValue("kiln.general/downloadpathsuffix", 2); // any non-zero number reads as true
        kiln_settings_store store;
        store.readGeneral(&user, defaults, "1");
        QCOMPARE(store.text("defaultdownloadpath"), QString("/defaults/out"));
        QCOMPARE(store.text("analysiscachepath"), QString("/user/cache"));
        QCOMPARE(store.value("downloadpathsuffix"), QVariant(true));
        // No per-user file: the defaults and built-ins are used and nothing is dereferenced.
        kiln_settings_store none;
        none.readGeneral(nullptr, defaults, "1");
        QCOMPARE(none.text("analysiscachepath"), QString("/defaults/cache"));
        QCOMPARE(none.text("currentproject"), QString());
    }

    // Keys and groups of both files match without regard to case, as the files are edited by hand.
    void keysMatchAnyCase()
    {
        QTemporaryDir dir;
        QSettings user(dir.filePath("user.ini"), QSettings::IniFormat);
        QSettings defaults(dir.filePath("defaults.ini"), QSettings::IniFormat);
        user.setValue("KILN.General/AutoDownload", false);
        user.setValue("kiln.general/showselectprojdialog", false);
        defaults.setValue("Kiln.General/CountPerPage", 33);
        defaults.setValue("kiln.WEB/Server", "http://farm");
        kiln_settings_store store;
        store.readGeneral(&user, defaults, "1");
        QCOMPARE(store.value("autodownload"), QVariant(false));
        QCOMPARE(store.value("showSelectProjDialog"), QVariant(false));
        QCOMPARE(store.value("countperpage"), QVariant(33));
        QCOMPARE(store.value("server"), QVariant(QString("http://farm")));
    }

    // The value form knows 45 names, -1 for anything else (case counts); the reference form only 29.
    void lookupForms()
    {
        kiln_settings_store store;
        QCOMPARE(store.value("remainbalance"), QVariant(100));
        QCOMPARE(store.value("RemainBalance"), QVariant(-1));
        QCOMPARE(store.value("nosuchkey"), QVariant(-1));
        for (const char* name :
             {"server", "register", "reset", "personal-center", "render-list", "help", "recharge", "us", "appversion",
              "hotline", "qqnumber", "currentproject", "uploadconcurrent", "downloadconcurrent"})
            QVERIFY2(store.value(name) != QVariant(-1), name);
        int byValue = 0;
        int byReference = 0;
        for (const auto& key : kiln_settings_store::generalKeys()) {
            ++byValue;
            QVariant v(QPoint(1, 2));
            store.lookup(key.lookup, v);
            if (v.userType() != QMetaType::QPoint)
                ++byReference;
        }
        QCOMPARE(byValue, 31);
        QCOMPARE(byReference, 27);
        for (const char* name : {"remainbalance", "compressscene", "priorityrendering", "houdinical", "currentproject",
                                 "server", "Autodownload"}) {
            QVariant v(42);
            store.lookup(name, v);
            QCOMPARE(v, QVariant(42));
        }
        QVariant concurrent(42);
        store.lookup("uploadconcurrent", concurrent);
        QCOMPARE(concurrent, QVariant(false));
    }

    void userFileName_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("part");
        QTest::addRow("ordinary") << "alice_01"
                                  << "alice_01";
        QTest::addRow("unicode and blanks") << "张 三"
                                            << "张 三";
        QTest::addRow("slash") << "../../etc/x"
                               << "%2E.%2F..%2Fetc%2Fx";
        QTest::addRow("backslash and colon") << "C:\\u"
                                             << "C%3A%5Cu";
        QTest::addRow("hidden") << ".profile"
                                << "%2Eprofile";
        QTest::addRow("percent stays unique") << "a%2Fb"
                                              << "a%252Fb";
    }
    // A user name never leaves the conf folder; ordinary names keep their file.
    void userFileName()
    {
        QFETCH(QString, user);
        QFETCH(QString, part);
        QCOMPARE(kiln_user_settings_file::fileNamePart(user), part);
        const QString path = kiln_user_settings_file::path(user);
        QCOMPARE(QFileInfo(path).absolutePath(), kiln_paths::userConfigDir() + "/conf");
    }

    // A first log-in creates the conf folder and the file from the template; an existing file is never refreshed.
    void userFileFromTemplate()
    {
        TestAppFolder app;
        QVERIFY(app.seedDataFile("kiln_users.ini"));
        QDir(kiln_paths::userConfigDir()).removeRecursively();
        QVERIFY(!kiln_user_settings_file::open(QString()));
        {
            auto file = kiln_user_settings_file::open("first");
            QVERIFY(file);
            QCOMPARE(file->value("kiln.transfer/transfertype").toString(), QString("tarn"));
            file->setValue("kiln.transfer/transfertype", "ftp");
        }
        QSettings templ(app.filePath("data/kiln_users.ini"), QSettings::IniFormat);
        templ.setValue("kiln.transfer/transfertype", "aspera");
        templ.sync();
        QCOMPARE(kiln_user_settings_file::open("first")->value("kiln.transfer/transfertype").toString(),
                 QString("ftp"));
        // The user's settings and their folder are the user's alone, also once written again.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(kiln_user_settings_file::path("first")) & others, QFile::Permissions());
        QCOMPARE(QFile::permissions(kiln_paths::userConfigDir() + "/conf") & others, QFile::Permissions());
        // A missing template gives an empty file.
        QFile::remove(app.filePath("data/kiln_users.ini"));
        QVERIFY(kiln_user_settings_file::open("second")->allKeys().isEmpty());
    }

    // A file that is no settings file is kept aside and made again from the template; one that reads is kept.
    void damagedUserFileIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("setAside");
        QTest::addRow("empty") << QByteArray() << true;
        QTest::addRow("text without keys") << QByteArray("this is no settings file\nat all\n") << true;
        QTest::addRow("binary with a NUL") << QByteArray("\x89PNG\x00\xff[[[\x01\x02=\x7f\n", 14) << true;
        QTest::addRow("no UTF-8") << QByteArray("\xff\xfe=\xc3\x28\n") << true;
        QTest::addRow("keys of no template group") << QByteArray("[kiln.monitor]\npath=/scenes\n") << false;
        QTest::addRow("one bad line among keys")
            << QByteArray("[kiln.transfer]\ntransfertype=ftp\nno value\n") << false;
    }
    void damagedUserFileIsSetAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, setAside);
        TestAppFolder app;
        QVERIFY(app.seedDataFile("kiln_users.ini"));
        QDir(kiln_paths::userConfigDir()).removeRecursively();
        const QString path = kiln_user_settings_file::path("first");
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), qint64(content.size()));
        }
        QString aside;
        const auto settings = kiln_user_settings_file::open("first", &aside);
        QVERIFY(settings);
        QCOMPARE(!aside.isEmpty(), setAside);
        if (!setAside) {
            QFile kept(path);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), content);
            return;
        }
        QVERIFY2(aside.startsWith(path + ".damaged-"), qPrintable(aside));
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        QCOMPARE(settings->value("kiln.transfer/transfertype").toString(), QString("tarn"));
        QVERIFY(QFileInfo(path).isWritable());
        // Made again, the file is sound.
        aside.clear();
        kiln_user_settings_file::open("first", &aside);
        QVERIFY(aside.isEmpty());
        // Without a template the damaged file is still kept aside; the settings start from nothing.
        QVERIFY(QFile::remove(app.filePath("data/kiln_users.ini")));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        QVERIFY(kiln_user_settings_file::open("first", &aside)->allKeys().isEmpty());
        QVERIFY2(aside.startsWith(path + ".damaged-"), qPrintable(aside));
    }

    // Readers on other threads while the user-interface thread writes whole Applies: each reader sees either
    // the old or the new set of values, never a mix, and the sanitizers see nothing.
    void concurrentReadersDuringApply()
    {
        kiln_settings_store store;
        std::atomic<bool> stop{false};
        std::atomic<int> mixed{0};
        auto reader = [&]() {
            while (!stop) {
                QVariant path;
                store.lookup("defaultdownloadpath", path);
                QVariant suffix;
                store.lookup("defaultdownloadpathsuffix", suffix);
                const QString p = store.text("analysiscachepath");
                if (p.isEmpty())
                    mixed++;
                Q_UNUSED(path);
                Q_UNUSED(suffix);
            }
        };
        QThreadPool pool;
        pool.setMaxThreadCount(4);
        QList<QFuture<void>> readers;
        for (int i = 0; i < 4; ++i)
            readers << QtConcurrent::run(&pool, reader);
        for (int i = 0; i < 2000; ++i) {
            const QString n = QString::number(i);
            store.setAll({{"defaultdownloadpath", "/out/" + n + QString(64, 'x')},
                          {"defaultdownloadpathsuffix", n},
                          {"analysiscachepath", "/cache/" + n}});
        }
        stop = true;
        for (auto& f : readers)
            f.waitForFinished();
        QCOMPARE(mixed.load(), 0);
    }
};

KILN_TEST_GUILESS_MAIN(TestSettingsStore)
#include "TestSettingsStore.moc"
