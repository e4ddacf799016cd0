// The protect layer: sealed data opens only under the key of the configuration folder that sealed it.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "kiln_protect.h"
#include "kiln_testmain.h"

namespace {

/// Points the configuration folder at another home, standing for another account, while it lives.
class OtherAccount
{
public:
    OtherAccount()
        : m_home(qgetenv("HOME"))
    {
        qputenv("HOME", QFile::encodeName(m_dir.path()));
    }
    ~OtherAccount() { qputenv("HOME", m_home); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
};

} // namespace

class TestProtect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripsAndHidesThePlainText()
    {
        const QByteArray secret = "correct horse battery staple";
        const QByteArray sealed = kiln_protect::protect(secret);
        QVERIFY(!sealed.isEmpty());
        QVERIFY(!sealed.contains(secret));
        QVERIFY(kiln_protect::protect(secret) != sealed); // a fresh nonce each time
        bool ok = false;
        QCOMPARE(kiln_protect::unprotect(sealed, &ok), secret);
        QVERIFY(ok);
    }

    void keyFileIsPrivateToItsOwner()
    {
        kiln_protect::protect("x");
        const QFile::Permissions permissions = QFile::permissions(kiln_protect::keyFile());
        QCOMPARE(permissions & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::Permissions());
        QCOMPARE(QFileInfo(kiln_protect::keyFile()).size(), 32);
    }

    void anotherAccountCannotUnprotect()
    {
        const QByteArray sealed = kiln_protect::protect("mine");
        const QString myKey = kiln_protect::keyFile();
        OtherAccount other;
        QVERIFY(kiln_protect::keyFile() != myKey);
        bool ok = true;
        QVERIFY(kiln_protect::unprotect(sealed, &ok).isEmpty());
        QVERIFY(!ok);
        kiln_protect::protect("theirs"); // their own key now exists, and still does not fit
        QVERIFY(kiln_protect::unprotect(sealed, &ok).isEmpty());
        QVERIFY(!ok);
    }

    void alteredOrForeignDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QByteArray flipped = kiln_protect::protect("secret");
        flipped[flipped.size() - 1] = char(flipped.at(flipped.size() - 1) ^ 1);
        QTest::addRow("flipped bit") << flipped;
        QTest::addRow("plain text") << QByteArray("hunter2");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("truncated") << kiln_protect::protect("secret").left(20);
    }
    void alteredOrForeignDataIsRefused()
    {
        QFETCH(QByteArray, data);
        bool ok = true;
        QVERIFY(kiln_protect::unprotect(data, &ok).isEmpty());
        QVERIFY(!ok);
    }
};

KILN_TEST_GUILESS_MAIN(TestProtect)
#include "TestProtect.moc"
