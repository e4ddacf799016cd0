#include <QtTest>

#include "kiln_testmain.h"
#include "kiln_timezone.h"
#include "kiln_types.h"

using namespace kiln_general_types;

class TestRenderType final : public QObject
{
    Q_OBJECT

private slots:
    void supportedTypesInOrder();
    void table_data();
    void table();
    void suffixLookup_data();
    void suffixLookup();
    void timeZone_data();
    void timeZone();
};

void TestRenderType::supportedTypesInOrder()
{
    const QList<RENDERTYPE> expected = {RENDER_MAX, RENDER_MAYA,  RENDER_HOUDINI,
                                        RENDER_C4D, RENDER_ELARA, RENDER_CLARISSE};
    QCOMPARE(kiln_types::supportRenderType(), expected);
    QVERIFY(!kiln_types::supportRenderType().contains(RENDER_UNKNOWN));
}

void TestRenderType::table_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("suffixes");
    QTest::addRow("unknown") << 0 << "unknown" << QStringList();
    QTest::addRow("max") << 0x1000 << "max" << QStringList{"max"};
    QTest::addRow("maya, ma before mb") << 0x2000 << "maya" << QStringList{"ma", "mb"};
    QTest::addRow("houdini") << 0x4000 << "houdini" << QStringList{"hip"};
    QTest::addRow("c4d") << 0x8000 << "c4d" << QStringList{"c4d"};
    QTest::addRow("elara") << 0x10000 << "elara" << QStringList{"ess"};
    QTest::addRow("clarisse, as the service spells it") << 0x10001 << "clarrise" << QStringList{"project"};
    QTest::addRow("not in the table") << 0x10002 << "unknown" << QStringList();
}

void TestRenderType::table()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QStringList, suffixes);
    QCOMPARE(kiln_types::renderType2String(static_cast<RENDERTYPE>(type)), name);
    QCOMPARE(kiln_types::renderType2Suffixs(static_cast<RENDERTYPE>(type)), suffixes);
}

void TestRenderType::suffixLookup_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("type");
    QTest::addRow("ma") << "ma" << 0x2000;
    QTest::addRow("MB") << "MB" << 0x2000;
    QTest::addRow("Ma") << "Ma" << 0x2000;
    QTest::addRow("max") << "max" << 0x1000;
    QTest::addRow("HIP") << "HIP" << 0x4000;
    QTest::addRow("Project") << "Project" << 0x10001;
    QTest::addRow("ess") << "ess" << 0x10000;
    QTest::addRow("empty") << "" << 0;
    QTest::addRow("leading dot") << ".max" << 0;
    QTest::addRow("unknown") << "blend" << 0;
}

void TestRenderType::suffixLookup()
{
    QFETCH(QString, suffix);
    QFETCH(int, type);
    QCOMPARE(static_cast<int>(kiln_types::suffix2RenderType(suffix)), type);
}

void TestRenderType::timeZone_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addRow("unset: the system's zone file") << false << QByteArray() << QByteArray(":/etc/localtime");
    QTest::addRow("set: kept") << true << QByteArray("Asia/Shanghai") << QByteArray("Asia/Shanghai");
    QTest::addRow("empty (UTC): kept") << true << QByteArray() << QByteArray();
}

void TestRenderType::timeZone()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QByteArray saved = qgetenv("TZ");
    if (set)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    kiln_timezone::init();
    QVERIFY(qEnvironmentVariableIsSet("TZ"));
    QCOMPARE(qgetenv("TZ"), after);
    qputenv("TZ", saved);
}

KILN_TEST_GUILESS_MAIN(TestRenderType)
#include "TestRenderType.moc"
