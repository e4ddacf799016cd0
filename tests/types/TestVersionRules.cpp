// The rules shared by the client and the loader: which version is newer, and the package name of a download URL.
#include <QtTest>

#include "kiln_packagename.h"
#include "kiln_testmain.h"
#include "kiln_versionrule.h"

class TestVersionRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionRule_data();
    void versionRule();
    void packageNames_data();
    void packageNames();
};

void TestVersionRules::versionRule_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("newer");
    QTest::addRow("last part decides") << "4.0.11"
                                       << "4.0.10" << true;
    QTest::addRow("second part decides") << "4.0.9"
                                         << "4.1.0" << false;
    QTest::addRow("missing part is 0") << "4.0.1"
                                       << "4.0" << true;
    QTest::addRow("longer installed") << "4.0.10"
                                      << "4.0.10.1" << false;
    QTest::addRow("equal") << "4.0.10"
                           << "4.0.10" << false;
    QTest::addRow("not a number is 0") << "4.x.1"
                                       << "4.0" << true;
    QTest::addRow("empty parts dropped") << "4..1"
                                         << "4.1" << false;
    QTest::addRow("numbers, not text") << "4.0.10"
                                       << "4.0.9" << true;
}

void TestVersionRules::versionRule()
{
    QFETCH(QString, offered);
    QFETCH(QString, installed);
    QFETCH(bool, newer);
    QCOMPARE(kiln_versionrule::isNewer(offered, installed), newer);
}

void TestVersionRules::packageNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addRow("plain") << "http://h/p/update_1.2.7z"
                           << "update_1.2.7z"
                           << "update_1";
    QTest::addRow("query is not the name") << "http://h/p/update_1.2.7z?token=a/b"
                                           << "update_1.2.7z"
                                           << "update_1";
    QTest::addRow("escapes decoded once") << "http://h/p/update%5F1.2.7z"
                                          << "update_1.2.7z"
                                          << "update_1";
    QTest::addRow("dot dot") << "http://h/p/.."
                             << ""
                             << "";
    QTest::addRow("escaped dot dot") << "http://h/p/%2E%2E"
                                     << ""
                                     << "";
    QTest::addRow("escaped separator") << "http://h/p/..%2Fevil.7z"
                                       << ""
                                       << "";
    QTest::addRow("escaped backslash") << "http://h/p/a%5Cb.7z"
                                       << ""
                                       << "";
    QTest::addRow("empty") << "http://h/p/"
                           << ""
                           << "";
    QTest::addRow("no folder before the dot") << "http://h/p/.7z"
                                              << ".7z"
                                              << "";
    QTest::addRow("no dot") << "http://h/p/update"
                            << "update"
                            << "update";
}

void TestVersionRules::packageNames()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QCOMPARE(kiln_packagename::fromUrl(url), name);
    QCOMPARE(kiln_packagename::folderOf(name), folder);
}

KILN_TEST_GUILESS_MAIN(TestVersionRules)
#include "TestVersionRules.moc"
