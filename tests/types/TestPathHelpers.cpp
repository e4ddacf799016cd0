#include <QDir>
#include <QtTest>

#include "kiln_pathform.h"
#include "kiln_safename.h"
#include "kiln_testmain.h"

Q_DECLARE_METATYPE(kiln_pathform::RootKind)

class TestPathHelpers final : public QObject
{
    Q_OBJECT

private slots:
    void pathForms_data();
    void pathForms();
    void safeNames_data();
    void safeNames();
    void childPathStaysUnderRoot();
    void relativePathsAreCheckedPerSegment_data();
    void relativePathsAreCheckedPerSegment();
    void isUnder();
};

void TestPathHelpers::pathForms_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<kiln_pathform::RootKind>("kind");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("parent");
    using K = kiln_pathform::RootKind;
    QTest::addRow("drive") << "D:\\scenes\\a.max" << K::Drive << "D:"
                           << "a.max"
                           << "D:/scenes";
    QTest::addRow("drive, forward slashes") << "d:/scenes/a.max" << K::Drive << "d:"
                                            << "a.max"
                                            << "d:/scenes";
    QTest::addRow("drive root") << "C:\\" << K::Drive << "C:"
                                << ""
                                << "C:";
    QTest::addRow("unc") << "\\\\nas\\share\\proj\\b.ma" << K::Unc << "//nas/share"
                         << "b.ma"
                         << "//nas/share/proj";
    QTest::addRow("posix") << "/home/u/c.hip" << K::Posix << "/"
                           << "c.hip"
                           << "/home/u";
    QTest::addRow("posix root file") << "/c.hip" << K::Posix << "/"
                                     << "c.hip"
                                     << "/";
    QTest::addRow("relative mixed") << "tex\\wood/oak.png" << K::None << ""
                                    << "oak.png"
                                    << "tex/wood";
    QTest::addRow("dot segments") << "./a/./b" << K::None << ""
                                  << "b"
                                  << "a";
    QTest::addRow("empty") << "" << K::None << ""
                           << ""
                           << "";
}

void TestPathHelpers::pathForms()
{
    QFETCH(QString, path);
    QFETCH(kiln_pathform::RootKind, kind);
    QFETCH(QString, root);
    QFETCH(QString, fileName);
    QFETCH(QString, parent);
    QCOMPARE(kiln_pathform::rootKind(path), kind);
    QCOMPARE(kiln_pathform::isAbsolute(path), kind != kiln_pathform::RootKind::None);
    QCOMPARE(kiln_pathform::root(path), root);
    QCOMPARE(kiln_pathform::fileName(path), fileName);
    QCOMPARE(kiln_pathform::parentPath(path), parent);
    QCOMPARE(kiln_pathform::driveLetter(path).isNull(), kind != kiln_pathform::RootKind::Drive);
}

void TestPathHelpers::safeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::addRow("plain") << "frame_0001.exr" << true;
    QTest::addRow("blanks and unicode") << "My Scene 渲染.max" << true;
    QTest::addRow("leading dots kept") << "..hidden" << true;
    QTest::addRow("empty") << "" << false;
    QTest::addRow("dot") << "." << false;
    QTest::addRow("dot dot") << ".." << false;
    QTest::addRow("slash") << "a/b" << false;
    QTest::addRow("backslash") << "a\\b" << false;
    QTest::addRow("drive prefix") << "C:evil" << false;
    QTest::addRow("nul") << QString("a") + QChar(0) + "b" << false;
}

void TestPathHelpers::safeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(kiln_safename::isSafeName(name), safe);
}

void TestPathHelpers::childPathStaysUnderRoot()
{
    QCOMPARE(kiln_safename::childPath("/tmp/cache/", "ad.png"), QString("/tmp/cache/ad.png"));
    QCOMPARE(kiln_safename::childPath("/tmp/cache", "../ad.png"), QString());
    QCOMPARE(kiln_safename::childPath("/tmp/cache", ".."), QString());
}

void TestPathHelpers::relativePathsAreCheckedPerSegment_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected");
    QTest::addRow("nested") << "job/7/frame.exr"
                            << "/out/job/7/frame.exr";
    QTest::addRow("windows separators") << "job\\7\\frame.exr"
                                        << "/out/job/7/frame.exr";
    QTest::addRow("doubled separators") << "job//frame.exr"
                                        << "/out/job/frame.exr";
    QTest::addRow("escape") << "job/../../etc/passwd"
                            << "";
    QTest::addRow("absolute posix") << "/etc/passwd"
                                    << "";
    QTest::addRow("absolute drive") << "D:\\x"
                                    << "";
    QTest::addRow("unc") << "\\\\srv\\s\\x"
                         << "";
    QTest::addRow("empty") << ""
                           << "";
}

void TestPathHelpers::relativePathsAreCheckedPerSegment()
{
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    QCOMPARE(kiln_safename::childPathRelative("/out", relative), expected);
}

void TestPathHelpers::isUnder()
{
    QVERIFY(kiln_safename::isUnder("/data/user", "/data/user/msg_a.dat"));
    QVERIFY(kiln_safename::isUnder("/data/user", "/data/user"));
    QVERIFY(!kiln_safename::isUnder("/data/user", "/data/user2/msg.dat"));
    QVERIFY(!kiln_safename::isUnder("/data/user", "/data/user/../other"));
}

KILN_TEST_GUILESS_MAIN(TestPathHelpers)
#include "TestPathHelpers.moc"
