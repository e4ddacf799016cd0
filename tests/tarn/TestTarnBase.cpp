// The message frame, the parameter maps and the base file services of the TARN protocol base.

#include "TarnTestSupport.h"

#include "TestAppFolder.h"
#include "ConsoleCapture.h"
#include "kiln_testmain.h"

#include "DirScaner.h"
#include "PartialSource.h"
#include "TarnBase.h"
#include "TarnLog.h"
#include "TarnMessage.h"

#include <QCryptographicHash>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <thread>

using namespace tarn_test;

namespace {

/// A handler whose exchanges do nothing: the base's own behaviour under test.
class BareHandler : public TARN::TarnBase
{
public:
    bool process() override { return false; }
    bool pause() override { return false; }
    bool cancel() override { return false; }
    using TarnBase::generateSourceRecordPath;
    using TarnBase::generateTmpFilePath;
    using TarnBase::getFileVerifyValue;
    using TarnBase::log;
    using TarnBase::recv;
    using TarnBase::send;
    using TarnBase::temporaryName;

protected:
    bool request() override { return false; }
    bool uploadRequest() override { return false; }
    bool downloadRequest() override { return false; }
    bool listRequest() override { return false; }
    bool createDirRequest() override { return false; }
    bool respond() override { return false; }
    bool uploadRespond() override { return false; }
    bool downloadRespond() override { return false; }
    bool listRespond() override { return false; }
    bool createDirRespond() override { return false; }
};

/// Counts its own destruction, so a delete through the base's destructor shows.
class CountedHandler final : public BareHandler
{
public:
    explicit CountedHandler(int& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~CountedHandler() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

QByteArray frame(const char* type, const char* length, const QByteArray& payload)
{
    return QByteArray(type) + QByteArray(length) + payload;
}

} // namespace

class TestTarnBase final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void payloadIsCompactSortedJson();
    void payloadReadsOnlyObjects_data();
    void payloadReadsOnlyObjects();
    void frameRoundTripCountsUtf8Bytes();
    void badFramesAreRefused_data();
    void badFramesAreRefused();
    void payloadLimitIsASetting();
    void memberFramingNeedsItsSocket();
    void parameterMaps();
    void temporaryFileNames_data();
    void temporaryFileNames();
    void partialSourceRecords_data();
    void partialSourceRecords();
    void partialSourceOfSeconds();
    void partialSourceTrustsATimeOlderThanItsUnit_data();
    void partialSourceTrustsATimeOlderThanItsUnit();
    void longNamesGetShortTemporaryNames_data();
    void longNamesGetShortTemporaryNames();
    void verifyValues();
    void pathJoin_data();
    void pathJoin();
    void chmodWalkStaysBelowRoot_data();
    void chmodWalkStaysBelowRoot();
    void logLevels();
    void libraryExportsItsFactory();
    void filterDirectories_data();
    void filterDirectories();
    // Last: it replaces the log's appenders.
    void logConfigurationNeverAborts();
};

void TestTarnBase::payloadIsCompactSortedJson()
{
    QCOMPARE(TARN::TarnBase::serializeParam({}), QStringLiteral("{}"));
    const QString text = TARN::TarnBase::serializeParam(
        {{QStringLiteral("b"), QStringLiteral("x/y")}, {QStringLiteral("a"), QStringLiteral("\"q\"\n\u00e9")}});
    QCOMPARE(text, QStringLiteral("{\"a\":\"\\\"q\\\"\\n\u00e9\",\"b\":\"x/y\"}"));
}

void TestTarnBase::payloadReadsOnlyObjects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addRow("not json") << QStringLiteral("{nope") << QVariantMap();
    QTest::addRow("empty") << QString() << QVariantMap();
    QTest::addRow("array") << QStringLiteral("[\"a\"]") << QVariantMap();
    QTest::addRow("non-string values read empty") << QStringLiteral("{\"a\":1,\"b\":\"x\",\"c\":null}")
                                                  << QVariantMap{{QStringLiteral("a"), QString()},
                                                                 {QStringLiteral("b"), QStringLiteral("x")},
                                                                 {QStringLiteral("c"), QString()}};
}

