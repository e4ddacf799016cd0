// The 3ds Max plug-in's text conversions, settings file and rolling logs.

#include "OrvoFixture.h"
#include "OrvoRenderingLog.h"
#include "StringTable.h"
#include "TextConversions.h"

#include "kiln_testmain.h"

#include <clocale>

using namespace orvo;
using namespace orvo_test;

class TestOrvoSupport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversions()
    {
        const std::wstring chinese = L"渲染农场 场景";
        std::setlocale(LC_ALL, "C.UTF-8");
        const std::string gbk = toNarrowText(chinese);
        QCOMPARE(gbk, std::string("\xe4\xd6\xc8\xbe\xc5\xa9\xb3\xa1 \xb3\xa1\xbe\xb0"));
        QCOMPARE(toWideText(gbk), chinese);
        // The host's locale is never changed by a conversion.
        QCOMPARE(QString::fromLatin1(std::setlocale(LC_ALL, nullptr)), QStringLiteral("C.UTF-8"));
        QCOMPARE(fromUtf8(toUtf8(chinese)), chinese);
        QCOMPARE(fromUtf8(std::string("ab\0cd", 5)), std::wstring(L"ab"));
        // Text that code page 936 cannot hold, and broken UTF-8, do not stop the conversion.
        QCOMPARE(toNarrowText(L"a\U0001F600b"), std::string("a?b"));
        QCOMPARE(fromUtf8("a\xff"
                          "b"),
                 std::wstring(L"a\uFFFDb"));
    }

    void characterSets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("withoutDots");
        QTest::addColumn<bool>("forbidden");
        QTest::newRow("blanks") << "  two words  "
                                << "two words"
                                << "  two words  " << false;
        QTest::newRow("tab stays") << "\tname "
                                   << "\tname"
                                   << "\tname " << false;
        QTest::newRow("only blanks") << "   "
                                     << ""
                                     << "   " << false;
        QTest::newRow("dots and colon") << "a.b:c."
                                        << "a.b:c."
                                        << "ab:c" << true;
        QTest::newRow("empty") << ""
                               << ""
                               << "" << false;
    }

    void characterSets()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QFETCH(QString, withoutDots);
        QFETCH(bool, forbidden);
        QCOMPARE(QString::fromStdWString(trimBlanks(wide(text))), trimmed);
        QCOMPARE(QString::fromStdWString(removeChars(wide(text), L".")), withoutDots);
        QCOMPARE(QString::fromStdWString(removeChars(wide(text), L"")), text);
        QCOMPARE(containsAnyOf(wide(text), kForbiddenNameChars), forbidden);
        QCOMPARE(containsAnyOf(kForbiddenNameChars, wide(text)), forbidden);
    }

    void clientInfo_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("lowest");
        QTest::newRow("plain") << QByteArray("[general]\nip=127.0.0.1\nport=9999\nlowerversion=1.3.5\n") << 9999
                               << "127.0.0.1"
                               << "1.3.5";
        QTest::newRow("blanks and letters") << QByteArray("[general]\nport=   9999abc\n") << 9999 << ""
                                            << "";
        QTest::newRow("letters only") << QByteArray("[general]\nport=abc\n") << 0 << ""
                                      << "";
        QTest::newRow("negative") << QByteArray("[general]\nport=-1\n") << -1 << ""
                                  << "";
        QTest::newRow("capital section") << QByteArray("[General]\nIP=localhost\nPort=81\n") << 81 << "localhost"
                                         << "";
        QTest::newRow("no section") << QByteArray("ip=127.0.0.1\nport=9999\n") << 0 << ""
                                    << "";
        QTest::newRow("other section") << QByteArray("[other]\nport=1\n[general]\nport=2\n") << 2 << ""
                                       << "";
    }

    void clientInfo()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, port);
        QFETCH(QString, ip);
        QFETCH(QString, lowest);
        PluginRootFixture root;
        root.writeSettings(settings);
        ClientInfo info;
        QCOMPARE(readClientInfo(info, SceneInfo::instance().log()), 1);
        QCOMPARE(info.port, port);
        QCOMPARE(QString::fromStdWString(info.ip), ip);
        QCOMPARE(QString::fromStdWString(info.lowestVersion), lowest);
        QCOMPARE(QString::fromStdWString(info.jsonFolder), root.root() + "/json");
        QCOMPARE(QString::fromStdWString(info.analysisScript), root.root() + "/script/MaxRenderGlobalsParser.mse");
    }

    void versions_data()
    {
        QTest::addColumn<QString>("lowest");
        QTest::addColumn<int>("order");
        QTest::newRow("same") << "1.3.5" << 0;
        QTest::newRow("older") << "1.3.4" << -1;
        QTest::newRow("newer") << "1.3.6" << 1;
        QTest::newRow("newer minor") << "1.4" << 1;
        QTest::newRow("newer by number") << "1.3.10" << 1;
        QTest::newRow("missing part") << "1.3" << -1;
    }

    void versions()
    {
        QFETCH(QString, lowest);
        QFETCH(int, order);
        QCOMPARE(compareVersions(wide(lowest), pluginVersion()), order);
    }

    void logFolder_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("folder");
        QTest::newRow("version") << QByteArray("[general]\nlowerversion=1.3.5\n") << "log1.3.5";
        QTest::newRow("none") << QByteArray("[general]\n") << "log";
        QTest::newRow("a path is no version") << QByteArray("[general]\nlowerversion=../../x\n") << "log";
    }

    void logFolder()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, folder);
        PluginRootFixture root;
        root.writeSettings(settings);
        OrvoRenderingLog log("kiln_http", 2, 5);
        QCOMPARE(QString::fromStdString(log.folder()), root.root() + "/" + folder);
        log.write("one line", "INFO");
        QFile file(QString::fromStdString(log.currentFile()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray line = file.readAll();
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} \\[INFO\\] one line\r\n$")
                    .match(QString::fromLatin1(line))
                    .hasMatch());
    }

    void rollOver()
    {
        PluginRootFixture root;
        root.writeSettings("[general]\n");
        OrvoRenderingLog log("kiln_http", 2, 5);
        const QString folder = QString::fromStdString(log.folder());
        for (int i = 1; i <= 4; ++i) {
            QFile older(folder + QStringLiteral("/kiln_http%1.log").arg(i));
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write(QByteArray::number(i));
        }
        const std::string chunk(64 * 1024, 'x');
        for (int i = 0; i < 32; ++i)
            log.write(chunk, "INFO");
        // The line that crossed 2 MB was written whole, then the files moved up and the oldest went.
        QCOMPARE(QFileInfo(folder + "/kiln_http.log").size(), 0);
        QVERIFY(QFileInfo(folder + "/kiln_http1.log").size() >= 2 * 1024 * 1024);
        QCOMPARE(QFileInfo(folder + "/kiln_http2.log").size(), 1);
        QFile newest(folder + "/kiln_http4.log");
        QVERIFY(newest.open(QIODevice::ReadOnly));
        QCOMPARE(newest.readAll(), QByteArray("3"));
        QVERIFY(!QFile::exists(folder + "/kiln_http5.log"));
        log.write("after", "WARN");
        QVERIFY(QFileInfo(folder + "/kiln_http.log").size() > 0);
    }

    void languageMarker()
    {
        QCOMPARE(orvo::languageMarker(), 1u);
        overrideTableString(strings::LanguageMarker, L"0");
        QCOMPARE(orvo::languageMarker(), 1033u);
        overrideTableString(strings::LanguageMarker, L"");
        QCOMPARE(orvo::languageMarker(), 1u);
    }
};

KILN_TEST_GUILESS_MAIN(TestOrvoSupport)
#include "TestOrvoSupport.moc"
