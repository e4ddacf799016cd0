#include <QVBoxLayout>

#include "kiln_frame_titlebar.h"
#include "kiln_movable_groupbox.h"
#include "kiln_testmain.h"

namespace {

/// Stands for the main window in these tests: the title box recognises it by its class name.
class kiln_amfclient_frame : public QWidget
{
    Q_OBJECT

public:
    int presses = 0, moves = 0, doubleClicks = 0;
    QPoint posAtMove;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override
    {
        ++moves;
        posAtMove = pos();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
};

/// Any other window.
class OtherWindow : public kiln_amfclient_frame
{
    Q_OBJECT
};

void dragBy(QWidget* on, QPoint by)
{
    const QPoint from(10, 10);
    QTest::mousePress(on, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), on->mapToGlobal(from + by), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(on, &move);
    QTest::mouseRelease(on, Qt::LeftButton, {}, from + by);
}

} // namespace

class TestFrameTitleBar final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainWindowHandlersRunBeforeTheMove()
    {
        kiln_amfclient_frame window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new kiln_movable_groupbox;
        layout->addWidget(box);
        window.setGeometry(100, 100, 300, 200);
        kiln_frame_titlebar::setTargetWindow(box, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();
        dragBy(box, QPoint(30, 20));
        QCOMPARE(window.presses, 1);
        QCOMPARE(window.moves, 1);
        QCOMPARE(window.posAtMove, start); // its handler saw the move before the box moved it
        QCOMPARE(window.pos(), start + QPoint(30, 20));
        QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(window.doubleClicks, 1);
        QVERIFY(!window.isMaximized()); // the window itself decides what a double click does
    }

    void maximisedWindowDoesNotMove()
    {
        kiln_amfclient_frame window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new kiln_movable_groupbox;
        layout->addWidget(box);
        kiln_frame_titlebar::setTargetWindow(box, &window);
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.isMaximized());
        const QPoint start = window.pos();
        dragBy(box, QPoint(40, 40));
        QCOMPARE(window.pos(), start);
        QCOMPARE(window.moves, 1);
    }

    void otherTargetsAndNoTarget()
    {
        OtherWindow other;
        auto* layout = new QVBoxLayout(&other);
        auto* box = new kiln_movable_groupbox;
        box->setCheckable(true);
        layout->addWidget(box);
        other.setGeometry(50, 50, 200, 100);
        kiln_frame_titlebar::setTargetWindow(box, &other);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // OtherWindow derives from the stand-in, so it counts as the main window too; a plain widget does not.
        QWidget plain;
        auto* plainLayout = new QVBoxLayout(&plain);
        auto* plainBox = new kiln_movable_groupbox;
        plainBox->setCheckable(true);
        plainLayout->addWidget(plainBox);
        plain.setGeometry(300, 50, 200, 100);
        kiln_frame_titlebar::setTargetWindow(plainBox, &plain);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        const QPoint plainStart = plain.pos();
        dragBy(plainBox, QPoint(5, 7));
        QCOMPARE(plain.pos(), plainStart + QPoint(5, 7));
        QVERIFY(plainBox->isChecked()); // no group-box handling: the checkable title never toggles

        kiln_frame_titlebar::setTargetWindow(plainBox, nullptr);
        const QPoint now = plain.pos();
        dragBy(plainBox, QPoint(20, 20));
        QCOMPARE(plain.pos(), now);
        kiln_frame_titlebar::setTargetWindow(nullptr, &plain); // refused quietly
    }
};

KILN_TEST_MAIN(TestFrameTitleBar)
#include "TestFrameTitleBar.moc"
