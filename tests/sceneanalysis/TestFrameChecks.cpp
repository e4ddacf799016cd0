#include <QtTest>

#include "kiln_framechecks.h"
#include "kiln_testmain.h"

using namespace kiln_framechecks;

/// The frame checks of the parameter dialog: custom sequences, pre-render frames, ranges and output names.
class TestFrameChecks final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void customSequences_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<bool>("valid");
        QTest::addRow("one frame") << "1" << true;
        QTest::addRow("sample list") << "1,2-10x1,21-30x2,31-40x1a2" << true;
        QTest::addRow("frames per task before the step") << "1-20a2x3" << true;
        QTest::addRow("negative start") << "-5-10" << true;
        QTest::addRow("negative start and end") << "-10--5" << true;
        QTest::addRow("empty item left out") << "1,,2" << true;
        QTest::addRow("negative later item") << "1,-3" << true;
        QTest::addRow("end below start") << "10-1" << false;
        QTest::addRow("negative end below start") << "5--1" << false;
        QTest::addRow("lone minus") << "-" << false;
        QTest::addRow("only commas") << ",,," << false;
        QTest::addRow("empty") << "" << false;
        QTest::addRow("step zero") << "1-10x0" << false;
        QTest::addRow("step with leading zero") << "1-10x01" << false;
        QTest::addRow("five digits") << "12345" << false;
        QTest::addRow("other letter") << "1-10b2" << false;
        QTest::addRow("blank inside") << "1 - 10" << false;
    }

    void customSequences()
    {
        QFETCH(QString, sequence);
        QFETCH(bool, valid);
        QCOMPARE(checkCustomFrames(sequence), valid);
    }

    void customItemCounts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("count");
        QTest::addRow("single") << "7" << 1;
        QTest::addRow("range") << "2-10" << 9;
        QTest::addRow("stepped") << "21-30x2" << 5;
        QTest::addRow("step before frames per task") << "31-40x3a2" << 4;
        QTest::addRow("frames per task before step") << "31-40a2x3" << 5;
        QTest::addRow("negative range") << "-10--5" << 6;
        QTest::addRow("reversed") << "10-1" << -1;
        QTest::addRow("no number") << "-" << -1;
    }

    void customItemCounts()
    {
        QFETCH(QString, item);
        QFETCH(int, count);
        QCOMPARE(countCustomFrameItem(item), count);
    }

    void preRenderFrames_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<bool>("rendered");
        QTest::addRow("every third frame") << 1 << 10 << 3 << QStringList{"1", "4", "7", "10"} << true;
        QTest::addRow("off the step") << 1 << 10 << 3 << QStringList{"1", "2"} << false;
        QTest::addRow("empty entry reads frame 0") << 1 << 10 << 1 << QStringList{"1", "", "5"} << false;
        QTest::addRow("frame 0 in range") << 0 << 10 << 1 << QStringList{""} << true;
        QTest::addRow("end below start") << 10 << 1 << 1 << QStringList{"5"} << false;
        QTest::addRow("step below 1") << 1 << 10 << 0 << QStringList{"1"} << false;
        QTest::addRow("empty range, no frames") << 10 << 1 << 0 << QStringList{} << true;
        QTest::addRow("not a number") << 1 << 10 << 1 << QStringList{"abc"} << false;
        QTest::addRow("negative range") << -10 << -1 << 3 << QStringList{"-10", "-4"} << true;
    }

    void preRenderFrames()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, step);
        QFETCH(QStringList, frames);
        QFETCH(bool, rendered);
        QCOMPARE(allRendered(start, end, step, frames), rendered);
    }

    void rowFrameCheckTreatsStepBelowOneAsOne()
    {
        QVERIFY(isRenderedFrame(1, 10, 0, 4));
        QVERIFY(isRenderedFrame(1, 10, 2, 9));
        QVERIFY(!isRenderedFrame(1, 10, 2, 4));
        QVERIFY(!isRenderedFrame(10, 5, 1, 7));
    }

    void ranges_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("endEmpty");
        QTest::addColumn<int>("problem");
        QTest::addRow("in order") << 1 << 10 << false << int(RangeProblem::None);
        QTest::addRow("start after end") << 10 << 5 << false << int(RangeProblem::StartAfterEnd);
        QTest::addRow("start after an empty end") << 10 << 0 << true << int(RangeProblem::None);
        QTest::addRow("9999 frames") << 1 << 9999 << false << int(RangeProblem::None);
        QTest::addRow("10000 frames") << 1 << 10000 << false << int(RangeProblem::TooLong);
        QTest::addRow("extreme ends") << -99999 << 99999 << false << int(RangeProblem::TooLong);
    }

    void ranges()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, endEmpty);
        QFETCH(int, problem);
        QCOMPARE(int(checkRange(start, end, endEmpty)), problem);
    }

    void preRenderTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("edits");
        QTest::addRow("false clears") << "false" << true << QStringList{"", "", ""};
        QTest::addRow("one") << "7" << true << QStringList{"7", "", ""};
        QTest::addRow("two alike") << "5,5" << true << QStringList{"5", "", ""};
        QTest::addRow("two") << "5,9" << true << QStringList{"5", "9", ""};
        QTest::addRow("three") << "1,5,9" << true << QStringList{"1", "5", "9"};
        QTest::addRow("first two alike") << "1,1,10" << true << QStringList{"1", "10", ""};
        QTest::addRow("last two alike") << "1,9,9" << true << QStringList{"1", "9", ""};
        QTest::addRow("four") << "1,2,3,4" << false << QStringList{"a", "b", "c"};
    }

    void preRenderTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QStringList, edits);
        QString shown[3] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QCOMPARE(splitPreRenderText(text, shown), taken);
        QCOMPARE(QStringList({shown[0], shown[1], shown[2]}), edits);
    }

    void preRenderLists()
    {
        const QString edits[3] = {QStringLiteral(" 7"), QStringLiteral("7"), QString()};
        QCOMPARE(preRenderList(edits, true), QStringList{"7"});
        QCOMPARE(preRenderList(edits, false), QStringList({"7", "7"}));
        QCOMPARE(preRenderText({}), QStringLiteral("false"));
        QCOMPARE(preRenderText({"1", "5"}), QStringLiteral("1,5"));
    }

    void outputNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::addRow("plain") << "beauty_pass2" << true;
        QTest::addRow("empty") << "" << false;
        for (const char* bad : {"a\\b", "a/b", "a<b", "a>b", "a:b", "a\"b", "a*b", "a?b", "a|b"})
            QTest::addRow("%s", bad) << QString::fromLatin1(bad) << false;
    }

    void outputNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(isValidOutputName(name), valid);
    }
};

KILN_TEST_GUILESS_MAIN(TestFrameChecks)
#include "TestFrameChecks.moc"
