#include "qftp.h"

#include "kiln_testmain.h"

#include <QtTest>

/// The FTP listing parser over Unix and DOS lines, odd dates, links, hostile names and lines of neither form.
class TestFtpListing final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesLines_data();
    void parsesLines();
    void timeWithoutYearIsRecent();
    void rejectsOtherLines_data();
    void rejectsOtherLines();
    void readableAndWritableFollowTheOwner();
    void entriesCopyDeeply();
};

void TestFtpListing::parsesLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dir");
    QTest::addColumn<bool>("symLink");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QDate>("date");

    QTest::addRow("unix folder with year") << QByteArray("drwxr-xr-x   2 user group 4096 Jan 05  2019 dir\r\n") << "dir"
                                           << true << false << qint64(4096) << 0755 << "user" << QDate(2019, 1, 5);
    QTest::addRow("unix file, single-digit day")
        << QByteArray("-rwxr-x---   1 own grp 1234 Mar  3  2020 file.txt\r\n") << "file.txt" << false << false
        << qint64(1234) << 0750 << "own" << QDate(2020, 3, 3);
    QTest::addRow("unix link") << QByteArray("lrwxrwxrwx 1 u g 7 Feb 10  2020 link -> target\r\n") << "link" << false
                               << true << qint64(7) << 0777 << "u" << QDate(2020, 2, 10);
    QTest::addRow("unix link to a folder, time of day")
        << QByteArray("lrwxrwxrwx 1 u g 4 Feb 10 12:30 shots -> /srv/shots\r\n") << "shots" << false << true
        << qint64(4) << 0777 << "u" << QDate();
    QTest::addRow("unix name with leading and trailing blanks")
        << QByteArray("-rw-r--r-- 1 u g 12 Dec 31  2018   lead and trail  \r\n") << "  lead and trail  " << false
        << false << qint64(12) << 0644 << "u" << QDate(2018, 12, 31);
    QTest::addRow("unix name of blanks only") << QByteArray("-rw-r--r-- 1 u g 3 Dec 31  2018    \n") << "   " << false
                                              << false << qint64(3) << 0644 << "u" << QDate(2018, 12, 31);
    QTest::addRow("unix name with spaces")
        << QByteArray("-rw-r--r-- 1 u g 12 Dec 31  2018 my scene v2.max") << "my scene v2.max" << false << false
        << qint64(12) << 0644 << "u" << QDate(2018, 12, 31);
    QTest::addRow("unix size above 4 GiB")
        << QByteArray("-rw-r--r-- 1 u g 10737418240 Jun 01  2021 big.exr") << "big.exr" << false << false
        << qint64(10737418240LL) << 0644 << "u" << QDate(2021, 6, 1);
    // Names a hostile server may send: the parser keeps them as text; the transfer method never makes paths of them.
    QTest::addRow("unix name with dots and slashes")
        << QByteArray("-rw-r--r-- 1 u g 1 Jan 01  2020 ../../etc/passwd") << "../../etc/passwd" << false << false
        << qint64(1) << 0644 << "u" << QDate(2020, 1, 1);
    // Unusual spacing and fields: read as the full listing patterns read them.
    QTest::addRow("unix line without a group") << QByteArray("-rw-r--r-- 1 u  12 Jan 05  2019 f") << "f" << false
                                               << false << qint64(12) << 0644 << "u" << QDate(2019, 1, 5);
    QTest::addRow("unix fields between tabs") << QByteArray("-rw-r--r--\t1\tu\tg\t12\tJan\t05\t2019\tf") << "f" << false
                                              << false << qint64(12) << 0644 << "u" << QDate();
    QTest::addRow("unix month in lower case") << QByteArray("-rw-r--r-- 1 u g 1 jan 05  2019 f") << "f" << false
                                              << false << qint64(1) << 0644 << "u" << QDate(2019, 1, 5);
    QTest::addRow("unix size past 64 bits") << QByteArray("-rw-r--r-- 1 u g 99999999999999999999 Jan 05  2019 f") << "f"
                                            << false << false << qint64(0) << 0644 << "u" << QDate(2019, 1, 5);
    QTest::addRow("unix name cut at a line break") << QByteArray("drwxr-xr-x 2 u g 4096 Jan 05  2019 a b\nc") << "a b"
                                                   << true << false << qint64(4096) << 0755 << "u" << QDate(2019, 1, 5);
    QTest::addRow("dos folder") << QByteArray("01-05-19  02:05PM       <DIR>          folder\r\n") << "folder" << true
                                << false << qint64(0) << 0666 << "" << QDate(2019, 1, 5);
    QTest::addRow("dos executable") << QByteArray("12-31-18  11:59AM              1234 app.exe") << "app.exe" << false
                                    << false << qint64(1234) << 0777 << "" << QDate(2018, 12, 31);
    QTest::addRow("dos executable in capitals")
        << QByteArray("12-31-18  11:59AM              1234 APP.EXE") << "APP.EXE" << false << false << qint64(1234)
        << 0666 << "" << QDate(2018, 12, 31);
    QTest::addRow("dos shortcut") << QByteArray("03-04-21  09:00AM                10 Scene.LNK") << "Scene.LNK" << false
                                  << true << qint64(10) << 0666 << "" << QDate(2021, 3, 4);
    QTest::addRow("dos three-digit year")
        << QByteArray("12-31-118  11:59AM  5 a") << "a" << false << false << qint64(5) << 0666 << "" << QDate();
    QTest::addRow("dos four-digit year") << QByteArray("07-08-2020  10:30PM               5 a.txt") << "a.txt" << false
                                         << false << qint64(5) << 0666 << "" << QDate();
}

