#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include "TestAppFolder.h"
#include "TestSkin.h"
#include "kiln_testmain.h"
#include "kiln_wizard.h"

class TestWizard final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppFolder> m_app;

    static QPushButton* button(kiln_wizard& w, const char* name)
    {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_app.reset(new TestAppFolder);
        QVERIFY(TestSkin::registerBuiltSkin(m_app->path()));
    }

    void languageChoosesPicturesAndRows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QRect>("page3Row");
        QTest::addRow("simplified") << "kiln_amberfield_client_zh_CN.qm"
                                    << "cs" << QRect(141, 270, 501, 41);
        QTest::addRow("traditional") << "kiln_amberfield_client_zh_TW.qm"
                                     << "ct" << QRect(100, 270, 560, 41);
        QTest::addRow("english") << "kiln_amberfield_client_en_US.qm"
                                 << "en" << QRect(131, 345, 770, 41);
        QTest::addRow("empty") << ""
                               << "en" << QRect(131, 345, 770, 41);
        QTest::addRow("case differs") << "kiln_amberfield_client_ZH_CN.qm"
                                      << "en" << QRect(131, 345, 770, 41);
    }

    void languageChoosesPicturesAndRows()
    {
        QFETCH(QString, language);
        QFETCH(QString, folder);
        QFETCH(QRect, page3Row);
        kiln_wizard guide(language);
        QVERIFY(guide.isVisible());
        QCOMPARE(guide.pictureFolder(), folder);
        QCOMPARE(guide.currentPage(), 0);
        QVERIFY(guide.styleSheet().contains(
            QStringLiteral("QWidget#wizard QWidget#page_3{image: url(:/wizard/%1/s3.png);}").arg(folder)));
        QVERIFY(QFile::exists(QStringLiteral(":/wizard/%1/s6.png").arg(folder)));
        QCOMPARE(guide.findChild<QWidget*>(QStringLiteral("groupBox_3"))->geometry(), page3Row);
    }

    void pagingStopsAtBothEnds()
    {
        kiln_wizard guide(QString{});
        auto* stack = guide.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        QVERIFY(QMetaObject::invokeMethod(&guide, "previous"));
        QCOMPARE(guide.currentPage(), 0);
        for (int i = 1; i <= 5; ++i) {
            button(guide, qPrintable(QStringLiteral("btnNext%1").arg(i)))->click();
            QCOMPARE(stack->currentIndex(), i);
        }
        QVERIFY(QMetaObject::invokeMethod(&guide, "next"));
        QCOMPARE(guide.currentPage(), 5);
        button(guide, "btnPrevious6")->click();
        QCOMPARE(guide.currentPage(), 4);
    }

    void doubleClickOnNextAdvancesOnce()
    {
        kiln_wizard guide(QString{});
        // What a window system delivers for a double click: press, release, double-click, release.
        QPushButton* next = button(guide, "btnNext1");
        const QPoint at = next->rect().center();
        QTest::mouseClick(next, Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, next->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(next, &dbl);
        QTest::mouseRelease(next, Qt::LeftButton, {}, at);
        QCOMPARE(guide.currentPage(), 1);
    }

    void skipAndFinishEmitExit()
    {
        kiln_wizard guide(QString{});
        QSignalSpy exits(&guide, &kiln_wizard::sigExit);
        button(guide, "btnNext1")->click();
        button(guide, "btnNext2")->click();
        button(guide, "btnSkip3")->click();
        QCOMPARE(exits.count(), 1);
        QVERIFY(!guide.isVisible());
        QCOMPARE(guide.currentPage(), 2);
        guide.show();
        button(guide, "btnFinish")->click();
        QCOMPARE(exits.count(), 2);
    }

    void dragMovesTheMainWindowUnlessMaximised()
    {
        QWidget main;
        main.resize(400, 300);
        main.move(20, 20);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        kiln_wizard guide(QString{}, &main);
        guide.setMainWindow(&main);
        const auto drag = [&guide]() {
            QTest::mousePress(&guide, Qt::LeftButton, {}, QPoint(300, 600));
            QMouseEvent move(QEvent::MouseMove, QPointF(340, 610), guide.mapToGlobal(QPoint(340, 610)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&guide, &move);
            QTest::mouseRelease(&guide, Qt::LeftButton, {}, QPoint(340, 610));
        };
        QPoint start = main.pos();
        drag();
        QCOMPARE(main.pos(), start + QPoint(40, 10));
        main.showMaximized();
        QTRY_VERIFY(main.isMaximized());
        start = main.pos();
        drag();
        QCOMPARE(main.pos(), start);
    }
};

KILN_TEST_MAIN(TestWizard)
#include "TestWizard.moc"
