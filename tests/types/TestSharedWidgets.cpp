#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>

#include "kiln_checkBox.h"
#include "kiln_menu.h"
#include "kiln_page_bar.h"
#include "kiln_scene_headerview.h"
#include "kiln_testmain.h"
#include "kiln_tray.h"

namespace {

class CapturingTray : public kiln_tray
{
public:
    using kiln_tray::kiln_tray;
    struct Balloon
    {
        QString title, text;
        QSystemTrayIcon::MessageIcon icon;
        int msecs;
    };
    QList<Balloon> balloons;

protected:
    void showBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon, int msecs) override
    {
        balloons.append({title, text, icon, msecs});
    }
};

void clickEntry(QMenu& menu, QAction* action, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(&menu, button, {}, menu.actionGeometry(action).center());
}

} // namespace

class TestSharedWidgets final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkBoxClicksNeverGivePartial()
    {
        kiln_checkBox box;
        box.setTristate(true);
        QSignalSpy states(&box, &QCheckBox::stateChanged);
        box.click();
        QCOMPARE(box.checkState(), Qt::Checked);
        box.click();
        QCOMPARE(box.checkState(), Qt::Unchecked);
        box.setCheckState(Qt::PartiallyChecked);
        box.click();
        QCOMPARE(box.checkState(), Qt::Unchecked);
        QCOMPARE(states.last().at(0).toInt(), 0);
        QCOMPARE(QString::fromLatin1(box.metaObject()->className()), QStringLiteral("QCheckBox"));
    }

    void multiMenuWithAll()
    {
        kiln_menu menu(kiln_menu::MultiCheck);
        QAction* a = menu.addAction(QStringLiteral("a"));
        a->setCheckable(true);
        a->setData(1);
        QAction* b = menu.addAction(QStringLiteral("b"));
        b->setCheckable(true);
        b->setData(2);
        QAction* all = menu.addAllAction(QStringLiteral("all"), 0);
        QCOMPARE(menu.addAllAction(QStringLiteral("other"), 9), all);
        QCOMPARE(all->text(), QStringLiteral("all"));
        all->setChecked(true);
        QSignalSpy datas(&menu, &kiln_menu::sigCheckedDatas);
        QSignalSpy actions(&menu, &kiln_menu::sigCheckedActions);

        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        clickEntry(menu, all); // a checked "all" stays
        QVERIFY(all->isChecked());
        clickEntry(menu, a);
        QVERIFY(a->isChecked() && !all->isChecked());
        clickEntry(menu, b);
        QVERIFY(a->isChecked() && b->isChecked() && !all->isChecked());
        clickEntry(menu, a, Qt::RightButton); // right button changes nothing
        QVERIFY(a->isChecked());
        QVERIFY(menu.isVisible());
        menu.hide();
        QCOMPARE(datas.count(), 1);
        QCOMPARE(datas.at(0).at(0).value<QList<QVariant>>(), (QList<QVariant>{1, 2}));
        QCOMPARE(actions.count(), 1);

        menu.popup(QPoint(10, 10));
        clickEntry(menu, a);
        clickEntry(menu, b); // last one unchecked: "all" comes back
        QVERIFY(all->isChecked());
        clickEntry(menu, a);
        clickEntry(menu, all);
        QVERIFY(!a->isChecked() && all->isChecked());
        menu.hide();
        QCOMPARE(datas.count(), 2);

        // Unchanged set: no signal, also after toggling an entry off and on again.
        menu.popup(QPoint(10, 10));
        clickEntry(menu, a);
        clickEntry(menu, a);
        clickEntry(menu, all);
        menu.hide();
        QCOMPARE(datas.count(), 2);
    }

    void singleMenuChecksOneAndCloses()
    {
        kiln_menu menu(kiln_menu::SingleCheck);
        QAction* a = menu.addAction(QStringLiteral("a"));
        QAction* b = menu.addAction(QStringLiteral("b"));
        QAction* off = menu.addAction(QStringLiteral("off"));
        for (QAction* x : {a, b, off})
            x->setCheckable(true);
        off->setEnabled(false);
        a->setChecked(true);
        QSignalSpy datas(&menu, &kiln_menu::sigCheckedDatas);
        menu.popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        clickEntry(menu, off);
        QVERIFY(menu.isVisible());
        clickEntry(menu, b);
        QVERIFY(!menu.isVisible());
        QVERIFY(!a->isChecked() && b->isChecked());
        QCOMPARE(datas.count(), 1);
    }

    void pagerForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        const int any = QWIDGETSIZE_MAX;
        for (const char* arrow : {"btn_first", "btn_previous", "btn_next", "btn_last"})
            QTest::addRow("%s", arrow) << arrow << QSize(0, 0) << QSize(28, 24);
        QTest::addRow("jump group") << "gbxGoto" << QSize(152, 0) << QSize(152, any);
        QTest::addRow("jump label") << "label" << QSize(48, 0) << QSize(48, any);
        QTest::addRow("jump field") << "lineEdit" << QSize(42, 23) << QSize(42, 23);
        QTest::addRow("go") << "btn_go" << QSize(36, 24) << QSize(36, 24);
    }

    void pagerForm()
    {
        QFETCH(QString, name);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        kiln_page_bar bar;
        QCOMPARE(bar.objectName(), QStringLiteral("wgtPageBar"));
        QCOMPARE(bar.size(), QSize(869, 35));
        auto* widget = bar.findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->minimumSize(), minimum);
        QCOMPARE(widget->maximumSize(), maximum);
        QVERIFY(bar.findChild<QPushButton*>("btn_clear")->isHidden());
        QCOMPARE(bar.findChild<QLineEdit*>("lineEdit")->alignment(), Qt::AlignCenter);
    }

    void pagerWindows_data()
    {
        QTest::addColumn<int>("maxVisible");
        QTest::addColumn<int>("clickPage");
        QTest::addColumn<QList<int>>("window");
        QList<int> first, middle, last, five;
        for (int i = 1; i <= 10; ++i)
            first << i;
        for (int i = 5; i <= 14; ++i)
            middle << i;
        for (int i = 11; i <= 20; ++i)
            last << i;
        QTest::addRow("first page") << 10 << 0 << first;
        QTest::addRow("edge click moves the window") << 10 << 10 << middle;
        QTest::addRow("last page") << 10 << 20 << last;
        QTest::addRow("five buttons") << 5 << 5 << QList<int>{3, 4, 5, 6, 7};
    }

    void pagerWindows()
    {
        QFETCH(int, maxVisible);
        QFETCH(int, clickPage);
        QFETCH(QList<int>, window);
        kiln_page_bar bar;
        QVERIFY(bar.setMaxVisiblePages(maxVisible));
        bar.setPerPageNum(10);
        QVERIFY(QMetaObject::invokeMethod(&bar, "totalChanged", Q_ARG(int, 200)));
        QSignalSpy pages(&bar, &kiln_page_bar::currentPageChanged);
        if (clickPage == 20) {
            bar.findChild<QPushButton*>(QStringLiteral("btn_last"))->click();
        } else if (clickPage > 0) {
            const QList<QPushButton*> buttons =
                bar.findChild<QWidget*>(QStringLiteral("gbx_pages"))->findChildren<QPushButton*>();
            for (QPushButton* b : buttons)
                if (b->text().toInt() == clickPage)
                    b->click();
        }
        QCOMPARE(bar.visiblePages(), window);
        if (clickPage > 0) {
            QCOMPARE(pages.count(), 1);
            QCOMPARE(pages.at(0).at(0).toInt(), clickPage);
        }
    }

    void pagerCountsAndBounds()
    {
        kiln_page_bar bar;
        QCOMPARE(bar.visiblePages(), QList<int>{1});
        bar.setPerPageNum(10);
        QVERIFY(QMetaObject::invokeMethod(&bar, "totalChanged", Q_ARG(int, 35)));
        QCOMPARE(bar.visiblePages(), (QList<int>{1, 2, 3, 4}));
        QVERIFY(!bar.setMaxVisiblePages(0));
        QVERIFY(!bar.setMaxVisiblePages(11));
        QSignalSpy pages(&bar, &kiln_page_bar::currentPageChanged);
        auto* field = bar.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
        auto* go = bar.findChild<QPushButton*>(QStringLiteral("btn_go"));
        for (const QString& text : {QString(), QStringLiteral("0"), QStringLiteral("5")}) {
            field->setText(text);
            go->click();
        }
        QCOMPARE(pages.count(), 0);
        field->setText(QStringLiteral("4"));
        go->click();
        QCOMPARE(bar.currentPage(), 4);
        bar.findChild<QPushButton*>(QStringLiteral("btn_next"))->click(); // on the last page
        QCOMPARE(pages.count(), 1);
        QVERIFY(QMetaObject::invokeMethod(&bar, "totalChanged", Q_ARG(int, 15))); // page 4 is gone
        QCOMPARE(bar.currentPage(), 2);
        QCOMPARE(pages.last().at(0).toInt(), 2);
        bar.setCurrentPage(2);
        QCOMPARE(pages.count(), 2);
        bar.setCurrentPage(2, true);
        QCOMPARE(pages.count(), 3);
        bar.findChild<QPushButton*>(QStringLiteral("btn_first"))->click();
        bar.findChild<QPushButton*>(QStringLiteral("btn_first"))->click();
        QCOMPARE(pages.count(), 5);
    }

    /// A row whose cells lie side by side takes each column's span: each runs from its column's left edge to the next
    /// column's, the first from the header's left edge, so the cells begin where their columns do.
    void headerSpansRunFromColumnToColumn()
    {
        kiln_scene_headerview header;
        header.initial({QStringLiteral("job name"), QStringLiteral("status"), QStringLiteral("time")});
        // Before the splitter has placed them, the columns span their own widths.
        header.setColumnWidth(2, 150);
        QCOMPARE(header.columnSpan(0), 34);
        QCOMPARE(header.columnSpan(2), 150);
        QCOMPARE(header.columnSpan(4), 0);
        header.resize(640, 40);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        auto* splitter = header.findChild<QSplitter*>();
        const auto spansRunToTheNextColumn = [&header, splitter] {
            int left = 0;
            for (int column = 1; column <= 3; ++column) {
                left += header.columnSpan(column - 1);
                QWidget* widget = splitter->widget(column - 1);
                if (widget->mapTo(&header, QPoint()).x() != left)
                    return false;
                // The owners' tables keep their cell widths.
                if (header.columnWidth(column) != widget->width() + 11)
                    return false;
            }
            return header.columnSpan(3) == splitter->widget(2)->width();
        };
        QVERIFY(spansRunToTheNextColumn());
        QVERIFY(header.columnSpan(1) > splitter->widget(0)->width()); // the handle after it is its own

        // The splitter lays its columns out anew without a drag: the new spans are reported once.
        QSignalSpy widths(&header, &kiln_scene_headerview::sigColumnWidthChanged);
        const int before = header.columnSpan(2);
        splitter->setSizes({180, 230, 180});
        QTRY_COMPARE(widths.count(), 1);
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
        QCOMPARE(widths.count(), 1);
        QVERIFY(header.columnSpan(2) != before);
        QVERIFY(spansRunToTheNextColumn());

        // Room left at the right end (a scroll bar's) moves the columns' end by as much, reported once; the same
        // room again moves nothing.
        const auto columnsEnd = [&header, splitter] {
            QWidget* last = splitter->widget(2);
            return last->mapTo(&header, QPoint(last->width(), 0)).x();
        };
        const int end = columnsEnd();
        header.setTrailingRoom(14);
        QTRY_COMPARE(widths.count(), 2);
        QCOMPARE(columnsEnd(), end - 14);
        QVERIFY(spansRunToTheNextColumn());
        header.setTrailingRoom(14);
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
        QCOMPARE(widths.count(), 2);
        header.setTrailingRoom(0);
        QTRY_COMPARE(columnsEnd(), end);
    }

    void headerViewChecksFiltersAndWidths()
    {
        kiln_scene_headerview header;
        header.initial({QStringLiteral("job name"), QStringLiteral("status")});
        header.resize(600, 40);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QCOMPARE(header.columnWidth(0), 34);
        QWidget* jobColumn = nullptr;
        for (QPushButton* b : header.findChildren<QPushButton*>())
            if (b->text() == QLatin1String("job name"))
                jobColumn = b->parentWidget();
        QVERIFY(jobColumn);
        QCOMPARE(header.columnWidth(1), jobColumn->width() + 11);
        QVERIFY(header.columnWidth(1) >= 111);
        QCOMPARE(header.columnWidth(7), 0);

        QSignalSpy checks(&header, &kiln_scene_headerview::sigCheckStateChanged);
        header.setCheckState(1);
        QCOMPARE(checks.count(), 0);
        QVERIFY(!header.isChecked());
        auto* box = header.findChild<kiln_checkBox*>(QStringLiteral("checkBox"));
        box->click();
        QCOMPARE(checks.count(), 1);
        QCOMPARE(checks.at(0).at(0).toInt(), 0);

        QSignalSpy widths(&header, &kiln_scene_headerview::sigColumnWidthChanged);
        header.resize(700, 40);
        QCOMPARE(widths.count(), 1);

        QSignalSpy filters(&header, &kiln_scene_headerview::sigSelectFilter);
        const QVariantMap all{{QStringLiteral("all"), -1}};
        const QVariantMap running{{QStringLiteral("running"), 2}};
        header.setFilters(2, {all, running}, running);
        header.setFilters(9, {all}, all); // no such column: nothing happens
        QPushButton* filterButton = nullptr;
        for (QPushButton* b : header.findChildren<QPushButton*>())
            if (b->property("btn_type").toString() == QLatin1String("HeaderFileterCol") && b->isVisibleTo(&header))
                filterButton = b;
        QVERIFY(filterButton);
        QTimer::singleShot(50, this, []() {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(popup);
            QAction* checked = nullptr;
            for (QAction* a : popup->actions())
                if (a->isChecked())
                    checked = a;
            QVERIFY(checked);
            QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(checked).center());
        });
        filterButton->click();
        QCOMPARE(filters.count(), 1);
        QCOMPARE(filters.at(0).at(0).toInt(), 2);
        QCOMPARE(filters.at(0).at(1).toInt(), 2);

        QSignalSpy closes(&header, &kiln_scene_headerview::sigClose);
        header.setCloseable(true);
        header.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
        QCOMPARE(closes.count(), 1);
    }

    void trayBalloonsAndMenu()
    {
        CapturingTray tray{QIcon()};
        tray.setLoggedIn(false);
        QStringList visible;
        for (QAction* a : tray.contextMenu()->actions())
            if (a->isVisible())
                visible << a->text();
        QCOMPARE(visible, (QStringList{"show", "quit"}));
        QSignalSpy raise(&tray, &kiln_tray::sigRaise);
        tray.contextMenu()->actions().at(0)->trigger();
        QCOMPARE(raise.count(), 1);

        tray.slotBalanceInsufficient(-5);
        QVERIFY(tray.balloons.isEmpty());
        tray.slotBalanceInsufficient(100);
        QCOMPARE(tray.balloons.last().text, QStringLiteral("Your balance in your Orvo account is less than 100. Please "
                                                           "recharge in time in order not to affect your rendering!"));
        QCOMPARE(tray.balloons.last().icon, QSystemTrayIcon::Warning);
        tray.slotBalanceInsufficient(0);
        QCOMPARE(tray.balloons.last().icon, QSystemTrayIcon::Critical);
        QCOMPARE(tray.balloons.last().msecs, 1000000);
        tray.slotComboUsed(QStringLiteral("gold"), 12.5, 87.5, 300);
        QCOMPARE(tray.balloons.last().text,
                 QStringLiteral("your combo gold has been used by 12.5 core-hours and 87.5 core-hours remaining. "
                                "There are in all 300 in your account!"));
        tray.slotTrayMessageClicked();
        QCOMPARE(tray.balloons.last().msecs, 10000);
    }
};

KILN_TEST_MAIN(TestSharedWidgets)
#include "TestSharedWidgets.moc"
