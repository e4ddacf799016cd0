#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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

private:
    QString writeIni(const QByteArray& text);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniAccess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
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

KILN_TEST_GUILESS_MAIN(TestIniAccess)
#include "TestIniAccess.moc"