void TestTarnBase::payloadReadsOnlyObjects()
{
    QFETCH(QString, text);
    QFETCH(QVariantMap, expected);
    const QMap<QString, QString> map = TARN::TarnBase::unSerializeParam(text);
    QCOMPARE(map.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(map.value(it.key(), QStringLiteral("absent")), it.value().toString());
}

void TestTarnBase::frameRoundTripCountsUtf8Bytes()
{
    UdtPair pair;
    QVERIFY(pair.isValid());
    // "é" is two UTF-8 bytes: the length field says 9 for {"a":"é"}.
    const QString payload = QStringLiteral("{\"a\":\"\u00e9\"}");
    QVERIFY(TARN::TarnBase::send(pair.first(), TARN::TaskParam, payload));
    QByteArray header(24, '\0');
    int got = 0;
    while (got < 24)
        got += UDT::recv(pair.second(), header.data() + got, 24 - got, 0);
    QCOMPARE(header, QByteArray("000000000005000000000010"));
    QByteArray body(10, '\0');
    got = 0;
    while (got < 10)
        got += UDT::recv(pair.second(), body.data() + got, 10 - got, 0);
    QCOMPARE(QString::fromUtf8(body), payload);

    // A header split over two sends is read whole; a NUL ends the text but all bytes are consumed.
    QVERIFY(UdtPair::sendRaw(pair.first(), "0000000000050000"));
    QVERIFY(UdtPair::sendRaw(pair.first(), QByteArray("00000005{}\0zz", 13)));
    QVERIFY(TARN::TarnBase::send(pair.first(), TARN::TaskParamAck, QStringLiteral("{}")));
    QString text;
    QVERIFY(TARN::TarnBase::recv(pair.second(), TARN::TaskParam, text));
    QCOMPARE(text, QStringLiteral("{}"));
    QVERIFY(TARN::TarnBase::recv(pair.second(), TARN::TaskParamAck, text));
    QCOMPARE(text, QStringLiteral("{}"));
}

void TestTarnBase::badFramesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    QTest::addRow("other type") << frame("000000000006", "000000000002", "{}")
                                << QStringLiteral("recv 4 head[000000000006] error.");
    QTest::addRow("zero length") << frame("000000000004", "000000000000", "")
                                 << QStringLiteral("recv 4 head len[0] error.");
    QTest::addRow("non-digits") << frame("000000000004", "abcdefghijkl", "")
                                << QStringLiteral("recv 4 head len[0] error.");
    QTest::addRow("beyond the cap") << frame("000000000004", "000016777217", "")
                                    << QStringLiteral("recv 4 head len[16777217] error.");
    QTest::addRow("beyond 32 bits") << frame("000000000004", "999999999999", "")
                                    << QStringLiteral("recv 4 head len[0] error.");
}

void TestTarnBase::badFramesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    UdtPair pair;
    QVERIFY(pair.isValid());
    QVERIFY(UdtPair::sendRaw(pair.first(), bytes));
    QString payload = QStringLiteral("untouched");
    const QTemporaryDir dir;
    ConsoleCapture console(dir.filePath(QStringLiteral("console.txt")));
    QVERIFY(!TARN::TarnBase::recv(pair.second(), TARN::ConnectAnswer, payload));
    const QString written = QString::fromUtf8(console.text());
    QCOMPARE(payload, QStringLiteral("untouched"));
    // The static framing has no handler's log: its line goes to standard output through the static log, which is
    // given no file, so the line follows the report that the file could not be opened.
    const QRegularExpression shape(
        QStringLiteral("^open file  failed\\.\n\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}"
                       "\\[error\\]:%1\n$")
            .arg(QRegularExpression::escape(line)));
    QVERIFY2(shape.match(written).hasMatch(), qPrintable(written));
}

