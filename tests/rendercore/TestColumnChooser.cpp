#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "TestAppFolder.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_job_columns.h"
#include "kiln_model.h"
#include "kiln_rendercore.h"
#include "kiln_setcolumn.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_ui.h"

#include <functional>
#include <memory>

namespace {

QStringList listed(QListWidget* list, bool checkedOnly = false)
{
    QStringList titles;
    for (int i = 0; i < list->count(); ++i) {
        if (!checkedOnly || list->item(i)->checkState() == Qt::Checked)
            titles << list->item(i)->data(Qt::UserRole).toString();
    }
    return titles;
}

/// Runs @p action on the chooser once it is shown.
void onChooser(std::function<void(QDialog*)> action)
{
    QTimer::singleShot(0, qApp, [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        action(dialog);
    });
}

} // namespace

/// The column chooser and the job table's visible-column setting.
class TestColumnChooser final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listsVisibleTitlesFirst();
    void formHasItsTopLineOverTheTitle();
    void pressTogglesAnItem();
    void reorderedChoiceIsSavedAndShown();
    void emptyChoiceChangesNothing();
    void unsavableChoiceIsLoggedAndKept();

private:
    std::unique_ptr<TestAppFolder> m_app;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_rendercore> m_core;
};

void TestColumnChooser::init()
{
    m_app = std::make_unique<TestAppFolder>();
    m_core = std::make_unique<kiln_rendercore>(m_set);
}

void TestColumnChooser::cleanup()
{
    m_core.reset();
    m_app.reset();
}

void TestColumnChooser::listsVisibleTitlesFirst()
{
    kiln_setcolumn chooser(kiln_job_columns::jobColumns(), {"Job Num", "Project", "Size", "Cost"}, nullptr, QPoint());
    auto* list = chooser.findChild<QListWidget*>("lwtVisible");
    QCOMPARE(listed(list, true), (QStringList{"Job Num", "Project", "Cost"}));
    QCOMPARE(listed(list),
             (QStringList{"Job Num", "Project", "Cost", "Scene", "Rendering/Failed/Rest/Finished", "Assignment Status",
                          "Start Time", "End Time", "Layers", "Company User", "Cameras", "Priority"}));
    QCOMPARE(list->dragDropMode(), QAbstractItemView::InternalMove);
}

// The border holds, top to bottom, the top line with its three empty labels, the title bar and the main area.
void TestColumnChooser::formHasItsTopLineOverTheTitle()
{
    kiln_setcolumn chooser(kiln_job_columns::jobColumns(), {"Job Num"}, nullptr, QPoint());
    auto* border = chooser.findChild<QWidget*>("widget_border");
    QVERIFY(border && border->layout());
    QStringList rows;
    for (int i = 0; i < border->layout()->count(); ++i) {
        if (QWidget* widget = border->layout()->itemAt(i)->widget())
            rows << widget->objectName();
    }
    QCOMPARE(rows, (QStringList{"widget_topLine", "widget_title", "widget_main"}));
    auto* line = chooser.findChild<QWidget*>("widget_topLine");
    QCOMPARE(line->layout()->objectName(), QString("horizontalLayout_6"));
    QCOMPARE(line->layout()->spacing(), 0);
    QCOMPARE(line->layout()->contentsMargins(), QMargins());
    QStringList labels;
    for (int i = 0; i < line->layout()->count(); ++i) {
        auto* label = qobject_cast<QLabel*>(line->layout()->itemAt(i)->widget());
        QVERIFY(label);
        QVERIFY(label->text().isEmpty());
        labels << label->objectName();
    }
    QCOMPARE(labels, (QStringList{"lbl_left", "lbl_middle", "lbl_right"}));
    QCOMPARE(chooser.findChild<QLabel*>("lbl_middle")->sizePolicy(),
             QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
}

void TestColumnChooser::pressTogglesAnItem()
{
    kiln_setcolumn chooser(kiln_job_columns::jobColumns(), {"Scene"}, nullptr, QPoint());
    auto* list = chooser.findChild<QListWidget*>("lwtVisible");
    chooser.onItemPressed(list->item(1));
    QCOMPARE(list->item(1)->checkState(), Qt::Checked);
    chooser.onItemPressed(list->item(1));
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
}

void TestColumnChooser::reorderedChoiceIsSavedAndShown()
{
    kiln_types::setValue("kiln.general/joblabels", "Job Num,Project,Cost", m_app->iniFile());
    kiln_ui* page = m_core->Widget();
    kiln_model* model = m_core->data()->getModels().value(K_JOB);
    QSignalSpy refresh(page, &kiln_ui::sigRefreshJobs);
    onChooser([](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("lwtVisible");
        // "Cost" to the top, as a drag would put it.
        list->insertItem(0, list->takeItem(2));
        dialog->findChild<QPushButton*>("btn_ok")->click();
    });
    page->showSetColumn(model, QPoint());
    QCOMPARE(kiln_types::getValues("kiln.general/joblabels", m_app->iniFile()).join(','),
             QString("Cost,Job Num,Project"));
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_TEXT).toString(), QString("Cost"));
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_JOB_NUMBER_COLUMN).toInt(), 1);
    QCOMPARE(refresh.count(), 1);
}

void TestColumnChooser::emptyChoiceChangesNothing()
{
    kiln_ui* page = m_core->Widget();
    kiln_model* model = m_core->data()->getModels().value(K_JOB);
    QSignalSpy refresh(page, &kiln_ui::sigRefreshJobs);
    onChooser([](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("lwtVisible");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
        dialog->findChild<QPushButton*>("btn_ok")->click();
    });
    page->showSetColumn(model, QPoint());
    onChooser([](QDialog* dialog) { dialog->findChild<QPushButton*>("btn_cancel")->click(); });
    page->showSetColumn(model, QPoint());
    QCOMPARE(model->columnCount(), 12);
    QCOMPARE(refresh.count(), 0);
    QVERIFY(kiln_types::getValue("kiln.general/joblabels", m_app->iniFile()).isEmpty());
}

void TestColumnChooser::unsavableChoiceIsLoggedAndKept()
{
    // A folder where the defaults file should be: nothing can be written there.
    QVERIFY(QFile::remove(m_app->iniFile()));
    QVERIFY(QDir().mkpath(m_app->iniFile()));
    kiln_ui* page = m_core->Widget();
    kiln_model* model = m_core->data()->getModels().value(K_JOB);
    onChooser([](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("lwtVisible");
        for (int i = 0; i < list->count(); ++i) {
            const QString title = list->item(i)->data(Qt::UserRole).toString();
            list->item(i)->setCheckState(title == "Scene" || title == "Cost" ? Qt::Checked : Qt::Unchecked);
        }
        dialog->findChild<QPushButton*>("btn_ok")->click();
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("column choice could not be saved"));
    page->showSetColumn(model, QPoint());
    QCOMPARE(model->columnCount(), 2);

    QStringList ticked;
    onChooser([&ticked](QDialog* dialog) {
        ticked = listed(dialog->findChild<QListWidget*>("lwtVisible"), true);
        dialog->findChild<QPushButton*>("btn_cancel")->click();
    });
    page->showSetColumn(model, QPoint());
    QCOMPARE(ticked, (QStringList{"Scene", "Cost"}));
}

KILN_TEST_MAIN(TestColumnChooser)
#include "TestColumnChooser.moc"
