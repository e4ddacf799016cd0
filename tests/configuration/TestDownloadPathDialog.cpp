// The download path template dialog and its drop list, driven as a user would while it runs modally.

#include "FormGeometry.h"
#include "kiln_downloadpath.h"
#include "kiln_list_widget.h"

#include "kiln_testmain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

#include <functional>

namespace {

/// Translates every text of the dialog's own context, so a language change shows.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QLatin1String(context) == QLatin1String("kiln_downloadpath") ? QStringLiteral("T:") + source : QString();
    }
    bool isEmpty() const override { return false; }
};

struct Run
{
    QStringList result;
    QString custom;
    int accepted = -1;
};

} // namespace

class TestDownloadPathDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formHeights()
    {
        kiln_downloadpath dialog({}, QString(), nullptr);
        QCOMPARE(dialog.maximumHeight(), 290);
        QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("widget_border"))->maximumHeight(), 290);
        QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("widget_content"))->maximumHeight(), 231);
    }

    void formRows_data()
    {
        form_geometry::addRows({
            {"kiln_download_path", "minimumSize", QSize(450, 0)},
            {"kiln_download_path", "maximumSize", QSize(450, 290)},
            {"kiln_download_path", "windowTitle", QStringLiteral("Dialog")},
            {"kiln_download_path", "layout.spacing", 0},
            {"kiln_download_path", "layout.margins", QStringLiteral("9 9 9 9")},
            {"widget_border", "layout.spacing", 0},
            {"widget_border", "layout.margins", QStringLiteral("0 0 0 0")},
            {"widget_topLine", "maximumSize", QSize(QWIDGETSIZE_MAX, 4)},
            {"widget_title", "minimumSize", QSize(0, 36)},
            {"widget_title", "maximumSize", QSize(QWIDGETSIZE_MAX, 36)},
            {"widget_title", "layout.spacing", 6},
            {"widget_title", "layout.margins", QStringLiteral("7 0 10 0")},
            {"lbl_icon", "text", QString()},
            {"btn_close", "text", QString()},
            {"widget_main", "layout.spacing", 0},
            {"widget_main", "layout.margins", QStringLiteral("20 0 20 0")},
            {"widget_content", "layout.spacing", 5},
            {"widget_content", "layout.margins", QStringLiteral("0 5 0 10")},
            {"label_4", "wordWrap", true},
            {"lwtVisible", "minimumSize", QSize(0, 110)},
            {"lwtVisible", "maximumSize", QSize(QWIDGETSIZE_MAX, 120)},
            {"lwtVisible", "dragDropMode", int(QAbstractItemView::InternalMove)},
            {"lwtVisible", "defaultDropAction", int(Qt::MoveAction)},
            {"lwtVisible", "selectionBehavior", int(QAbstractItemView::SelectRows)},
            {"gbx_custom", "title", QString()},
            {"gbx_custom", "layout.spacing", 0},
            {"gbx_custom", "layout.margins", QStringLiteral("0 0 0 0")},
            {"label_custom", "text", QStringLiteral("Customize:")},
            {"label_7", "text", QStringLiteral("Preview:")},
            {"lineEdit_example", "readOnly", true},
            {"lineEdit_example", "minimumSize", QSize(0, 22)},
            {"lineEdit_example", "maximumSize", QSize(QWIDGETSIZE_MAX, 22)},
            {"widget_buttons", "maximumSize", QSize(QWIDGETSIZE_MAX, 35)},
            {"widget_buttons", "layout.spacing", 5},
            {"widget_buttons", "layout.margins", QStringLiteral("0 0 0 5")},
        });
    }

    // The dialog's parts at the sizes, margins and settings its form gives them.
    void formRows()
    {
        QFETCH(QString, object);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        kiln_downloadpath dialog({}, QString(), nullptr);
        QCOMPARE(form_geometry::read(&dialog, object, property), value);
    }

    void initialLabels_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("checkedRows");
        QTest::addColumn<bool>("customVisible");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QStringList>("okResult");
        QTest::addRow("lower case, Customize and no key")
            << QStringList{"task name", "Customize", "bogus"} << QStringList{"Task Name", "Customize"} << true
            << "$(Output)/$(Task Name)/$(Customize)/" << QStringList{"Task Name", "Customize"};
        QTest::addRow("order of the labels plays no part")
            << QStringList{"Task Name", "Task Id"} << QStringList{"Task Id", "Task Name"} << false
            << "$(Output)/$(Task Id)/$(Task Name)/" << QStringList{"Task Id", "Task Name"};
        QTest::addRow("none") << QStringList() << QStringList() << false << "$(Output)/" << QStringList();
    }
    void initialLabels()
    {
        QFETCH(QStringList, labels);
        QFETCH(QStringList, checkedRows);
        QFETCH(bool, customVisible);
        QFETCH(QString, preview);
        QFETCH(QStringList, okResult);
        for (const QString button : {"btn_ok", "btn_cancel", "btn_close"}) {
            const Run run = runDialog(labels, " shots ", [&](QDialog* dialog) {
                auto* list = dialog->findChild<QListWidget*>("lwtVisible");
                QStringList keys, checked;
                for (int i = 0; i < list->count(); ++i) {
                    keys << list->item(i)->data(Qt::UserRole).toString();
                    if (list->item(i)->checkState() == Qt::Checked)
                        checked << keys.last();
                }
                QCOMPARE(keys, (QStringList{"Task Id", "Task Name", "Server Name", "Customize"}));
                QCOMPARE(checked, checkedRows);
                QCOMPARE(dialog->findChild<QGroupBox*>("gbx_custom")->isVisibleTo(dialog), customVisible);
                QCOMPARE(dialog->findChild<QLineEdit*>("lineEdit_example")->text(), preview);
                dialog->findChild<QPushButton*>(button)->click();
            });
            QCOMPARE(run.result, button == QLatin1String("btn_ok") ? okResult : labels);
            QCOMPARE(run.accepted, button == QLatin1String("btn_ok") ? 1 : 0);
            QCOMPARE(run.custom, QString("shots"));
        }
    }

    void pressingAnItemTicksItAndMovesThePreview()
    {
        const Run run = runDialog({"Task Id"}, QString(), [](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>("lwtVisible");
            auto* custom = dialog->findChild<QGroupBox*>("gbx_custom");
            auto* example = dialog->findChild<QLineEdit*>("lineEdit_example");
            QListWidgetItem* customize = list->item(3);
            Q_EMIT list->itemPressed(customize);
            QVERIFY(custom->isVisibleTo(dialog));
            QCOMPARE(example->text(), QString("$(Output)/$(Task Id)/$(Customize)/"));
            // Reordered as a drop does it; the preview follows once the drop has been reported.
            list->insertItem(0, list->takeItem(3));
            Q_EMIT static_cast<kiln_list_widget*>(list)->stateChanged();
            QTRY_COMPARE(example->text(), QString("$(Output)/$(Customize)/$(Task Id)/"));
            Q_EMIT list->itemPressed(list->item(0));
            QVERIFY(!custom->isVisibleTo(dialog));
            QCOMPARE(example->text(), QString("$(Output)/$(Task Id)/"));
            Q_EMIT list->itemPressed(list->item(0));
            dialog->findChild<QPushButton*>("btn_ok")->click();
        });
        QCOMPARE(run.result, (QStringList{"Customize", "Task Id"}));
    }

    void customText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("slash and backslash") << "  a/b\\c  "
                                             << "a/b\\c" << true;
        QTest::addRow("refused characters") << "a<b>c:d\"e*f?g|h(i)"
                                            << "abcdefghi" << true;
        QTest::addRow("a folder up") << "../out"
                                     << "../out" << false;
        QTest::addRow("a folder up inside") << "a\\..\\b"
                                            << "a\\..\\b" << false;
        QTest::addRow("dots in a name") << "v..2"
                                        << "v..2" << true;
        QTest::addRow("empty") << ""
                               << "" << true;
    }
    void customText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, accepted);
        const Run run = runDialog({"Customize"}, QString(), [&](QDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("lineEdit_custom");
            edit->clear();
            QTest::keyClicks(edit, typed);
            dialog->findChild<QPushButton*>("btn_ok")->click();
            // A custom text with a ".." part keeps the dialog open.
            QCOMPARE(dialog->isVisible(), !accepted);
            if (dialog->isVisible())
                dialog->findChild<QPushButton*>("btn_cancel")->click();
        });
        QCOMPARE(run.accepted, accepted ? 1 : 0);
        QCOMPARE(run.custom, kept.trimmed());
    }

    void everyDropIsReportedOnce()
    {
        struct Exposed : kiln_list_widget
        {
            using kiln_list_widget::dropEvent;
        } list;
        list.setDragDropMode(QAbstractItemView::InternalMove);
        list.addItems({"a", "b"});
        list.show();
        QSignalSpy spy(&list, &kiln_list_widget::stateChanged);
        QMimeData mime;
        mime.setText("outside");
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // A drop from outside, which an internal-move list refuses: it is reported all the same.
        list.dropEvent(&drop);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(list.count(), 2);
    }

    void languageChangeRetranslatesItsOwnTexts()
    {
        MarkingTranslator translator;
        runDialog({}, QString(), [&](QDialog* dialog) {
            QApplication::installTranslator(&translator);
            QTRY_COMPARE(dialog->findChild<QLabel*>("lbl_text")->text(), QString("T:Append download path"));
            QCOMPARE(dialog->findChild<QPushButton*>("btn_ok")->text(), QString("T:Ok"));
            QCOMPARE(dialog->findChild<QPushButton*>("btn_cancel")->text(), QString("T:Cancel"));
            QCOMPARE(dialog->findChild<QListWidget*>("lwtVisible")->item(2)->text(), QString("T:Server Name"));
            QCOMPARE(dialog->findChild<QLabel*>("label_7")->text(), QString("Preview:"));
            QApplication::removeTranslator(&translator);
            dialog->reject();
        });
    }

private:
    /// Runs the dialog modally and lets @p act drive it once it shows.
    Run runDialog(const QStringList& labels, const QString& custom, const std::function<void(QDialog*)>& act)
    {
        QWidget parent;
        kiln_downloadpath dialog(labels, custom, &parent);
        bool acted = false;
        QTimer::singleShot(0, &dialog, [&] {
            act(&dialog);
            acted = true;
            if (dialog.isVisible())
                dialog.reject();
        });
        Run run;
        run.result = dialog.selectLabels();
        run.accepted = dialog.result();
        run.custom = dialog.customText();
        [&] { QVERIFY(acted); }();
        return run;
    }
};

KILN_TEST_MAIN(TestDownloadPathDialog)
#include "TestDownloadPathDialog.moc"