void TestTarnBase::payloadLimitIsASetting()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("kiln_default.ini"));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[kiln.tarn]\nmaxPayloadBytes=10\n");
    file.close();
    const qint64 before = TARN::TarnBase::maxPayloadLength();
    QCOMPARE(before, qint64(16 * 1024 * 1024));
    TARN::TarnBase::loadFrameSettings(ini);
    QCOMPARE(TARN::TarnBase::maxPayloadLength(), qint64(10));

    UdtPair pair;
    QVERIFY(pair.isValid());
    QVERIFY(TARN::TarnBase::send(pair.first(), TARN::TaskParam, QStringLiteral("{\"a\":\"12\"}")));
    QVERIFY(TARN::TarnBase::send(pair.first(), TARN::TaskParam, QStringLiteral("{\"a\":\"123\"}")));
    QString text;
    QVERIFY(TARN::TarnBase::recv(pair.second(), TARN::TaskParam, text));
    QVERIFY(!TARN::TarnBase::recv(pair.second(), TARN::TaskParam, text));
    TARN::TarnBase::loadFrameSettings(dir.filePath(QStringLiteral("missing.ini")));
    QCOMPARE(TARN::TarnBase::maxPayloadLength(), qint64(10));
    TARN::TarnBase::setMaxPayloadLength(before);
}

void TestTarnBase::memberFramingNeedsItsSocket()
{
    LogCapture log;
    BareHandler handler;
    QVERIFY(!handler.send(TARN::TaskParam, QStringLiteral("{}")));
    QVERIFY(log.contains(QStringLiteral("send: localSocket get failed.")));

    UdtPair pair;
    QVERIFY(pair.isValid());
    handler.setParams({{QStringLiteral("endPoint"), QStringLiteral("client")},
                       {QStringLiteral("clientSocket"), QString::number(pair.first())}});
    QVERIFY(handler.send(TARN::TaskParam, QStringLiteral("{\"k\":\"v\"}")));
    QString text;
    QVERIFY(TARN::TarnBase::recv(pair.second(), TARN::TaskParam, text));
    QCOMPARE(text, QStringLiteral("{\"k\":\"v\"}"));

    // A closed connection fails the receive with the library's message.
    pair.closeSecond();
    QVERIFY(!handler.recv(TARN::TaskParamAck, text));
    QVERIFY(log.contains(QStringLiteral("recv 6 failed.")));
}

