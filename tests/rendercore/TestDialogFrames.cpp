#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

#include "FormGeometry.h"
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

namespace {
// The dialogs of the job page, each as its opener makes it.
int priorityShown = 0;
const DialogMaker priorities([] { return new kiln_priority(priorityShown); });
const DialogMaker columns([] { return new kiln_setcolumn({}, {}, nullptr, QPoint()); });
const DialogMaker preview([] { return new kiln_preview(QStringLiteral("1"), QStringLiteral("A"), 0, {}); });
const DialogMaker blocks([] { return new kiln_preview(QStringLiteral("1"), QStringLiteral("A"), 1, {}); });
const DialogMaker frames([] { return new kiln_fill_frame(nullptr, 0, QStringLiteral("max")); });
const DialogMaker maker([] { return new kiln_maker(QStringLiteral("anna")); });
const DialogMaker taskLog([] { return new kiln_frame_log(QStringLiteral("log")); });
} // namespace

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
        QTest::addRow("priority") << priorities << false << QString() << true;
        QTest::addRow("columns") << columns << true << "horizontalLayout_6" << true;
        QTest::addRow("preview") << preview << true << "horizontalLayout_6" << true;
        QTest::addRow("fill frames") << frames << true << "" << false;
        QTest::addRow("maker") << maker << true << "horizontalLayout_2" << false;
        QTest::addRow("task log") << taskLog << true << "" << false;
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

    void formSettings_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        const struct
        {
            const char* dialog;
            DialogMaker make;
            const char* object;
            const char* property;
            QVariant value;
        } rows[] = {
            // Window titles as the forms give them (no translation loaded here).
            {"maker", maker, "kiln_maker", "windowTitle", QStringLiteral("Form")},
            {"columns", columns, "kiln_set_column", "windowTitle", QStringLiteral("Dialog")},
            {"preview", preview, "kiln_preview", "windowTitle", QStringLiteral("kiln_preview")},
            {"priority", priorities, "kiln_job_priority", "windowTitle", QStringLiteral("Dialog")},
            {"task log", taskLog, "kiln_frame_log", "windowTitle", QStringLiteral("Dialog")},
            {"fill frames", frames, "kiln_fill_frame", "windowTitle", QStringLiteral("kiln_fill_frame")},
            // Layouts, as each form names and spaces them.
            {"maker", maker, "kiln_maker", "layout.objectName", QStringLiteral("verticalLayout_2")},
            {"maker", maker, "widget_border", "layout.objectName", QStringLiteral("verticalLayout")},
            {"maker", maker, "widget_title", "layout.objectName", QStringLiteral("horizontalLayout_11")},
            {"maker", maker, "widget_title", "layout.margins", QStringLiteral("10 0 10 0")},
            {"maker", maker, "widget_main", "layout.objectName", QStringLiteral("verticalLayout_3")},
            {"maker", maker, "widget_content", "layout.objectName", QStringLiteral("verticalLayout_4")},
            {"maker", maker, "widget_buttons", "layout.objectName", QStringLiteral("horizontalLayout")},
            {"columns", columns, "kiln_set_column", "layout.objectName", QStringLiteral("verticalLayout_3")},
            {"columns", columns, "widget_border", "layout.objectName", QStringLiteral("verticalLayout")},
            {"columns", columns, "widget_title", "layout.objectName", QStringLiteral("horizontalLayout_9")},
            {"columns", columns, "widget_title", "styleSheet",
             QStringLiteral(
                 "QGroupBox{border:none;border-bottom:1px solid rgb(220,220,220);background-color: white;}")},
            {"columns", columns, "widget_main", "layout.objectName", QStringLiteral("verticalLayout_4")},
            {"columns", columns, "widget_main", "layout.spacing", 0},
            {"columns", columns, "widget_main", "layout.margins", QStringLiteral("20 0 20 0")},
            {"columns", columns, "widget_content", "layout.objectName", QStringLiteral("verticalLayout_2")},
            {"columns", columns, "widget_content", "layout.margins", QStringLiteral("0 18 0 5")},
            {"columns", columns, "widget_buttons", "layout.objectName", QStringLiteral("horizontalLayout_4")},
            {"columns", columns, "widget_buttons", "layout.margins", QStringLiteral("5 5 5 5")},
            {"preview", preview, "kiln_preview", "layout.objectName", QStringLiteral("verticalLayout_2")},
            {"preview", preview, "widget_border", "layout.objectName", QStringLiteral("verticalLayout_3")},
            {"preview", preview, "widget_title", "layout.objectName", QStringLiteral("horizontalLayout_8")},
            {"preview", preview, "widget_main", "layout.objectName", QStringLiteral("verticalLayout")},
            {"preview", preview, "widget_main", "layout.spacing", 0},
            {"preview", preview, "widget_content", "layout.objectName", QStringLiteral("verticalLayout_5")},
            {"preview", preview, "widget_op", "layout.objectName", QStringLiteral("horizontalLayout_4")},
            {"preview", preview, "widget_op", "layout.spacing", 20},
            {"preview", preview, "widget_interval", "layout.objectName", QStringLiteral("horizontalLayout")},
            {"preview", preview, "widget_frame", "layout.objectName", QStringLiteral("horizontalLayout_2")},
            {"preview", preview, "widget_preview", "layout.objectName", QStringLiteral("verticalLayout_2")},
            {"preview", preview, "widget_preview", "layout.margins", QStringLiteral("5 0 5 5")},
            {"split render", blocks, "kiln_splitrender_preview", "layout.objectName", QStringLiteral("verticalLayout")},
            {"split render", blocks, "gbxContent", "layout.objectName", QStringLiteral("verticalLayout_2")},
            {"split render", blocks, "gbxButtons", "layout.objectName", QStringLiteral("horizontalLayout")},
            {"split render", blocks, "gbxButtons", "layout.margins", QStringLiteral("0 6 0 0")},
            {"priority", priorities, "kiln_job_priority", "layout.objectName", QStringLiteral("verticalLayout_2")},
            {"priority", priorities, "widget_border", "layout.objectName", QStringLiteral("gridLayout")},
            {"priority", priorities, "widget_title", "layout.objectName", QStringLiteral("horizontalLayout_11")},
            {"priority", priorities, "widget_main", "layout.objectName", QStringLiteral("verticalLayout_3")},
            {"priority", priorities, "grb_priority", "layout.objectName", QStringLiteral("horizontalLayout_9")},
            {"priority", priorities, "widget_button", "layout.objectName", QStringLiteral("horizontalLayout_5")},
            {"priority", priorities, "widget_button", "layout.margins", QStringLiteral("0 10 0 10")},
            // The task log's body: 5 px at the sides, the log in a framed browser, the button row 10 px above and
            // below.
            {"task log", taskLog, "widget_main", "layout.margins", QStringLiteral("5 0 5 0")},
            {"task log", taskLog, "textBrowser", "lineWidth", 1},
            {"task log", taskLog, "widget_buttons", "layout.margins", QStringLiteral("0 10 0 10")},
            {"task log", taskLog, "btn_ok", "text", QStringLiteral("Ok")},
        };
        for (const auto& row : rows)
            QTest::addRow("%s %s %s", row.dialog, row.object, row.property)
                << row.make << QString::fromLatin1(row.object) << QString::fromLatin1(row.property) << row.value;
    }

    /// Each dialog as its form builds it, once shown.
    void formSettings()
    {
        QFETCH(DialogMaker, make);
        QFETCH(QString, object);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(form_geometry::read(dialog.get(), object, property), value);
    }

    void frameFollowsCompositing_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<bool>("compositing");
        QTest::addColumn<int>("margin");
        const QList<QPair<const char*, DialogMaker>> dialogs{
            {"priority", priorities},
            {"task log", taskLog},
            {"preview", [] { return new kiln_preview(QStringLiteral("1"), QStringLiteral("A"), 2, {}); }},
            {"columns", columns},
            {"maker", maker},
            {"fill frames", frames},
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
