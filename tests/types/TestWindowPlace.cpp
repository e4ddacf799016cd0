// Frameless windows get a place of their own before they show, so that their combo lists open on their combos
// under a window manager that places unplaced windows itself.

#include <QComboBox>
#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "ScreenPosition.h"
#include "kiln_testmain.h"
#include "kiln_windowplace.h"

namespace {

/// A frameless top-level window or dialog holding one combo, 400 x 300.
template <typename W> std::unique_ptr<W> framelessWithCombo(QWidget* parent, Qt::WindowFlags flags)
{
    auto window = std::make_unique<W>(parent);
    window->setWindowFlags(flags | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(window.get());
    auto* combo = new QComboBox(window.get());
    combo->setObjectName(QStringLiteral("combo"));
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    layout->addWidget(combo);
    window->resize(400, 300);
    return window;
}

QPoint centredIn(const QRect& anchor, const QWidget* window)
{
    return anchor.center() - window->rect().center();
}

} // namespace

class TestWindowPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framelessWindowsShowWhereQtBelievesThem_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("withParent");
        QTest::addRow("window") << false << false;
        QTest::addRow("dialog") << true << false;
        QTest::addRow("dialog over a window") << true << true;
    }

    void framelessWindowsShowWhereQtBelievesThem()
    {
        QFETCH(bool, dialog);
        QFETCH(bool, withParent);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        std::unique_ptr<QWidget> parent;
        if (withParent) {
            parent = framelessWithCombo<QWidget>(nullptr, Qt::Window);
            parent->resize(700, 500);
            parent->move(screen.topLeft() + QPoint(20, 30));
            parent->show();
            QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
        }
        std::unique_ptr<QWidget> window =
            dialog ? std::unique_ptr<QWidget>(framelessWithCombo<QDialog>(parent.get(), Qt::Dialog))
                   : framelessWithCombo<QWidget>(nullptr, Qt::Window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The place is the program's own, centred on the parent or the screen...
        QVERIFY(window->testAttribute(Qt::WA_Moved));
        // A window manager may report the window's frame at its first place before it moves it there.
        QTRY_COMPARE(window->pos(), centredIn(withParent ? parent->frameGeometry() : screen, window.get()));
        // ... and the window is there: its list opens on its combo.
        const QString fault = screen_position::listOpensAtItsCombo(window->findChild<QComboBox*>("combo"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void movedWindowsKeepTheirPlace()
    {
        auto window = framelessWithCombo<QDialog>(nullptr, Qt::Dialog);
        window->move(5, 7);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->pos(), QPoint(5, 7));
    }

    void onlyUnmovedFramelessWindowsArePlaced()
    {
        QWidget framed;
        QVERIFY(!kiln_windowplace::needsPlace(&framed));
        auto frameless = framelessWithCombo<QWidget>(nullptr, Qt::Window);
        QVERIFY(kiln_windowplace::needsPlace(frameless.get()));
        auto* child = frameless->findChild<QComboBox*>("combo");
        child->setWindowFlags(child->windowFlags() | Qt::FramelessWindowHint);
        QVERIFY(!kiln_windowplace::needsPlace(child));
        frameless->move(1, 1);
        QVERIFY(!kiln_windowplace::needsPlace(frameless.get()));
        QWidget popup(nullptr, Qt::Popup | Qt::FramelessWindowHint);
        QVERIFY(!kiln_windowplace::needsPlace(&popup));
    }
};

KILN_TEST_MAIN(TestWindowPlace)
#include "TestWindowPlace.moc"