void TestTarnBase::parameterMaps()
{
    BareHandler handler;
    handler.setParams({{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}});
    QCOMPARE(handler.getParam(QStringLiteral("zz"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    QMap<QString, QString> out{{QStringLiteral("keep"), QStringLiteral("k")}};
    QVERIFY(handler.getParams({QStringLiteral("a"), QStringLiteral("z")}, out));
    QCOMPARE(out, (QMap<QString, QString>{{QStringLiteral("a"), QStringLiteral("1")},
                                          {QStringLiteral("keep"), QStringLiteral("k")}}));
    handler.clearParam();
    QCOMPARE(handler.getParam(QStringLiteral("a"), QStringLiteral("dflt")), QString());
    QCOMPARE(handler.getKey(), QString());
    QCOMPARE(handler.getLastError(), QString());
}

void TestTarnBase::temporaryFileNames_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("expected");
    QTest::addRow("machine address") << QStringLiteral("a1b2c3d4e5f6")
                                     << QStringLiteral("/out/a.exr.a1b2c3d4e5f6.TARN.cache");
    QTest::addRow("none") << QString() << QStringLiteral("/out/a.exr.TARN.cache");
    QTest::addRow("path in the address") << QStringLiteral("../../etc") << QStringLiteral("/out/a.exr.TARN.cache");
    QTest::addRow("not twelve digits") << QStringLiteral("ab") << QStringLiteral("/out/a.exr.TARN.cache");
}

void TestTarnBase::temporaryFileNames()
{
    QFETCH(QString, mac);
    QFETCH(QString, expected);
    BareHandler handler;
    handler.setParam(QStringLiteral("mac"), mac);
    QString target = QStringLiteral("/out/a.exr");
    QCOMPARE(handler.generateTmpFilePath(target), expected);
}

void TestTarnBase::partialSourceRecords_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("continues");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("mtime");
    // The source's time is 1700000000000 ms; a record trusts it only when made more than 2 s after it.
    QTest::addRow("the same source") << QByteArray("size 5000 mtime 1700000000000 made 1700000060000\n") << true
                                     << qint64(5000) << qint64(1700000000000);
    QTest::addRow("made 2.001 s after its time") << QByteArray("size 5000 mtime 1700000000000 made 1700000002001\n")
                                                 << true << qint64(5000) << qint64(1700000000000);
    QTest::addRow("made 2 s after its time")
        << QByteArray("size 5000 mtime 1700000000000 made 1700000002000\n") << false << qint64(5000) << qint64(0);
    QTest::addRow("made within its second")
        << QByteArray("size 5000 mtime 1700000000000 made 1700000000400\n") << false << qint64(5000) << qint64(0);
    QTest::addRow("made before its time")
        << QByteArray("size 5000 mtime 1700000000000 made 1690000000000\n") << false << qint64(5000) << qint64(0);
    QTest::addRow("hostile moment") << QByteArray("size 5000 mtime 9000000000000000000 made -9000000000000000000\n")
                                    << false << qint64(5000) << qint64(0);
    QTest::addRow("time unknown") << QByteArray("size 5000 mtime 0 made 1700000060000\n") << false << qint64(5000)
                                  << qint64(0);
    QTest::addRow("another time") << QByteArray("size 5000 mtime 1700000001000 made 1700000060000\n") << false
                                  << qint64(5000) << qint64(1700000001000);
    QTest::addRow("another size") << QByteArray("size 5001 mtime 1700000000000 made 1700000060000\n") << false
                                  << qint64(5001) << qint64(1700000000000);
    QTest::addRow("cut before its line end")
        << QByteArray("size 5000 mtime 1700000000000 made 1700000060000") << false << qint64(-1) << qint64(0);
    QTest::addRow("without the moment it was made")
        << QByteArray("size 5000 mtime 1700000000000\n") << false << qint64(-1) << qint64(0);
    QTest::addRow("empty") << QByteArray() << false << qint64(-1) << qint64(0);
    QTest::addRow("garbage") << QByteArray("\x01\xff size mtime made\n") << false << qint64(-1) << qint64(0);
    QTest::addRow("numbers that do not read")
        << QByteArray("size 5e3 mtime 17x made 1\n") << false << qint64(-1) << qint64(0);
    QTest::addRow("words swapped") << QByteArray("mtime 1700000000000 size 5000 made 1700000060000\n") << false
                                   << qint64(-1) << qint64(0);
}

void TestTarnBase::partialSourceRecords()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, continues);
    QFETCH(qint64, size);
    QFETCH(qint64, mtime);
    QTemporaryDir dir;
    BareHandler handler;
    handler.setParam(QStringLiteral("mac"), QStringLiteral("a1b2c3d4e5f6"));
    const QString record = handler.generateSourceRecordPath(dir.filePath(QStringLiteral("a.exr")));
    QCOMPARE(QFileInfo(record).fileName(), QStringLiteral(".a.exr.a1b2c3d4e5f6.source.TARN.cache"));
    QFile file(record);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    const TARN::PartialSource source(5000, 1700000000000);
    QCOMPARE(source.continues(record), continues);
    QCOMPARE(TARN::PartialSource::read(record), TARN::PartialSource(size, mtime));
    QVERIFY(TARN::PartialSource::isRecorded(record));

    // What write() records now, of a source saved long ago, reads back the same.
    QVERIFY(source.write(record));
    QVERIFY(source.continues(record));
    QCOMPARE(TARN::PartialSource::read(record), source);
    // A source saved just now is recorded with its size alone: its time cannot be told from a rewrite's.
    const TARN::PartialSource fresh(5000, QDateTime::currentMSecsSinceEpoch() - 1000);
    QVERIFY(fresh.write(record));
    QVERIFY(!fresh.continues(record));
    QCOMPARE(TARN::PartialSource::read(record), TARN::PartialSource(5000, 0));
    // A source of unknown time keeps its size and continues nothing; one of unknown size leaves no record.
    QVERIFY(TARN::PartialSource(5000, 0).write(record));
    QCOMPARE(TARN::PartialSource::read(record), TARN::PartialSource(5000, 0));
    QVERIFY(!TARN::PartialSource(5000, 0).continues(record));
    QVERIFY(!TARN::PartialSource().write(record));
    QVERIFY(!QFileInfo::exists(record));
    QVERIFY(!TARN::PartialSource::isRecorded(record));
    QVERIFY(!TARN::PartialSource().continues(record));
}

