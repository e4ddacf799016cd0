// A link or a folder that no program opens is told to the user with the address or path to copy; one that opens
// shows nothing.
#include <QtTest>

#include "MessageBoxCapture.h"
#include "TestAppFolder.h"
#include "UrlOpenerCapture.h"
#include "kiln_opennotice.h"
#include "kiln_testmain.h"

class TestOpenNotice final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_app.isValid()); }

    void aLinkOrFolderThatNothingOpensIsTold_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("notice");
        const QString help = QStringLiteral("https://help.example.test/start");
        const QString redirect = QStringLiteral("https://farm.example.test/redirect?key=K1&token=T2");
        QTest::addRow("help opens") << false << help << QString() << true << QString();
        QTest::addRow("help opens nowhere")
            << false << help << QString() << false
            << QStringLiteral("No program opened the link. Copy its address into your browser:\n") + help;
        QTest::addRow("a redirect names its page, not its token")
            << false << redirect << QStringLiteral("https://farm.example.test/recharge") << false
            << QStringLiteral("No program opened the link. Copy its address into your browser:\n"
                              "https://farm.example.test/recharge");
        QTest::addRow("a refused link is told too")
            << false << QStringLiteral("file:///etc/passwd") << QString() << true
            << QStringLiteral("No program opened the link. Copy its address into your browser:\nfile:///etc/passwd");
        QTest::addRow("folder opens") << true << QStringLiteral("/tmp/out/") << QString() << true << QString();
        QTest::addRow("folder opens nowhere")
            << true << QStringLiteral("/tmp/out/../renders/") << QString() << false
            << QStringLiteral("No program opened the folder. Its path:\n/tmp/renders");
    }

    void aLinkOrFolderThatNothingOpensIsTold()
    {
        QFETCH(bool, folder);
        QFETCH(QString, target);
        QFETCH(QString, shown);
        QFETCH(bool, opens);
        QFETCH(QString, notice);
        UrlOpenerCapture opener;
        opener.setOpens(opens);
        MessageBoxCapture boxes;
        QWidget parent;
        const bool opened =
            folder ? kiln_opennotice::openFolder(&parent, target) : kiln_opennotice::openLink(&parent, target, shown);
        QCOMPARE(opened, notice.isEmpty());
        QCOMPARE(boxes.count(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty()) {
            QCOMPARE(boxes.shown().first().text, notice);
            QVERIFY(!boxes.shown().first().text.contains(QLatin1String("T2")));
            QCOMPARE(boxes.shown().first().visibleButtons, QStringList{"btn_ok"});
        }
    }

private:
    TestAppFolder m_app;
};

KILN_TEST_MAIN(TestOpenNotice)
#include "TestOpenNotice.moc"
