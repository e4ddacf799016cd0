#include <QLabel>
#include <QSignalSpy>

#include "kiln_balance_widget.h"
#include "kiln_testmain.h"

using kiln_general_types::GeneralSet;

namespace {

GeneralSet::UserInfo info(double progress, double credit = 0, double rmb = 0, double total = 1)
{
    GeneralSet::UserInfo i;
    i.credit_balance = credit;
    i.rmb_balance = rmb;
    i.total_balance = total;
    i.current.combo_name = QStringLiteral("free hours");
    i.current.used = 30;
    i.current.total = 100;
    i.current.progress = progress;
    i.all.used = 50;
    i.all.total = 400;
    return i;
}

QString label(const kiln_balance_widget& w, const char* name)
{
    return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

} // namespace

class TestBalanceWidget final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void constructorShowsBalancesWithoutWarning()
    {
        GeneralSet::UserInfo i = info(1.0, 12.5, 0, -5);
        i.usd_balance = -3.2;
        kiln_balance_widget w(i, {true, 1000});
        QCOMPARE(label(w, "lblOrvo"), QStringLiteral(": 12.50"));
        QCOMPARE(label(w, "lblRmb"), QStringLiteral(": 0.00"));
        QCOMPARE(label(w, "lblDollar"), QStringLiteral(": -3.20"));
        QCOMPARE(w.size(), QSize(167, 125));
        QCOMPARE(label(w, "label_rmb"), QString(QChar(0xFFE5)));
        QCOMPARE(w.lastComboProgress(), 0.0);
    }

    void comboBands_data()
    {
        QTest::addColumn<QList<double>>("progress");
        QTest::addColumn<QList<int>>("notices"); // indexes of the updates that give a package notice
        QTest::addRow("growing use") << QList<double>{0.3, 0.6, 0.7, 0.85, 0.9, 1.0} << QList<int>{1, 3, 5};
        QTest::addRow("first at 0.9") << QList<double>{0.9, 0.95, 1.0} << QList<int>{0, 2};
        QTest::addRow("used up stays") << QList<double>{1.0, 1.0, 1.0} << QList<int>{0, 1, 2};
        QTest::addRow("above one ends the bands") << QList<double>{0.3, 1.2, 1.0, 0.6, 0.9} << QList<int>{1};
        QTest::addRow("new package starts afresh") << QList<double>{1.0, 0.2, 0.55} << QList<int>{0, 2};
    }

    void comboBands()
    {
        QFETCH(QList<double>, progress);
        QFETCH(QList<int>, notices);
        kiln_balance_widget w(info(0), {false, -1});
        QSignalSpy combo(&w, &kiln_balance_widget::sigComboUsed);
        QList<int> seen;
        for (int i = 0; i < progress.size(); ++i) {
            const int before = combo.count();
            w.onUpdate(info(progress.at(i)));
            if (combo.count() > before)
                seen.append(i);
        }
        QCOMPARE(seen, notices);
    }

    void comboNoticeCarriesUseAndRemains()
    {
        kiln_balance_widget w(info(0), {false, -1});
        QSignalSpy combo(&w, &kiln_balance_widget::sigComboUsed);
        w.onUpdate(info(0.5));
        QCOMPARE(combo.count(), 1);
        QCOMPARE(combo.at(0).at(0).toString(), QStringLiteral("free hours"));
        QCOMPARE(combo.at(0).at(1).toDouble(), 30.0);
        QCOMPARE(combo.at(0).at(2).toDouble(), 70.0);
        QCOMPARE(combo.at(0).at(3).toDouble(), 350.0);
    }

    void balanceNotice_data()
    {
        QTest::addColumn<bool>("check");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("rmb");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("expected"); // -1: no notice
        QTest::addRow("negative total, check off") << false << -1 << 0.0 << 0.0 << -0.01 << 0;
        QTest::addRow("negative total, check on") << true << 50 << 0.0 << 100.0 << -0.01 << 0;
        QTest::addRow("below threshold") << true << 50 << 1000.0 << 39.99 << 50.0 << 50;
        QTest::addRow("at threshold") << true << 50 << 1000.0 << 40.0 << 50.0 << -1;
        QTest::addRow("check off, low balance") << false << 50 << 0.0 << 0.0 << 0.0 << -1;
    }

    void balanceNotice()
    {
        QFETCH(bool, check);
        QFETCH(int, threshold);
        QFETCH(double, credit);
        QFETCH(double, rmb);
        QFETCH(double, total);
        QFETCH(int, expected);
        kiln_balance_widget w(info(0), {check, threshold});
        QSignalSpy low(&w, &kiln_balance_widget::sigBalanceInsufficient);
        w.onUpdate(info(0.1, credit, rmb, total));
        QCOMPARE(low.count(), expected < 0 ? 0 : 1);
        if (expected >= 0)
            QCOMPARE(low.at(0).at(0).toInt(), expected);
        // While the condition holds, every refresh warns again.
        w.onUpdate(info(0.1, credit, rmb, total));
        QCOMPARE(low.count(), expected < 0 ? 0 : 2);
    }

    void comboNoticeHidesBalanceNotice()
    {
        kiln_balance_widget w(info(0), {true, 50});
        QSignalSpy combo(&w, &kiln_balance_widget::sigComboUsed);
        QSignalSpy low(&w, &kiln_balance_widget::sigBalanceInsufficient);
        for (int i = 0; i < 3; ++i)
            w.onUpdate(info(1.0, 0, 0, -1));
        QCOMPARE(combo.count(), 3);
        QCOMPARE(low.count(), 0);
    }

    void slotBalanceChangedTakesNewThreshold()
    {
        kiln_balance_widget w(info(0), {false, -1});
        QSignalSpy low(&w, &kiln_balance_widget::sigBalanceInsufficient);
        QSignalSpy combo(&w, &kiln_balance_widget::sigComboUsed);
        w.slotBalanceChanged({true, 20});
        QCOMPARE(low.count(), 0);
        w.onUpdate(info(0.1, 0, 10, 10));
        QCOMPARE(low.count(), 1);
        QCOMPARE(low.at(0).at(0).toInt(), 20);
        QCOMPARE(combo.count(), 0);
        QCOMPARE(label(w, "lblRmb"), QStringLiteral(": 10.00"));
    }

    void pressOnBackgroundStaysInPopup()
    {
        // A parent that records presses: the pop-up lies over the main window.
        struct Parent : QWidget
        {
            int presses = 0;
            void mousePressEvent(QMouseEvent*) override { ++presses; }
        } parent;
        parent.resize(400, 300);
        auto* w = new kiln_balance_widget(info(0), {false, -1}, &parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(160, 120));
        QCOMPARE(parent.presses, 0);
        // Without the pop-up's handling the press would travel on to the parent.
        QTest::mouseClick(&parent, Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(parent.presses, 1);
        // Paint and layout still work: the labels sit inside the fixed size.
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("lblDollar"))->geometry().bottom() < 125);
    }
};

KILN_TEST_MAIN(TestBalanceWidget)
#include "TestBalanceWidget.moc"