void TestTarnBase::partialSourceOfSeconds()
{
    QCOMPARE(TARN::PartialSource::ofSeconds(5000, 1700000000), TARN::PartialSource(5000, 1700000000000));
    // A peer's time that no file has, or that would not fit in milliseconds, is no time.
    for (const qint64 seconds : {qint64(0), qint64(-5), std::numeric_limits<qint64>::max()})
        QCOMPARE(TARN::PartialSource::ofSeconds(5000, seconds), TARN::PartialSource(5000, 0));
}

void TestTarnBase::partialSourceTrustsATimeOlderThanItsUnit_data()
{
    QTest::addColumn<qint64>("unitMs");
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<bool>("trusted");
    constexpr qint64 minute = 60 * 1000;
    constexpr qint64 day = 24 * 60 * minute;
    // A time is trusted once it lies more than its unit and a second of slack before the record.
    QTest::addRow("whole seconds, half a second old") << qint64(1000) << qint64(500) << false;
    QTest::addRow("whole seconds, a minute old") << qint64(1000) << minute << true;
    QTest::addRow("a minute, half a minute old") << minute << minute / 2 << false;
    QTest::addRow("a minute, fifty seconds old") << minute << qint64(50 * 1000) << false;
    QTest::addRow("a minute, an hour old") << minute << 60 * minute << true;
    QTest::addRow("a day, twelve hours old") << day << day / 2 << false;
    QTest::addRow("a day, two days old") << day << 2 * day << true;
}

void TestTarnBase::partialSourceTrustsATimeOlderThanItsUnit()
{
    QFETCH(qint64, unitMs);
    QFETCH(qint64, ageMs);
    QFETCH(bool, trusted);
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("r.source"));
    const qint64 mtime = QDateTime::currentMSecsSinceEpoch() - ageMs;
    const TARN::PartialSource source(5000, mtime, unitMs);
    QVERIFY(source.write(record));
    QCOMPARE(source.continues(record), trusted);
    QCOMPARE(TARN::PartialSource::read(record), TARN::PartialSource(5000, trusted ? mtime : 0));
}

void TestTarnBase::longNamesGetShortTemporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("232 bytes") << QString(228, QLatin1Char('n')) + QStringLiteral(".exr");
    QTest::addRow("255 bytes") << QString(251, QLatin1Char('n')) + QStringLiteral(".exr");
    QTest::addRow("two-byte letters") << QString(125, QChar(0xe9)) + QStringLiteral(".exr");
    QTest::addRow("letters outside the basic plane") << QString::fromUcs4(U"\U0001F600").repeated(60);
}

