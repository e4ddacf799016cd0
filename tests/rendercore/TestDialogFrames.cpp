#include <QApplication>
#include <QLayout>
#include <QtTest>

#include "kiln_fill_frame.h"
#include "kiln_frame_log.h"
#include "kiln_maker.h"
#include "kiln_preview.h"
#include "kiln_priority.h"
#include "kiln_setcolumn.h"
#include "kiln_testmain.h"
#include "kiln_windowshadow.h"

#include <functional>
#include <memory>

using DialogMaker = std::function<QDialog*()>;
Q_DECLARE_METATYPE(DialogMaker)

/**
 * The render-job page's small dialogs take their frame from the shared window shadow: a translucent margin with a
 * shadow only when the window system composites, else an opaque dialog whose one-pixel margin is its border (a
 * translucent margin without a compositor shows as a thick black frame).
 */
class TestDialogFrames final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameFollowsCompositing_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<bool>("compositing");
        QTest::addColumn<int>("margin");
        static int priority = 7;
        const QList<QPair<const char*, DialogMaker>> dialogs{
            {"priority", [] { return new kiln_priority(priority); }},
            {"task log", [] { return new kiln_frame_log(QStringLiteral("log")); }},
            {"preview", [] { return new kiln_preview(QStringLiteral("1"), QStringLiteral("A"), 2, {}); }},
            {"columns", [] { return new kiln_setcolumn({}, {}, nullptr, QPoint()); }},
            {"maker", [] { return new kiln_maker(QStringLiteral("anna")); }},
            {"fill frames", [] { return new kiln_fill_frame(nullptr, 0, QStringLiteral("max")); }},
        };
        for (const auto& dialog : dialogs) {
            QTest::addRow("%s, compositing", dialog.first) << dialog.second << true << 9;
            QTest::addRow("%s, no compositor", dialog.first) << dialog.second << false << 1;
        }
    }

    void frameFollowsCompositing()
    {
        QFETCH(DialogMaker, make);
        QFETCH(bool, compositing);
        QFETCH(int, margin);
        kiln_windowshadow::forceCompositing(compositing);
        std::unique_ptr<QDialog> dialog(make());
        kiln_windowshadow::forceCompositing(true);
        auto* border = dialog->findChild<QWidget*>(QStringLiteral("widget_border"));
        QVERIFY(border);
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog->testAttribute(Qt::WA_TranslucentBackground), compositing);
        QCOMPARE(border->graphicsEffect() != nullptr, compositing);
        QCOMPARE(dialog->autoFillBackground(), !compositing);
        QCOMPARE(dialog->layout()->contentsMargins(), QMargins(margin, margin, margin, margin));
        // Only the margin shows the border's colour: the frame and what it holds keep the window colour.
        const QColor window = QApplication::palette().color(QPalette::Window);
        QCOMPARE(border->palette().color(QPalette::Window), window);
        for (const QWidget* inside : border->findChildren<QWidget*>())
            QVERIFY2(inside->palette().color(QPalette::Window) == window, qPrintable(inside->objectName()));
    }
};

KILN_TEST_MAIN(TestDialogFrames)
#include "TestDialogFrames.moc"
