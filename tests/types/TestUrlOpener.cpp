// Links that carry a session token reach the browser whole and the console not at all, whatever the desktop's
// opener does: it may be missing, fail and print the URL, or be refused.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "ConsoleCapture.h"
#include "kiln_shell.h"
#include "kiln_testmain.h"
#include "kiln_urlopener.h"

namespace {

const char kToken[] = "tok-5ecret-77";

} // namespace

class TestUrlOpener final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void noTokenReachesTheConsole_data();
    void noTokenReachesTheConsole();

private:
    QTemporaryDir m_dir;
    QString m_record;
};

void TestUrlOpener::init()
{
    m_record = m_dir.filePath("opened.txt");
    QFile::remove(m_record);
    // An opener that fails the way a desktop without a browser does: it names the URL on both streams.
    const QString opener = m_dir.filePath("xdg-open");
    QFile script(opener);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QString("#!/bin/sh\necho \"opening $1\"\necho \"no method available for opening '$1'\" >&2\n"
                         "printf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\nexit 3\n")
                     .arg(m_record)
                     .toUtf8());
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    // Whichever program the client starts for a link, it is this one.
    qputenv("BROWSER", QFile::encodeName(opener));
    kiln_shell::setOpenerProgram(opener);
}

void TestUrlOpener::cleanup()
{
    qunsetenv("BROWSER");
    kiln_shell::setOpenerProgram(QString());
}

void TestUrlOpener::noTokenReachesTheConsole_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("openerThere");
    QTest::addColumn<bool>("opened");
    const QString personal = QString("http://127.0.0.1:18080/amberfield/api/user/redirect?key=k-9&url=http%3A%2F%2Fa"
                                     "&username=demo&token=%1")
                                 .arg(kToken);
    QTest::addRow("opener fails") << personal << true << true;
    QTest::addRow("no opener") << personal << false << false;
    QTest::addRow("refused scheme") << QString("ftp://demo:%1@127.0.0.1/x?token=%1").arg(kToken) << true << false;
}

void TestUrlOpener::noTokenReachesTheConsole()
{
    QFETCH(QString, url);
    QFETCH(bool, openerThere);
    QFETCH(bool, opened);
    if (!openerThere) {
        kiln_shell::setOpenerProgram(m_dir.filePath("missing/xdg-open"));
        qputenv("BROWSER", QFile::encodeName(m_dir.filePath("missing/xdg-open")));
    }
    ConsoleCapture console(m_dir.filePath("console.txt"));
    const bool result = kiln_urlopener::openServiceUrl(url);
    if (opened) {
        // The browser gets the whole link; wait until the opener has written everything it writes.
        QTRY_VERIFY(QFile::exists(m_record));
        QTest::qWait(100);
    }
    const QByteArray written = console.text();
    QCOMPARE(result, opened);
    QVERIFY2(!written.contains(kToken), written.constData());
    QVERIFY2(!written.contains("k-9"), written.constData());
    if (opened) {
        QFile record(m_record);
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(record.readAll()), url);
    } else {
        // The failure is still told, by host and path.
        QVERIFY2(written.contains("127.0.0.1"), written.constData());
    }
}

KILN_TEST_MAIN(TestUrlOpener)

#include "TestUrlOpener.moc"
