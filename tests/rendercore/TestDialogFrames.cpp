#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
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
    void formsTopStripAndCloseTip_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<bool>("topLine");
        QTest::addColumn<QString>("lineLayout");
        // Whether the form gives the close button's tip (then an empty one), or leaves it open.
        QTest::addColumn<bool>("tipGiven");
        static int priority = 0;
        QTest::addRow("priority") << DialogMaker([] { return new kiln_priority(priority); }) << false << QString()
                                  << true;
        QTest::addRow("columns") << DialogMaker([] { return new kiln_setcolumn({}, {}, nullptr, QPoint()); }) << true
                                 << "horizontalLayout_6" << true;
        QTest::addRow("preview") << DialogMaker(
            [] { return new kiln_preview(QStringLiteral("1"), QStringLiteral("A"), 0, {}); })
                                 << true << "horizontalLayout_6" << true;
        QTest::addRow("fill frames") << DialogMaker([] {
            return new kiln_fill_frame(nullptr, 0, QStringLiteral("max"));
        }) << true << "" << false;
        QTest::addRow("maker") << DialogMaker([] { return new kiln_maker(QStringLiteral("anna")); }) << true
                               << "horizontalLayout_2" << false;
        QTest::addRow("task log") << DialogMaker([] { return new kiln_frame_log(QStringLiteral("log")); }) << true << ""
                                  << false;
    }

    /// The strip of three empty labels first in the border, over the title bar, and the close button's tip.
    void formsTopStripAndCloseTip()
    {
        QFETCH(DialogMaker, make);
        QFETCH(bool, topLine);
        QFETCH(QString, lineLayout);
        QFETCH(bool, tipGiven);
        std::unique_ptr<QDialog> dialog(make());
        auto* line = dialog->findChild<QWidget*>(QStringLiteral("widget_topLine"));
        QCOMPARE(line != nullptr, topLine);
        if (line) {
            auto* border = dialog->findChild<QWidget*>(QStringLiteral("widget_border"));
            QCOMPARE(line->parentWidget(), border);
            QCOMPARE(border->layout()->indexOf(line), 0);
            QVERIFY(line->maximumHeight() <= 4);
            if (!lineLayout.isEmpty())
                QCOMPARE(line->layout()->objectName(), lineLayout);
            QCOMPARE(line->layout()->spacing(), 0);
            QCOMPARE(line->layout()->contentsMargins(), QMargins());
            QStringList names;
            for (int i = 0; i < line->layout()->count(); ++i) {
                auto* label = qobject_cast<QLabel*>(line->layout()->itemAt(i)->widget());
                QVERIFY(label);
                QVERIFY(label->text().isEmpty());
                names << label->objectName();
            }
            QCOMPARE(names, QStringList({"lbl_left", "lbl_middle", "lbl_right"}));
        }
        if (tipGiven)
            QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("btn_close"))->toolTip(), QString());
    }

    /// The preview keeps its own window title; the title bar shows the job.
    void previewKeepsItsWindowTitle()
    {
        kiln_preview preview(QStringLiteral("1"), QStringLiteral("A"), 1, {});
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.windowTitle(), QStringLiteral("kiln_preview"));
        QCOMPARE(preview.title(), QStringLiteral("split-render preview-A"));
    }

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
