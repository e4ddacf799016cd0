#include "qftp.h"
#include "tarn_c_ftpnamecheck.h"

#include "kiln_testmain.h"

#include <QtTest>

/// The FTP listing parser over Unix, DOS and MLSD lines, odd dates, links, hostile names and lines of no form, and
/// which names a listing must confirm after an upload.
class TestFtpListing final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesLines_data();
    void parsesLines();
    void timeWithoutYearIsRecent();
    void timesCarryTheirUnit_data();
    void timesCarryTheirUnit();
    void rejectsOtherLines_data();
    void rejectsOtherLines();
    void readableAndWritableFollowTheOwner();
    void entriesCopyDeeply();
    void parsesMlsdLines_data();
    void parsesMlsdLines();
    void rejectsOtherMlsdLines_data();
    void rejectsOtherMlsdLines();
    void namesAServerMayBend_data();
    void namesAServerMayBend();
    void changedFormsOfAName_data();
    void changedFormsOfAName();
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

void TestFtpListing::timesCarryTheirUnit_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("mlsd");
    QTest::addColumn<qint64>("unit");
    QTest::addRow("unix time of day") << QByteArray("-rw-r--r-- 1 u g 1 Feb 10 12:30 f") << false
                                      << qint64(QUrlInfo::Minute);
    QTest::addRow("unix time of day, single-digit day")
        << QByteArray("-rw-r--r-- 1 u g 1 Feb  3 12:30 f") << false << qint64(QUrlInfo::Minute);
    QTest::addRow("unix date with its year")
        << QByteArray("-rw-r--r-- 1 u g 1 Jan 05  2019 f") << false << qint64(QUrlInfo::Day);
    QTest::addRow("unix date, one blank before its year")
        << QByteArray("-rw-r--r-- 1 u g 1 Jan 05 2019 f") << false << qint64(QUrlInfo::Day);
    QTest::addRow("dos") << QByteArray("12-31-18  11:59AM              1234 a.exr") << false
                         << qint64(QUrlInfo::Minute);
    QTest::addRow("mlsd") << QByteArray("type=file;size=7;modify=20261229123005; f") << true
                          << qint64(QUrlInfo::Second);
}

void TestFtpListing::timesCarryTheirUnit()
{
    // How finely a listing gives a time decides how long after it a partial file's record may trust it.
    QFETCH(QByteArray, line);
    QFETCH(bool, mlsd);
    QUrlInfo info;
    QVERIFY(mlsd ? QFtpDTP::parseMlsd(line, &info) : QFtpDTP::parseDir(line, QString(), &info));
    QVERIFY(info.lastModified().isValid());
    QTEST(qint64(info.lastModifiedUnit()), "unit");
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
    // A DOS entry is readable; only a file is writable.
    QVERIFY(QFtpDTP::parseDir("01-05-19  02:05PM       <DIR>          folder", QString(), &info));
    QVERIFY(info.isReadable());
    QVERIFY(!info.isWritable());
    QVERIFY(QFtpDTP::parseDir("01-05-19  02:05PM                 7 file.txt", QString(), &info));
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

void TestFtpListing::parsesMlsdLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dir");
    QTest::addColumn<bool>("symLink");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QDateTime>("modified");

    const QDateTime when(QDate(2026, 12, 29), QTime(12, 30, 5), Qt::UTC);
    QTest::addRow("file") << QByteArray("type=file;size=20000;modify=20261229123005;perm=adfrw; frame.exr\r\n")
                          << "frame.exr" << false << false << qint64(20000) << when;
    QTest::addRow("facts in other case, fractions") << QByteArray("Type=File;Size=7;Modify=20261229123005.250; f\r\n")
                                                    << "f" << false << false << qint64(7) << when;
    QTest::addRow("folder") << QByteArray("type=dir;modify=20261229123005; sub\r\n") << "sub" << true << false
                            << qint64(0) << when;
    QTest::addRow("current folder") << QByteArray("type=cdir;modify=20261229123005; .\r\n") << "." << true << false
                                    << qint64(0) << when;
    QTest::addRow("link") << QByteArray("type=OS.unix=slink:/srv/a;size=1; l\r\n") << "l" << false << true << qint64(1)
                          << QDateTime();
    // The name is what follows the first blank, exactly: tabs, blanks at either end and UTF-8 bytes stay.
    QTest::addRow("tab and blanks in the name")
        << QByteArray("type=file;size=3;  a\tb.exr \r\n") << " a\tb.exr " << false << false << qint64(3) << QDateTime();
    QTest::addRow("utf-8 bytes") << QByteArray("type=file;size=3; \xc3\xbc.exr\r\n")
                                 << QString::fromLatin1("\xc3\xbc.exr") << false << false << qint64(3) << QDateTime();
    QTest::addRow("no facts") << QByteArray(" bare\r\n") << "bare" << false << false << qint64(0) << QDateTime();
    QTest::addRow("bad time and size left out")
        << QByteArray("type=file;size=x1;modify=2026; odd") << "odd" << false << false << qint64(0) << QDateTime();
}