void TestTarnBase::longNamesGetShortTemporaryNames()
{
    QFETCH(QString, name);
    const QString suffix = QStringLiteral(".a1b2c3d4e5f6.TARN.cache");
    const QString shortened = BareHandler::temporaryName(name, suffix);
    QVERIFY2(shortened.toUtf8().size() <= 255, qPrintable(QString::number(shortened.toUtf8().size())));
    QVERIFY(shortened.endsWith(suffix));
    QVERIFY2(shortened.startsWith(name.left(40)), "the name stays recognisable");
    QCOMPARE(QString::fromUtf8(shortened.toUtf8()), shortened); // whole letters only, no half surrogate pair
    // Names that share the kept prefix keep apart.
    QString other = name;
    other[other.size() - 1] = QLatin1Char('x');
    QVERIFY(BareHandler::temporaryName(other, suffix) != shortened);
}

void TestTarnBase::libraryExportsItsFactory()
{
    QLibrary library(TestAppFolder::buildAppDir() + QStringLiteral("/tarn_base"));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    const auto create = reinterpret_cast<TARN::CreateHandler>(library.resolve("create"));
    const auto destroy = reinterpret_cast<TARN::DestroyHandler>(library.resolve("destroy"));
    QVERIFY2(create && destroy, qPrintable(library.errorString()));
    QCOMPARE(create(), nullptr);
    int destroyed = 0;
    destroy(new CountedHandler(destroyed));
    QCOMPARE(destroyed, 1);
    destroy(nullptr);
    QCOMPARE(destroyed, 1);
}

void TestTarnBase::verifyValues()
{
    QTemporaryDir dir;
    BareHandler handler;
    QString empty = dir.filePath(QStringLiteral("empty"));
    QVERIFY(writeFile(empty, 0));
    QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(writeFile(data, 5000));
    QString missing = dir.filePath(QStringLiteral("missing"));
    QCOMPARE(handler.getFileVerifyValue(empty, QStringLiteral("fileattr")), QStringLiteral("0"));
    QCOMPARE(handler.getFileVerifyValue(empty, QStringLiteral("md5")),
             QString::fromLatin1(QCryptographicHash::hash(QByteArray(), QCryptographicHash::Md5).toHex()));
    QCOMPARE(handler.getFileVerifyValue(data, QStringLiteral("true")), QString::fromLatin1(md5Of(data)));
    QCOMPARE(handler.getFileVerifyValue(data, QStringLiteral("fileattr")), QStringLiteral("5000"));
    QCOMPARE(handler.getFileVerifyValue(data, QStringLiteral("MD5")), QString());
    QCOMPARE(handler.getFileVerifyValue(missing, QStringLiteral("false")), QString());
    QCOMPARE(handler.getFileVerifyValue(missing, QStringLiteral("fileattr")), QString());
    QVERIFY(TARN::TarnBase::removeFile(missing));
    QVERIFY(TARN::TarnBase::removeFile(data));
    QVERIFY(!QFile::exists(data));
}

void TestTarnBase::pathJoin_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("joined");
    QTest::addRow("trailing kept") << QStringLiteral("/srv") << QStringLiteral("up/") << QStringLiteral("/srv/up/");
    QTest::addRow("drive") << QStringLiteral("C:/data/") << QStringLiteral("x") << QStringLiteral("C:/data/x");
    QTest::addRow("backslashes") << QStringLiteral("C:\\data\\") << QStringLiteral("x\\y")
                                 << QStringLiteral("C:/data/x/y");
    QTest::addRow("share") << QStringLiteral("\\\\host\\s") << QStringLiteral("f") << QStringLiteral("//host/s/f");
    QTest::addRow("repeated") << QStringLiteral("/a//") << QStringLiteral("//b") << QStringLiteral("/a/b");
    QTest::addRow("empty") << QString() << QString() << QString();
}

void TestTarnBase::pathJoin()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, joined);
    QCOMPARE(TARN::TarnBase::pathJoin(a, b), joined);
}

