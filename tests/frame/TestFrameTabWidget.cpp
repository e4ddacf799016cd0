#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>
#include <QTranslator>

#include "kiln_frame_tabwidget.h"
#include "kiln_testmain.h"

namespace {

/// Translates the tab names of one context into upper case, as a second language would.
class UpperTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "kiln_frame_tabwidget") != 0)
            return QString();
        return QString::fromLatin1(source).toUpper();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestFrameTabWidget final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<kiln_frame_tabwidget> m_tabs;

    QPushButton* text(int i) { return m_tabs->findChild<QPushButton*>(QStringLiteral("tab_text_%1").arg(i)); }
    QToolButton* badge(int i) { return m_tabs->findChild<QToolButton*>(QStringLiteral("tab_num_%1").arg(i)); }

private Q_SLOTS:
    void init()
    {
        m_tabs = std::make_unique<kiln_frame_tabwidget>();
        for (int i = 0; i < 4; ++i)
            m_tabs->addTab(new QWidget, QString());
        m_tabs->initTabs();
        m_tabs->resize(800, 400);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs.get()));
    }

    void cleanup() { m_tabs.reset(); }

    void buildsFourTabsWithNamedButtons()
    {
        const QStringList names{"analysis", "upload", "render", "download"};
        for (int i = 0; i < 4; ++i) {
            QVERIFY(m_tabs->findChild<QWidget*>(QStringLiteral("tab_group_%1").arg(i)));
            QCOMPARE(text(i)->text(), names.at(i));
            QCOMPARE(text(i)->property("display").toString(), names.at(i));
            QVERIFY(badge(i)->isHidden());
            QCOMPARE(m_tabs->tabBar()->tabButton(i, QTabBar::LeftSide)->objectName(),
                     QStringLiteral("tab_group_%1").arg(i));
            QCOMPARE(text(i)->isChecked(), i == 0);
            QCOMPARE(badge(i)->isChecked(), i == 0);
        }
        QCOMPARE(m_tabs->currentIndex(), 0);
    }

    void counts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("num");
        QTest::addColumn<QString>("shown"); // empty: hidden
        QTest::addRow("one") << 1 << 1 << "1";
        QTest::addRow("many") << 3 << 1234 << "1234";
        QTest::addRow("zero") << 2 << 0 << "";
        QTest::addRow("negative") << 0 << -3 << "";
    }

    void counts()
    {
        QFETCH(int, index);
        QFETCH(int, num);
        QFETCH(QString, shown);
        m_tabs->onTabNumChanged(index, 7);
        QVERIFY(badge(index)->isVisible());
        m_tabs->onTabNumChanged(index, num);
        QCOMPARE(badge(index)->text(), shown);
        QCOMPARE(badge(index)->isVisible(), !shown.isEmpty());
    }

    void indexesOutsideChangeNothing()
    {
        QSignalSpy changed(m_tabs.get(), &kiln_frame_tabwidget::sigTabChanged);
        m_tabs->onTabNumChanged(2, 5);
        for (int bad : {-1, 4}) {
            m_tabs->onTabNumChanged(bad, 9);
            m_tabs->onTabChanged(bad);
        }
        QCOMPARE(badge(2)->text(), QStringLiteral("5"));
        QVERIFY(text(0)->isChecked());
        QCOMPARE(m_tabs->currentIndex(), 0);
        QCOMPARE(changed.count(), 0);
    }

    void leftClickOnCurrentTabIsConsumed()
    {
        QSignalSpy changed(m_tabs.get(), &kiln_frame_tabwidget::sigTabChanged);
        QSignalSpy clicked(text(0), &QPushButton::clicked);
        QTest::mouseClick(text(0), Qt::LeftButton);
        QTest::mouseClick(badge(0), Qt::LeftButton);
        QCOMPARE(m_tabs->currentIndex(), 0);
        QVERIFY(text(0)->isChecked());
        QVERIFY(badge(0)->isChecked());
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(changed.count(), 0);
    }

    void leftClickOnOtherTabSwitches_data()
    {
        QTest::addColumn<bool>("onBadge");
        QTest::addRow("text button") << false;
        QTest::addRow("badge") << true;
    }

    void leftClickOnOtherTabSwitches()
    {
        QFETCH(bool, onBadge);
        QSignalSpy changed(m_tabs.get(), &kiln_frame_tabwidget::sigTabChanged);
        m_tabs->onTabNumChanged(2, 4);
        if (onBadge)
            QTest::mouseClick(badge(2), Qt::LeftButton);
        else
            QTest::mouseClick(text(2), Qt::LeftButton);
        QCOMPARE(m_tabs->currentIndex(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 2);
        QVERIFY(text(2)->isChecked());
        QVERIFY(badge(2)->isChecked());
        QVERIFY(!text(0)->isChecked());
        QVERIFY(!badge(0)->isChecked());
    }

    void clickOnTabWithoutCountKeepsBadgeHidden()
    {
        QTest::mouseClick(text(1), Qt::LeftButton);
        QCOMPARE(m_tabs->currentIndex(), 1);
        QVERIFY(badge(1)->isHidden());
        QVERIFY(badge(1)->isChecked());
    }

    void otherButtonsAreNotHandled_data()
    {
        QTest::addColumn<int>("button");
        QTest::addRow("right") << int(Qt::RightButton);
        QTest::addRow("middle") << int(Qt::MiddleButton);
    }

    void otherButtonsAreNotHandled()
    {
        QFETCH(int, button);
        QTest::mouseClick(text(3), Qt::MouseButton(button));
        QCOMPARE(m_tabs->currentIndex(), 0);
        QVERIFY(!text(3)->isChecked());
    }

    void programmaticChangeChecksAndSignals()
    {
        QSignalSpy changed(m_tabs.get(), &kiln_frame_tabwidget::sigTabChanged);
        m_tabs->setCurrentIndex(3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 3);
        QVERIFY(text(3)->isChecked());
        QVERIFY(badge(3)->isChecked());
        m_tabs->tabBar()->setCurrentIndex(1);
        QCOMPARE(changed.count(), 2);
        QVERIFY(text(1)->isChecked());
        QVERIFY(!text(3)->isChecked());
    }

    void languageChangeRetranslatesNamesOnly()
    {
        m_tabs->onTabNumChanged(1, 12);
        UpperTranslator upper;
        QCoreApplication::installTranslator(&upper);
        QTRY_COMPARE(text(0)->text(), QStringLiteral("ANALYSIS"));
        QCOMPARE(text(3)->text(), QStringLiteral("DOWNLOAD"));
        QCOMPARE(badge(1)->text(), QStringLiteral("12"));
        QCoreApplication::removeTranslator(&upper);
        QTRY_COMPARE(text(2)->text(), QStringLiteral("render"));
    }
};

KILN_TEST_MAIN(TestFrameTabWidget)
#include "TestFrameTabWidget.moc"
