#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "MovableGroupBox.h"
#include "kiln_movable_groupbox.h"
#include "kiln_testmain.h"
#include "movablegroupbox.h"

namespace {

/// A window that counts the mouse events its own handlers receive.
class Window : public QWidget
{
public:
    int presses = 0, moves = 0, doubleClicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
};

void drag(QWidget* on, QPoint from, QPoint by, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(on, button, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), on->mapToGlobal(from + by), Qt::NoButton, button,
                     Qt::NoModifier);
    QApplication::sendEvent(on, &move);
    QTest::mouseRelease(on, button, {}, from + by);
}

} // namespace

class TestMovableGroupBox final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragMovesTheTarget_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("button");
        QTest::addRow("MovableGroupBox left") << "MovableGroupBox" << int(Qt::LeftButton);
        QTest::addRow("MovableGroupBox right") << "MovableGroupBox" << int(Qt::RightButton);
        QTest::addRow("movablegroupbox") << "movablegroupbox" << int(Qt::LeftButton);
        QTest::addRow("kiln_movable_groupbox") << "kiln_movable_groupbox" << int(Qt::LeftButton);
    }

    void dragMovesTheTarget()
    {
        QFETCH(QString, kind);
        QFETCH(int, button);
        Window window;
        auto* layout = new QVBoxLayout(&window);
        MovableGroupBox* bar = kind == QLatin1String("movablegroupbox")         ? new movablegroupbox
                               : kind == QLatin1String("kiln_movable_groupbox") ? new kiln_movable_groupbox
                                                                                : new MovableGroupBox;
        QCOMPARE(QString::fromLatin1(bar->metaObject()->className()), kind);
        layout->addWidget(bar);
        bar->setMinimumSize(200, 40);
        window.move(50, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bar->setDragTarget(&window);
        const QPoint start = window.pos();
        drag(bar, QPoint(10, 10), QPoint(25, -15), Qt::MouseButton(button));
        QCOMPARE(window.pos(), start + QPoint(25, -15));
    }

    void everySetterNameSetsTheTarget()
    {
        QWidget a, b, c, d;
        MovableGroupBox bar;
        bar.setMoveWidget(&a);
        QCOMPARE(bar.dragTarget(), &a);
        bar.setTargetWindow(&b);
        QCOMPARE(bar.dragTarget(), &b);
        bar.setTargetWidget(&c);
        QCOMPARE(bar.dragTarget(), &c);
        bar.setDragTarget(&d);
        QCOMPARE(bar.dragTarget(), &d);
    }

    void withoutTargetNothingMoves()
    {
        QWidget window;
        auto* bar = new MovableGroupBox(&window);
        bar->resize(200, 40);
        window.move(40, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();
        drag(bar, QPoint(5, 5), QPoint(30, 30));
        QCOMPARE(window.pos(), start);
    }

    void labelOnTheBarDragsButAButtonDoesNot()
    {
        QWidget window;
        auto* bar = new MovableGroupBox(&window);
        bar->resize(300, 40);
        auto* text = new QLabel(QStringLiteral("title"), bar);
        text->setGeometry(0, 0, 100, 40);
        auto* close = new QPushButton(bar);
        close->setGeometry(200, 0, 40, 40);
        bar->setDragTarget(&window);
        window.move(40, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPoint start = window.pos();
        drag(text, QPoint(5, 5), QPoint(10, 10));
        QCOMPARE(window.pos(), start + QPoint(10, 10));
        start = window.pos();
        drag(close, QPoint(5, 5), QPoint(10, 10));
        QCOMPARE(window.pos(), start);
    }

    void maximisedTarget_data()
    {
        QTest::addColumn<bool>("loginVariant");
        QTest::addColumn<bool>("moves");
        QTest::addRow("message box bar moves") << false << true;
        QTest::addRow("login bar stays") << true << false;
    }

    void maximisedTarget()
    {
        QFETCH(bool, loginVariant);
        QFETCH(bool, moves);
        QWidget window;
        MovableGroupBox* bar = loginVariant ? new kiln_movable_groupbox(&window) : new MovableGroupBox(&window);
        bar->resize(200, 40);
        bar->setDragTarget(&window);
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.isMaximized());
        const QPoint start = window.pos();
        drag(bar, QPoint(5, 5), QPoint(30, 30));
        QCOMPARE(window.pos() != start, moves);
    }

    void mainWindowVariantForwardsEventsFirst()
    {
        Window window;
        auto* bar = new kiln_movable_groupbox(&window);
        bar->setStandardReleaseHandling(false);
        bar->setForwardToTarget(true);
        bar->resize(200, 40);
        bar->setTargetWindow(&window);
        window.move(30, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();
        drag(bar, QPoint(5, 5), QPoint(20, 0));
        QCOMPARE(window.presses, 1);
        QCOMPARE(window.moves, 1);
        QCOMPARE(window.pos(), start + QPoint(20, 0));
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(window.doubleClicks, 1);
        QVERIFY(!window.isMaximized());
    }

    void doubleClickCanMaximise()
    {
        QWidget window;
        auto* bar = new MovableGroupBox(&window);
        bar->resize(200, 40);
        bar->setDragTarget(&window);
        bar->setDoubleClickMaximizes(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(window.isMaximized());
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!window.isMaximized());
    }
};

KILN_TEST_MAIN(TestMovableGroupBox)
#include "TestMovableGroupBox.moc"