void TestFtpListing::parsesMlsdLines()
{
    QFETCH(QByteArray, line);
    QUrlInfo info;
    QVERIFY(QFtpDTP::parseMlsd(line, &info));
    QTEST(info.name(), "name");
    QTEST(info.isDir(), "dir");
    QCOMPARE(info.isFile(), !info.isDir());
    QTEST(info.isSymLink(), "symLink");
    QTEST(info.size(), "size");
    QFETCH(QDateTime, modified);
    QCOMPARE(info.lastModified().isValid(), modified.isValid());
    if (modified.isValid())
        QCOMPARE(info.lastModified().toMSecsSinceEpoch(), modified.toMSecsSinceEpoch());
}

void TestFtpListing::rejectsOtherMlsdLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("only a line end") << QByteArray("\r\n");
    QTest::addRow("facts without a name") << QByteArray("type=file;size=1;\r\n");
    QTest::addRow("facts and a blank only") << QByteArray("type=file;size=1; \r\n");
    QTest::addRow("line break in the name") << QByteArray("type=file;size=1; a\rb\r\n");
}

void TestFtpListing::rejectsOtherMlsdLines()
{
    QFETCH(QByteArray, line);
    QUrlInfo info;
    QVERIFY(!QFtpDTP::parseMlsd(line, &info));
    QVERIFY(!info.isValid());
}

void TestFtpListing::namesAServerMayBend_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bendable");
    QTest::addRow("plain") << "frame_0001.exr" << false;
    QTest::addRow("blank, brackets, percent") << "shot [1] 100%.exr" << false;
    QTest::addRow("leading dash and dot") << "-.hidden.exr" << false;
    QTest::addRow("tab inside") << "a\tb.exr" << true;
    QTest::addRow("other control character") << "a\x01"
                                                "b.exr"
                                             << true;
    QTest::addRow("leading blank") << " lead.exr" << true;
    QTest::addRow("trailing blank") << "trail.exr " << true;
    QTest::addRow("trailing dot") << "frame." << true;
    QTest::addRow("character Windows refuses") << "a:b.exr" << true;
    QTest::addRow("question mark") << "why?.exr" << true;
    QTest::addRow("beyond ASCII") << QStringLiteral("ünï.exr") << true;
    QTest::addRow("delete character") << "a\x7f" << true;
}

void TestFtpListing::namesAServerMayBend()
{
    QFETCH(QString, name);
    QTEST(FtpStoredNameCheck::mayBeBent(name), "bendable");
}

void TestFtpListing::changedFormsOfAName_data()
{
    using Change = FtpStoredNameCheck::Change;
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("where");
    QTest::addColumn<bool>("changed");
    const int anywhere = int(Change::Anywhere);
    const int atTheEnd = int(Change::AtTheEnd);
    QTest::addRow("tab inside") << "d\te"
                                << "d_e" << anywhere << true;
    QTest::addRow("tab inside, ends only") << "d\te"
                                           << "d_e" << atTheEnd << false;
    QTest::addRow("leading blanks") << "  lead"
                                    << "__lead" << anywhere << true;
    QTest::addRow("leading blank, ends only") << " lead"
                                              << "_lead" << atTheEnd << false;
    QTest::addRow("trailing blank and tab, ends only") << "trail \t"
                                                       << "trail__" << atTheEnd << true;
    QTest::addRow("blank inside stays") << "a b\t"
                                        << "a_b_" << anywhere << false;
    QTest::addRow("beyond ASCII, as the wire carries it")
        << QString::fromLatin1("\xc3\xbc.exr") << "__.exr" << anywhere << true;
    QTest::addRow("another character") << "a\tb"
                                       << "a-b" << anywhere << false;
    QTest::addRow("plain character changed") << "ab\t"
                                             << "_b_" << anywhere << false;
    QTest::addRow("the same name") << "a\tb"
                                   << "a\tb" << anywhere << false;
    QTest::addRow("another length") << "a\tb"
                                    << "a_b_" << anywhere << false;
}

void TestFtpListing::changedFormsOfAName()
{
    QFETCH(QString, asked);
    QFETCH(QString, stored);
    QFETCH(int, where);
    QTEST(FtpStoredNameCheck::mayBeBentInto(asked, stored, FtpStoredNameCheck::Change(where)), "changed");
}

KILN_TEST_GUILESS_MAIN(TestFtpListing)
#include "TestFtpListing.moc"