void TestFtpListing::parsesLines()
{
    QFETCH(QByteArray, line);
    QUrlInfo info;
    QVERIFY(QFtpDTP::parseDir(line, QString(), &info));
    QTEST(info.name(), "name");
    QTEST(info.isDir(), "dir");
    QCOMPARE(info.isFile(), !info.isDir() || false);
    QTEST(info.isSymLink(), "symLink");
    QTEST(info.size(), "size");
    QTEST(info.permissions(), "permissions");
    QTEST(info.owner(), "owner");
    QFETCH(QDate, date);
    if (date.isValid())
        QCOMPARE(info.lastModified().date(), date);
}

void TestFtpListing::timeWithoutYearIsRecent()
{
    const QDateTime now = QDateTime::currentDateTime();
    // A date with a time instead of a year lies in this year, or in the last when it would be more than a day ahead.
    const QDateTime past = now.addDays(-40);
    const QDateTime ahead = now.addDays(10);
    const QLocale c = QLocale::c();
    const auto line = [&c](const QDateTime& when) {
        return QByteArray("-rw-r--r-- 1 u g 1 ") + c.toString(when, QStringLiteral("MMM dd hh:mm")).toLatin1()
               + QByteArray(" f");
    };
    QUrlInfo info;
    QVERIFY(QFtpDTP::parseDir(line(past), QString(), &info));
    QCOMPARE(info.lastModified().date(), past.date());
    QCOMPARE(info.lastModified().time().minute(), past.time().minute());
    QVERIFY(QFtpDTP::parseDir(line(ahead), QString(), &info));
    QCOMPARE(info.lastModified().date(), ahead.date().addYears(-1));
}

void TestFtpListing::rejectsOtherLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("only a line end") << QByteArray("\r\n");
    QTest::addRow("block total") << QByteArray("total 12\r\n");
    QTest::addRow("missing path") << QByteArray("ls: /x: No such file or directory\r\n");
    QTest::addRow("short permissions") << QByteArray("drwxr-x 2 u g 1 Jan 05  2019 d");
    QTest::addRow("unknown kind") << QByteArray("crw-r--r-- 1 u g 1 Jan 05  2019 tty");
    QTest::addRow("dos without time") << QByteArray("01-05-19       <DIR>          folder");
    QTest::addRow("binary noise") << QByteArray("\x01\x02\xff\xfe\x00 garbage", 14);
}

void TestFtpListing::rejectsOtherLines()
{
    QFETCH(QByteArray, line);
    QUrlInfo info;
    QVERIFY(!QFtpDTP::parseDir(line, QString(), &info));
    QVERIFY(!info.isValid());
}

void TestFtpListing::readableAndWritableFollowTheOwner()
{
    QUrlInfo info;
    QVERIFY(QFtpDTP::parseDir("-rwxr-x---   1 own grp 1234 Mar  3  2020 f", QString(), &info));
    QVERIFY(!info.isReadable());
    QVERIFY(!info.isWritable());
    QVERIFY(QFtpDTP::parseDir("-rwxr-x---   1 own grp 1234 Mar  3  2020 f", QStringLiteral("own"), &info));
    QVERIFY(info.isReadable());
    QVERIFY(info.isWritable());
    QVERIFY(QFtpDTP::parseDir("-rw-rw-rw-   1 own grp 1 Mar  3  2020 f", QString(), &info));
    QVERIFY(info.isReadable());
    QVERIFY(info.isWritable());
}

void TestFtpListing::entriesCopyDeeply()
{
    QUrlInfo empty;
    QVERIFY(!empty.isValid());
    QCOMPARE(empty.size(), qint64(0));
    QVERIFY(!empty.isFile());
    QUrlInfo a;
    a.setName(QStringLiteral("a"));
    QVERIFY(a.isFile() && a.isReadable() && a.isWritable());
    QUrlInfo b = a;
    b.setName(QStringLiteral("b"));
    QCOMPARE(a.name(), QStringLiteral("a"));
    QCOMPARE(b.name(), QStringLiteral("b"));
}

KILN_TEST_GUILESS_MAIN(TestFtpListing)
#include "TestFtpListing.moc"
