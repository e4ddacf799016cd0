#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "kiln_maker.h"
#include "kiln_maker_choice.h"
#include "kiln_testmain.h"

#include <functional>

namespace {

/// Runs @p action on the maker popup once its modal loop runs.
void onPopup(std::function<void(kiln_maker*)> action)
{
    QTimer::singleShot(0, qApp, [action] {
        auto* popup = qobject_cast<kiln_maker*>(QApplication::activeModalWidget());
        QVERIFY(popup);
        action(popup);
    });
}

} // namespace

/// The maker filter of the job table: which presses report a new filter, and with what value.
class TestMakerFilter final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presses_data();
    void presses();
    void laterPressesCompareWithTheLastReport();
    void popupReportsBeforeShowAtReturns_data();
    void popupReportsBeforeShowAtReturns();
    void closeButtonReportsNothing();
    void formAndTexts();
};

void TestMakerFilter::presses_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("press"); ///< "ok" or "clear"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("reported");

    QTest::addRow("Ok without a change reports nothing") << "anna"
                                                         << "ok"
                                                         << "anna" << QStringList{};
    QTest::addRow("a new name is reported") << "anna"
                                            << "ok"
                                            << "bert" << QStringList{"bert"};
    QTest::addRow("a name with blanks around it is reported without them") << ""
                                                                           << "ok"
                                                                           << "  bert \t" << QStringList{"bert"};
    QTest::addRow("the same name with blanks is no change") << "anna"
                                                            << "ok"
                                                            << " anna " << QStringList{};
    QTest::addRow("emptied after a maker: no filter") << "anna"
                                                      << "ok"
                                                      << "" << QStringList{"-1"};
    QTest::addRow("blanks only count as empty") << "anna"
                                                << "ok"
                                                << "   " << QStringList{"-1"};
    QTest::addRow("emptied without a maker: nothing") << ""
                                                      << "ok"
                                                      << "" << QStringList{};
    QTest::addRow("Clear after a maker: no filter") << "anna"
                                                    << "clear"
                                                    << "anna" << QStringList{"-1"};
    QTest::addRow("Clear without a maker: nothing") << ""
                                                    << "clear"
                                                    << "bert" << QStringList{};
}

void TestMakerFilter::presses()
{
    QFETCH(QString, opened);
    QFETCH(QString, press);
    QFETCH(QString, typed);
    QFETCH(QStringList, reported);
    kiln_maker_choice choice(opened);
    QString value;
    const bool changed = press == "ok" ? choice.confirm(typed, &value) : choice.clear(&value);
    QCOMPARE(changed, !reported.isEmpty());
    if (changed)
        QCOMPARE(value, reported.first());
}

void TestMakerFilter::laterPressesCompareWithTheLastReport()
{
    kiln_maker_choice choice("anna");
    QString value;
    QVERIFY(choice.confirm("bert", &value));
    QVERIFY(!choice.confirm("bert", &value));
    QVERIFY(choice.clear(&value));
    QCOMPARE(value, QString("-1"));
    QVERIFY(!choice.clear(&value));
    QCOMPARE(choice.maker(), QString());
}

void TestMakerFilter::popupReportsBeforeShowAtReturns_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("reported");
    QTest::addRow("Ok with a new name") << "anna"
                                        << "btn_ok"
                                        << " bert " << QStringList{"bert"};
    QTest::addRow("Ok unchanged") << "anna"
                                  << "btn_ok"
                                  << "anna" << QStringList{};
    QTest::addRow("Clear a maker") << "anna"
                                   << "btn_cancel"
                                   << "anna" << QStringList{"-1"};
}

void TestMakerFilter::popupReportsBeforeShowAtReturns()
{
    QFETCH(QString, opened);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QStringList, reported);
    kiln_maker popup(opened);
    QSignalSpy changed(&popup, &kiln_maker::makerChanged);
    QString shownText;
    onPopup([&](kiln_maker* p) {
        auto* line = p->findChild<QLineEdit*>("lineEdit");
        shownText = line->text();
        line->setText(typed);
        p->findChild<QPushButton*>(button)->click();
    });
    popup.showAt(QPoint(40, 50));
    QCOMPARE(shownText, opened);
    QCOMPARE(popup.pos(), QPoint(40, 50));
    QVERIFY(!popup.isVisible());
    QStringList values;
    for (const QList<QVariant>& args : changed)
        values << args.first().toString();
    QCOMPARE(values, reported);
}

void TestMakerFilter::closeButtonReportsNothing()
{
    kiln_maker popup("anna");
    QSignalSpy changed(&popup, &kiln_maker::makerChanged);
    onPopup([](kiln_maker* p) {
        p->findChild<QLineEdit*>("lineEdit")->setText("bert");
        p->findChild<QPushButton*>("btn_close")->click();
    });
    popup.showAt(QPoint());
    QVERIFY(!popup.isVisible());
    QCOMPARE(changed.size(), 0);
}

void TestMakerFilter::formAndTexts()
{
    kiln_maker popup("anna");
    QCOMPARE(popup.findChild<QPushButton*>("btn_ok")->text(), QString("Ok"));
    QCOMPARE(popup.findChild<QPushButton*>("btn_cancel")->text(), QString("Clear"));
    QCOMPARE(popup.findChild<QLabel*>("lbl_text")->text(), QString("Maker"));
    QVERIFY(popup.isModal());
    QVERIFY(popup.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(popup.width() >= 244 && popup.height() >= 143);
    for (const char* name :
         {"widget_border", "widget_topLine", "widget_title", "widget_main", "widget_content", "widget_buttons"})
        QVERIFY2(popup.findChild<QWidget*>(name), name);
}

KILN_TEST_MAIN(TestMakerFilter)
#include "TestMakerFilter.moc"
