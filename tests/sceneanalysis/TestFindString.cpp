#include "k_findstring.h"

#include "kiln_testmain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

class TestFindString final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    bool m_keepGoing = true;

    /// A file of @p size filler bytes with "<id:NAME>" written at each offset.
    QString makeFile(const QString& name, qint64 size, const QList<QPair<qint64, QByteArray>>& marks)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(int(size), '.'));
        for (const auto& mark : marks) {
            file.seek(mark.first);
            file.write("<id:" + mark.second + ">");
        }
        return path;
    }

private Q_SLOTS:
    void findsMatchesAcrossSeams_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("offset");
        // Blocks of 10,000 bytes in pieces of 2,000: seams at every 2,000 and every 10,000.
        QTest::addRow("inside a piece") << qint64(9000) << qint64(100);
        QTest::addRow("across a piece seam") << qint64(9000) << qint64(1995);
        QTest::addRow("across a block seam") << qint64(25000) << qint64(9996);
        QTest::addRow("across the batch seam") << qint64(100000) << qint64(39997);
        QTest::addRow("in a later batch") << qint64(100000) << qint64(85000);
        QTest::addRow("at the very end of a later batch") << qint64(80000) << qint64(80000 - 12);
    }
    void findsMatchesAcrossSeams()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, offset);
        const QString path = makeFile(QStringLiteral("seam.txt"), size, {{offset, "found"}, {10, "first"}});
        k_findstring finder(&m_keepGoing);
        finder.setSizes(10000, 2000);
        QSignalSpy results(&finder, &k_findstring::sigResult);
        QVERIFY(finder.search(path, QStringLiteral("<id:(\\w+)>"), 1));
        QCOMPARE(results.size(), 1); // before search() returned
        QStringList found = results.first().first().toStringList();
        found.sort();
        QCOMPARE(found, QStringList({"first", "found"}));
        QVERIFY(!finder.isRunning());
    }

    void runsInTheBackgroundAndRefusesASecondSearch()
    {
        const QString path = makeFile(QStringLiteral("bg.txt"), 60000, {{30000, "x"}});
        k_findstring finder(&m_keepGoing);
        finder.setSizes(10000, 2000);
        QSignalSpy results(&finder, &k_findstring::sigResult);
        QVERIFY(finder.search(path, QStringLiteral("<id:(\\w+)>"), 0));
        QVERIFY(!finder.search(path, QStringLiteral("other"), 0));
        QCOMPARE(finder.lastMessage(), QString("is running"));
        QVERIFY(results.wait(kiln_test::kEventBoundMs));
        QCOMPARE(results.first().first().toStringList(), QStringList({"x"}));
    }

    void endsOnBadInput_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("message");
        QTest::addRow("empty file") << "empty"
                                    << "(a)"
                                    << "pos is more large than file size";
        QTest::addRow("no such file") << "absent"
                                      << "(a)"
                                      << "fail to open file %1";
        QTest::addRow("pattern that matches nothing at all places") << "dots"
                                                                    << "(x*)"
                                                                    << "";
    }
    void endsOnBadInput()
    {
        QFETCH(QString, file);
        QFETCH(QString, pattern);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(file);
        if (file == QLatin1String("empty"))
            makeFile(file, 0, {});
        else if (file == QLatin1String("dots"))
            makeFile(file, 3000, {});
        k_findstring finder(&m_keepGoing);
        finder.setSizes(10000, 2000);
        QSignalSpy results(&finder, &k_findstring::sigResult);
        finder.search(path, pattern, 1);
        QCOMPARE(results.size(), 1);
        QCOMPARE(finder.lastMessage(), message.arg(path));
        QVERIFY(!finder.isRunning());
        if (file == QLatin1String("dots"))
            QCOMPARE(results.first().first().toStringList(), QStringList({""}));
    }

    void decidesTheEncodingFromASample_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addRow("ASCII") << QByteArray("plain") << true;
        QTest::addRow("two and three bytes") << QByteArray("\xc3\xa9\xe5\x9c\xba") << true;
        QTest::addRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << false;
        QTest::addRow("stray continuation") << QByteArray("a\x80") << false;
        QTest::addRow("cut at the end") << QByteArray("a\xe5\x9c") << true;
        QTest::addRow("empty") << QByteArray() << true;
    }
    void decidesTheEncodingFromASample()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QCOMPARE(k_findstring::isUtf8(bytes), utf8);
    }

    void stopsWhenAsked()
    {
        const QString path = makeFile(QStringLiteral("stop.txt"), 100000, {{90000, "late"}});
        bool keepGoing = false;
        k_findstring finder(&keepGoing);
        finder.setSizes(10000, 2000);
        QVERIFY(finder.stopRequested());
        finder.search(path, QStringLiteral("<id:(\\w+)>"), 1);
        QVERIFY(!finder.results().contains("late"));
        QVERIFY(!finder.isRunning());
    }
};

KILN_TEST_GUILESS_MAIN(TestFindString)
#include "TestFindString.moc"
