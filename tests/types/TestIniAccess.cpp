#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include "kiln_testmain.h"
#include "kiln_types.h"

class TestIniAccess final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingKeyOrFileGivesEmpty();
    void valueRoundTripsInItsGroup();
    void unquotedCommasAreAList();
    void writtenCommasReadBackWhole();
    void nonAsciiTextRoundTrips();
    void valueIsOnDiskBeforeReturn();
    void changesOnDiskAreSeen_data();
    void changesOnDiskAreSeen();

private:
    QString writeIni(const QByteArray& text);
    static bool makeOld(const QString& path);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniAccess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

bool TestIniAccess::makeOld(const QString& path)
{
    const struct timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), anHourAgo, 0) == 0;
}

QString TestIniAccess::writeIni(const QByteArray& text)
{
    const QString path = m_dir->filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text);
    return path;
}

void TestIniAccess::missingKeyOrFileGivesEmpty()
{
    const QString ini = writeIni("[kiln.general]\nappid=7\n");
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/none"), ini), QString());
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.other/appid"), ini), QString());
    QVERIFY(kiln_types::getValues(QStringLiteral("kiln.general/none"), ini).isEmpty());

    const QString missing = m_dir->filePath(QStringLiteral("absent.ini"));
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/appid"), missing), QString());
    QVERIFY(kiln_types::getValues(QStringLiteral("kiln.general/appid"), missing).isEmpty());
    QVERIFY2(!QFile::exists(missing), "reading must not create the file");
}

void TestIniAccess::valueRoundTripsInItsGroup()
{
    const QString ini = writeIni("[kiln.general]\nappid=7\n[kiln.skin]\ncurrent=blue\n");
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/appid"), ini), QStringLiteral("7"));
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.skin/current"), ini), QStringLiteral("blue"));

    kiln_types::setValue(QStringLiteral("kiln.skin/current"), QStringLiteral("black"), ini);
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.skin/current"), ini), QStringLiteral("black"));
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/appid"), ini), QStringLiteral("7"));
}

void TestIniAccess::unquotedCommasAreAList()
{
    const QString ini = writeIni("[kiln.general]\norderlist=a, b,c\nsingle=one\n");
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/orderlist"), ini), QString());
    QCOMPARE(kiln_types::getValues(QStringLiteral("kiln.general/orderlist"), ini),
             QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QCOMPARE(kiln_types::getValues(QStringLiteral("kiln.general/single"), ini), QStringList(QStringLiteral("one")));
}

void TestIniAccess::writtenCommasReadBackWhole()
{
    const QString ini = writeIni("");
    kiln_types::setValue(QStringLiteral("kiln.general/orderlist"), QStringLiteral("a,b,c"), ini);
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/orderlist"), ini), QStringLiteral("a,b,c"));
}

void TestIniAccess::nonAsciiTextRoundTrips()
{
    const QString ini = writeIni("");
    const QString text = QStringLiteral("渲染农场 – Ærø");
    kiln_types::setValue(QStringLiteral("kiln.general/title"), text, ini);
    QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/title"), ini), text);

    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    QVERIFY2(!raw.contains(text.toUtf8()), "non-ASCII text is written with QSettings' escapes");
}

void TestIniAccess::valueIsOnDiskBeforeReturn()
{
    const QString ini = writeIni("");
    kiln_types::setValue(QStringLiteral("kiln.general/jobId"), QStringLiteral("123"), ini);
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("jobId=123"));
}

void TestIniAccess::changesOnDiskAreSeen_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("expected");
    QTest::addRow("rewritten in place, same size")
        << QByteArray("[g]\nk=7\n") << QByteArray("[g]\nk=8\n") << false << QStringLiteral("8");
    QTest::addRow("another file renamed over it")
        << QByteArray("[g]\nk=7\n") << QByteArray("[g]\nk=9\n") << true << QStringLiteral("9");
    QTest::addRow("created after a miss") << QByteArray() << QByteArray("[g]\nk=1\n") << false << QStringLiteral("1");
    QTest::addRow("removed") << QByteArray("[g]\nk=7\n") << QByteArray() << false << QString();
}

// Another process (the settings window of a second program, the updater) writes the files the client reads.
void TestIniAccess::changesOnDiskAreSeen()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, replaced);
    QFETCH(QString, expected);
    const QString ini = m_dir->filePath(QStringLiteral("settings.ini"));
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    if (!before.isEmpty()) {
        QVERIFY(write(ini, before));
        // Read once it has settled, as the client's files are; the change below comes later.
        QVERIFY(makeOld(ini));
    }
    const QString first = kiln_types::getValue(QStringLiteral("g/k"), ini);
    QCOMPARE(first.isEmpty(), before.isEmpty());

    if (after.isEmpty()) {
        QVERIFY(QFile::remove(ini));
    } else if (replaced) {
        const QString other = m_dir->filePath(QStringLiteral("other.ini"));
        QVERIFY(write(other, after));
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(ini).constData()) == 0);
    } else {
        QVERIFY(write(ini, after));
    }
    QCOMPARE(kiln_types::getValue(QStringLiteral("g/k"), ini), expected);
}

KILN_TEST_GUILESS_MAIN(TestIniAccess)
#include "TestIniAccess.moc"
