#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "TestAppFolder.h"
#include "TestSkin.h"
#include "kiln_testmain.h"
#include "kiln_types.h"

/// The message-box program as a real process on its own X server (Xvfb), answered with xdotool.
class TestMessageBoxApp final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppFolder> m_app;
    QProcess m_xvfb;
    QString m_display;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = m_app->environment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return env;
    }
    bool xdotool(const QStringList& args, QByteArray* output = nullptr)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), args);
        if (!tool.waitForFinished(kiln_test::kEventBoundMs))
            return false;
        if (output)
            *output = tool.readAllStandardOutput();
        return tool.exitCode() == 0;
    }
    /// Starts the program, waits for its window and returns the window id.
    QByteArray startBox(QProcess& box, const QString& title)
    {
        box.setProcessEnvironment(environment());
        box.start(QStringLiteral(KILN_MESSAGEBOX_APP), {QStringLiteral("the text"), title});
        QByteArray id;
        bool found = false;
        // Until the window maps or the program ends; an instrumented program under Xvfb on a loaded machine can take
        // tens of seconds to map its window.
        (void)QTest::qWaitFor(
            [&]() {
                found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(box.processId())},
                                &id)
                        && !id.trimmed().isEmpty();
                return found || box.state() == QProcess::NotRunning;
            },
            2 * kiln_test::kEventBoundMs);
        if (!found)
            qWarning("no window; the program %s (exit code %d): %s",
                     box.state() == QProcess::NotRunning ? "ended" : "still runs", box.exitCode(),
                     box.readAllStandardError().constData());
        return found ? id.trimmed().split('\n').first() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_app.reset(new TestAppFolder);
        QVERIFY(TestSkin::installInto(m_app->path()));
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("Xvfb and xdotool are needed to drive the program");
        // Each box is the server's only client: without -noreset the server resets as one box ends, and the next
        // box, connecting during that reset, could not open the display.
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("800x600x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                      QStringLiteral("-noreset")});
        QVERIFY(m_xvfb.waitForStarted(kiln_test::kEventBoundMs));
        QVERIFY(QTest::qWaitFor([&]() { return m_xvfb.canReadLine(); }, kiln_test::kEventBoundMs));
        m_display = QLatin1Char(':') + QString::fromLatin1(m_xvfb.readLine().trimmed());
    }

    void cleanupTestCase()
    {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(3000);
        }
    }

    void fewerThanTwoArgumentsExitWithZero_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addRow("none") << QStringList{};
        QTest::addRow("one") << QStringList{QStringLiteral("text only")};
    }

    void fewerThanTwoArgumentsExitWithZero()
    {
        QFETCH(QStringList, args);
        QProcess box;
        box.setProcessEnvironment(environment());
        box.start(QStringLiteral(KILN_MESSAGEBOX_APP), args);
        QVERIFY(kiln_test::waitForExit(box, kiln_test::kEventBoundMs));
        QCOMPARE(box.exitCode(), 0);
    }

    void exitsWithTheAnswer_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("exitCode");
        QTest::addRow("Enter presses OK") << QStringList{QStringLiteral("Return")} << 1;
        QTest::addRow("Escape cancels") << QStringList{QStringLiteral("Escape")} << 0;
    }

    void exitsWithTheAnswer()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, exitCode);
        QProcess box;
        const QByteArray window = startBox(box, QStringLiteral("crash report"));
        QVERIFY2(!window.isEmpty(), "the message box did not appear");
        QByteArray name;
        QVERIFY(xdotool({QStringLiteral("getwindowname"), QString::fromLatin1(window)}, &name));
        QVERIFY(
            xdotool(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window),
                                QStringLiteral("key"), QStringLiteral("--clearmodifiers")}
                    + keys));
        QVERIFY(kiln_test::waitForExit(box, 10000));
        QCOMPARE(box.exitStatus(), QProcess::NormalExit);
        QCOMPARE(box.exitCode(), exitCode);
    }

    void damagedDefaultsShowTheBox_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("garbage") << QByteArray("\x89\x00\xff[[[\x01\x02=\x7f\n\xfe\xfd", 14);
        QTest::addRow("cut before the skin") << QByteArray("[kiln.general]\nlanguage=kiln_amber");
    }

    void damagedDefaultsShowTheBox()
    {
        QFETCH(QByteArray, content);
        QFile ini(m_app->iniFile());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray sound = ini.readAll();
        ini.close();
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(ini.write(content), qint64(content.size()));
        ini.close();
        QProcess box;
        const QByteArray window = startBox(box, QStringLiteral("app start"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(sound);
        ini.close();
        QVERIFY2(!window.isEmpty(), "the message box did not appear");
        QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window),
                         QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")}));
        QVERIFY(kiln_test::waitForExit(box, 10000));
        QCOMPARE(box.exitCode(), 1);
    }

    void missingSkinShowsNoBox()
    {
        kiln_types::setValue(QStringLiteral("kiln.skin/current"), QStringLiteral("nosuchskin"), m_app->iniFile());
        QProcess box;
        box.setProcessEnvironment(environment());
        box.start(QStringLiteral(KILN_MESSAGEBOX_APP), {QStringLiteral("text"), QStringLiteral("title")});
        QVERIFY(kiln_test::waitForExit(box, kiln_test::kEventBoundMs));
        QCOMPARE(box.exitCode(), 2);
        kiln_types::setValue(QStringLiteral("kiln.skin/current"), QStringLiteral("default"), m_app->iniFile());
    }
};

KILN_TEST_GUILESS_MAIN(TestMessageBoxApp)
#include "TestMessageBoxApp.moc"
