#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "kiln_json_rows.h"
#include "kiln_testmain.h"

namespace {

/// The rows as QDebug prints them: every value with its type, nested ones too, so an int turned double, a null
/// turned invalid or a key spelt otherwise shows.
QString typed(const QVariant& rows)
{
    QString text;
    QDebug(&text) << rows;
    return text;
}

/// A list long enough to be cut into slices: keys change now and then, texts repeat and change, a text "1" stands
/// where a number 1 stood, and records that are not objects sit at the first slice ends.
QByteArray longList(int records)
{
    QJsonArray array;
    for (int i = 0; i < records; ++i) {
        if (i == 999 || i == 1000 || i == 2000) {
            array.append(i == 1000 ? QJsonValue(QStringLiteral("not a record")) : QJsonValue(i));
            continue;
        }
        QJsonObject record{{"job_id", QString("J%1").arg(i)},
                           {"job_type", i % 500 < 250 ? "3ds Max 2020" : "Maya 2022"},
                           {"tag_name", (i / 7) % 2 ? QJsonValue(1) : QJsonValue("1")},
                           {"job_status", i % 10}};
        if (i % 333 == 0)
            record.insert("rel_job_id", QString("J%1").arg(i - 1));
        array.append(record);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

/// The job list's rows are made by kiln_json_rows; they must be exactly what Qt's own conversion gives.
class TestJsonRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsEqualQtConversion_data();
    void rowsEqualQtConversion();
};

void TestJsonRows::rowsEqualQtConversion_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("same keys, every kind of value")
        << QByteArray(R"([{"id":"J1","n":5,"d":1.5,"b":true,"z":null,"s":""},)"
                      R"( {"id":"J2","n":-7,"d":2e-3,"b":false,"z":null,"s":"x"}])");
    QTest::newRow("nested arrays and objects")
        << QByteArray(R"([{"a":[1,"x",null,[true,{"k":[]}]],"o":{"p":{"q":[2.5]},"r":{}}},)"
                      R"( {"a":[],"o":{"p":null,"r":{"s":"t"}}}])");
    QTest::newRow("big and odd numbers") << QByteArray(
        R"([{"i":9007199254740993,"j":-9223372036854775808,"k":18446744073709551615},)"
        R"( {"i":1e300,"j":0,"k":-0.0},{"i":123456789012,"j":2147483648,"k":4294967296}])");
    QTest::newRow("unicode keys and values") << QByteArray(R"([{"é":"ü","Z":"日本","a":"\u00e9\ud83d\ude00","ß":1},)"
                                                           R"( {"é":"x","Z":"y","a":"\n\t\"","ß":2}])");
    QTest::newRow("same count, other keys") << QByteArray(R"([{"a":1,"b":2},{"a":1,"c":3},{"c":4,"d":5}])");
    QTest::newRow("fewer, more, no keys")
        << QByteArray(R"([{"a":1,"b":2,"c":3},{"a":1},{},{"a":2,"b":3,"c":4,"d":5},{"b":6}])");
    QTest::newRow("keys back after a different row")
        << QByteArray(R"([{"a":1,"b":2},{"x":"y"},{"a":3,"b":4},{"a":5,"b":6}])");
    QTest::newRow("repeated key keeps the last") << QByteArray(R"([{"a":1,"a":2,"b":3},{"a":4,"b":5}])");
    QTest::newRow("elements that are not objects")
        << QByteArray(R"([1,"two",null,true,[3,{"x":4}],{"a":1},2.5,{"a":"b"}])");
    QTest::newRow("empty list") << QByteArray("[]");
    QTest::newRow("a long list, converted in slices") << longList(4321);
}

void TestJsonRows::rowsEqualQtConversion()
{
    QFETCH(QByteArray, json);
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(json, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);

    const QVariantList rows = kiln_json_rows::rowsOf(array);

    QVariantList expected;
    for (const QJsonValue& value : array)
        expected << (value.isObject() ? QVariant(value.toObject().toVariantMap()) : value.toVariant());
    QCOMPARE(typed(rows), typed(expected));
    QCOMPARE(rows, expected);
    QCOMPARE(rows, array.toVariantList());
}

KILN_TEST_GUILESS_MAIN(TestJsonRows)
#include "TestJsonRows.moc"