void TestTarnBase::chmodWalkStaysBelowRoot_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("below");
    QTest::addRow("below") << QStringLiteral("/srv/data/") << QStringLiteral("/srv/data/a/b") << true;
    QTest::addRow("elsewhere") << QStringLiteral("/srv/data/") << QStringLiteral("/other/a") << false;
    QTest::addRow("filesystem root") << QStringLiteral("/") << QStringLiteral("/a") << true;
    QTest::addRow("root inside another path") << QStringLiteral("/srv") << QStringLiteral("/x/srv/a") << false;
    QTest::addRow("relative never ends at an empty root") << QString() << QStringLiteral("a/b") << false;
}

void TestTarnBase::chmodWalkStaysBelowRoot()
{
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(bool, below);
    QCOMPARE(TARN::TarnBase::chmodRecursively(root, path, 0755), below);
    QCOMPARE(TARN::TarnBase::chownRecusively(path, path, 0, 0), true);
}

void TestTarnBase::logLevels()
{
    LogCapture log;
    BareHandler handler;
    handler.log(QStringLiteral("Warning"), QStringLiteral("loud"));
    handler.log(QStringLiteral("notice"), QStringLiteral("quiet"));
    QVERIFY(log.contains(QStringLiteral("[WARN] loud")));
    QVERIFY(!log.contains(QStringLiteral("quiet")));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.log"));
    TARN::TarnBase::log(file, QStringLiteral("ERROR"), QStringLiteral("two\nlines"));
    TARN::TarnBase::log(file, QStringLiteral("notice"), QStringLiteral("dropped"));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    QVERIFY(QRegularExpression(
                QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\[error\\]:two\nlines\n$"))
                .match(text)
                .hasMatch());
}

void TestTarnBase::filterDirectories_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("dirs");
    QTest::addRow("two levels") << QStringLiteral("C:/data") << QStringLiteral("C:/data/a/b")
                                << QStringList{QStringLiteral("C:/data/a"), QStringLiteral("C:/data/a/b")};
    QTest::addRow("backslashes and doubles") << QStringLiteral("C:\\data\\") << QStringLiteral("C:\\data\\a//b")
                                             << QStringList{QStringLiteral("C:/data/a"), QStringLiteral("C:/data/a/b")};
    QTest::addRow("elsewhere") << QStringLiteral("/srv") << QStringLiteral("/other/a") << QStringList();
}

void TestTarnBase::filterDirectories()
{
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(QStringList, dirs);
    const TARN::DirScaner scanner(root.toStdString(), path.toStdString());
    QStringList got;
    for (const std::string& dir : scanner.filterDirs())
        got << QString::fromStdString(dir);
    QCOMPARE(got, dirs);
    QCOMPARE(QString::fromStdString(scanner.givenPath()), path);
}

void TestTarnBase::logConfigurationNeverAborts()
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("tarn_c.log4cpp.properties"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("log4cpp.rootCategory=LOUDEST, nowhere\nlog4cpp.appender.nowhere=NoSuchAppender\n");
    file.close();
    QVERIFY(!TARN::configureLog(dir.filePath(QStringLiteral("missing.properties"))));
    QVERIFY(!TARN::configureLog(broken));
    TARN::writeRootLog(QStringLiteral("error"), QStringLiteral("still writable"));

    const QString good = dir.filePath(QStringLiteral("good.properties"));
    const QString logFile = dir.filePath(QStringLiteral("tarn.log"));
    QFile properties(good);
    QVERIFY(properties.open(QIODevice::WriteOnly));
    properties.write(
        "log4cpp.rootCategory=INFO, file\nlog4cpp.appender.file=FileAppender\nlog4cpp.appender.file.fileName="
        + logFile.toUtf8() + "\nlog4cpp.appender.file.layout=BasicLayout\n");
    properties.close();
    QVERIFY(TARN::configureLog(good));
    TARN::writeRootLog(QStringLiteral("info"), QStringLiteral("to the file"));
    TARN::shutdownLog();
    QFile written(logFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("to the file"));
}

KILN_TEST_GUILESS_MAIN(TestTarnBase)
#include "TestTarnBase.moc"
