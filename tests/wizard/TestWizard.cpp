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
        QTest::addColumn<QList<QRect>>("rows");
        // groupBox, gbxPage2, groupBox_3, groupBox_4, groupBox_5, groupBox_6: the form's places for the simplified
        // Chinese pictures, two rows changed for the traditional ones, five moved and five widened for English.
        const QList<QRect> form{{608, 100, 381, 41}, {125, 350, 521, 41}, {141, 270, 501, 41},
                                {131, 257, 431, 41}, {151, 407, 311, 41}, {130, 260, 551, 41}};
        QList<QRect> traditional = form;
        traditional[2] = QRect(100, 270, 560, 41);
        traditional[4] = QRect(164, 407, 311, 41);
        const QList<QRect> english{{160, 100, 790, 41}, {125, 350, 650, 41}, {131, 345, 770, 41},
                                   {108, 261, 925, 41}, {152, 494, 311, 41}, {130, 260, 875, 41}};
        QTest::addRow("simplified") << "kiln_amberfield_client_zh_CN.qm"
                                    << "cs" << form;
        QTest::addRow("traditional") << "kiln_amberfield_client_zh_TW.qm"
                                     << "ct" << traditional;
        QTest::addRow("english") << "kiln_amberfield_client_en_US.qm"
                                 << "en" << english;
        QTest::addRow("empty") << ""
                               << "en" << english;
        QTest::addRow("case differs") << "kiln_amberfield_client_ZH_CN.qm"
                                      << "en" << english;
    }

    void languageChoosesPicturesAndRows()
    {
        QFETCH(QString, language);
        QFETCH(QString, folder);
        QFETCH(QList<QRect>, rows);
        kiln_wizard guide(language);
        QVERIFY(guide.isVisible());
        QCOMPARE(guide.pictureFolder(), folder);
        QCOMPARE(guide.currentPage(), 0);
        QVERIFY(guide.styleSheet().contains(
            QStringLiteral("QWidget#wizard QWidget#page_3{image: url(:/wizard/%1/s3.png);}").arg(folder)));
        QVERIFY(QFile::exists(QStringLiteral(":/wizard/%1/s6.png").arg(folder)));
        const QStringList names{"groupBox", "gbxPage2", "groupBox_3", "groupBox_4", "groupBox_5", "groupBox_6"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(guide.findChild<QWidget*>(names.at(i))->geometry(), rows.at(i));
    }

    void buttonsShowTheirWholeTexts_data() { languageChoosesPicturesAndRows_data(); }

    void buttonsShowTheirWholeTexts()
    {
        QFETCH(QString, language);
        kiln_wizard guide(language);
        auto* stack = guide.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        for (int page = 0; page < stack->count(); ++page) {
            stack->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (QPushButton* shown : stack->currentWidget()->findChildren<QPushButton*>()) {
                QVERIFY(shown->isVisible());
                QVERIFY2(shown->fontMetrics().horizontalAdvance(shown->text()) <= shown->contentsRect().width(),
                         qPrintable(shown->objectName()));
            }
        }
        QCOMPARE(button(guide, "btnFinish")->size(), QSize(62, 27));
    }

    void everyPageShowsMoreThanItsTitle_data() { languageChoosesPicturesAndRows_data(); }

    void everyPageShowsMoreThanItsTitle()
    {
        QFETCH(QString, folder);
        // The lines under the title: light text on the dark picture.
        const QRect text(100, 262, 500, 130);
        for (int page = 1; page <= 6; ++page) {
            const QImage picture(QStringLiteral(":/wizard/%1/s%2.png").arg(folder).arg(page));
            QCOMPARE(picture.size(), QSize(1150, 700));
            int light = 0;
            for (int y = text.top(); y <= text.bottom(); ++y)
                for (int x = text.left(); x <= text.right(); ++x)
                    light += qGray(picture.pixel(x, y)) > 150 ? 1 : 0;
            QVERIFY2(light > 500, qPrintable(QStringLiteral("page %1: %2 light pixels").arg(page).arg(light)));
        }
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
