// The main window as a user meets it at its default size, 1150 x 700, in each language: every title-bar control
// that shows has a picture or a text and does something; the window's pages, the settings pages, the parameter
// dialog of every application and the other dialogs cut no text without an ellipsis and a tool tip, place no two
// widgets over each other and explain every picture-only button with a tool tip; every picture-only button shows a
// picture, one picture stands for one action on every page, and every window has a title in its language.

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidgetAction>
#include <QMenu>
#include <QtTest>

#include <optional>

#include "../rendercore/PopupMenu.h"
#include "HeaderWalk.h"
#include "LayoutWalk.h"
#include "PaintRecord.h"
#include "LookWalk.h"
#include "MenuDriver.h"
#include "MessageBoxCapture.h"
#include "ProjectFixture.h"
#include "ProjectRoutes.h"
#include "RenderJobRoutes.h"
#include "ScreenPosition.h"
#include "WindowDialogs.h"
#include "WindowFixture.h"
#include "KILNDownloadProxy.h"
#include "KILNDownloadWidget.h"
#include "kiln_customizeButton.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_paramset.h"
#include "kiln_render_type.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_preview.h"
#include "kiln_project.h"
#include "kiln_scene_item.h"
#include "kiln_sceneanalysis.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_scene_headerview.h"
#include "kiln_upload_types.h"
#include "KNUploadWidget.h"
#include "kiln_updateWidget.h"

namespace {

/// Keeps a picture of @p widget as "<name>.png" in the folder KILN_SCREENSHOT_DIR names, when it names one.
void keepPicture(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("KILN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    widget->grab().save(folder + QLatin1Char('/') + QTest::currentDataTag() + QLatin1Char('_') + file
                        + QStringLiteral(".png"));
}

// The least room between a project list entry's picture and the list's right border line.
constexpr int kPictureClearance = 4;

/// How far each entry's preview picture in the shown project @p list keeps from the list's right border line.
QList<int> pictureGaps(QMenu* list)
{
    const QImage shown = list->grab().toImage();
    // The border line is the list's last column; the pictures are what differs from the background beside it.
    const int border = shown.width() - 1;
    QList<int> gaps;
    for (QPushButton* preview : list->findChildren<QPushButton*>(QStringLiteral("btnPreview"))) {
        const QRect area =
            QRect(preview->mapTo(list, QPoint(0, 0)), preview->size()) & QRect(0, 0, border, shown.height());
        const QRgb background = shown.pixel(border - 1, area.top());
        int rightmost = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (shown.pixel(x, y) != background)
                    rightmost = qMax(rightmost, x);
            }
        }
        gaps << (rightmost < 0 ? -1 : border - 1 - rightmost);
    }
    return gaps;
}

/// Why the names of the settings' project @p table do not show as they should, or nothing.
QStringList projectNameFaults(QTableWidget* table)
{
    if (table->rowCount() != 5)
        return {QStringLiteral("project page: %1 rows").arg(table->rowCount())};
    int operations = 0;
    for (int row = 0; row < table->rowCount(); ++row)
        operations = qMax(operations, table->cellWidget(row, 3)->sizeHint().width());
    const int spare = table->columnWidth(3) - operations;
    auto* view = static_cast<QAbstractItemView*>(table);
    QStringList faults;
    for (const QModelIndex& index : LayoutWalk::cutCells(table)) {
        const QString name = index.data().toString();
        if (index.column() != 0)
            continue;
        if (table->wordWrap() || index.data(Qt::ToolTipRole).toString() != name)
            faults << QStringLiteral("project page: \"%1\" wraps or is cut without its tip").arg(name);
        const int lacks = view->sizeHintForIndex(index).width() - table->columnWidth(0);
        if (lacks <= spare)
            faults << QStringLiteral("project page: \"%1\" cut, %2 pixels short, beside %3 spare")
                          .arg(name)
                          .arg(lacks)
                          .arg(spare);
    }
    return faults;
}

QString sizesText(const QList<int>& sizes)
{
    QStringList texts;
    for (int size : sizes)
        texts << QString::number(size);
    return texts.join(QLatin1Char(' '));
}

/// True when both lists have as many sizes and each pair differs by a few pixels at most: the rounding of
/// proportions over several layouts, where widths kept from another language differ by tens.
bool nearlyEqual(const QList<int>& sizes, const QList<int>& expected)
{
    if (sizes.size() != expected.size())
        return false;
    for (int i = 0; i < sizes.size(); ++i) {
        if (qAbs(sizes.at(i) - expected.at(i)) > 4)
            return false;
    }
    return true;
}

bool hasHandler(const QAbstractButton* button)
{
    return LayoutWalk::acts(button)
           || (qobject_cast<const kiln_customizeButton*>(button)
               && LayoutWalk::SignalReceivers::count(button, SIGNAL(sigEnterEvent())) > 0);
}

} // namespace

class TestWindowLayout final : public QObject, private WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(startService()); }
    void cleanup()
    {
        closeWindow();
        kiln_types::setValue("kiln.general/orvopan", QString(), m_app->iniFile());
    }

    void titleBarControlsShowSomethingAndAct_data();
    void titleBarControlsShowSomethingAndAct();
    void pagesShareOneLook();
    void windowKeepsItsLayout_data();
    void windowKeepsItsLayout();
    void tablesShowEveryColumn_data();
    void tablesShowEveryColumn();
    void columnsRefitAfterLanguageSwitch_data();
    void columnsRefitAfterLanguageSwitch();
    void fieldsAndButtonsShowTheirTextsWhole_data() { windowKeepsItsLayout_data(); }
    void fieldsAndButtonsShowTheirTextsWhole();
    void theScenePageNoticeIsTheDefaultBox();
    void framelessDialogsOpenListsAtTheirCombos();
    void everyPictureButtonShowsAPictureAndATip_data() { windowKeepsItsLayout_data(); }
    void everyPictureButtonShowsAPictureAndATip();
    void everyWindowHasATitleInItsLanguage_data();
    void everyWindowHasATitleInItsLanguage();
    void jobInformationShowsItsLabelsWhole_data() { windowKeepsItsLayout_data(); }
    void jobInformationShowsItsLabelsWhole();
    void uploadRowsShowTheirCellsWhole_data() { windowKeepsItsLayout_data(); }
    void uploadRowsShowTheirCellsWhole();
    void dialogsShareOneTitleBar();
    void buttonsAndCombosWearTheSkin();
    void comboListsWearTheSkin();
    void projectNamesAndPicturesFit();
    void selectedRowsShowTheirStatus();
    void titlesStayOverTheirColumns_data();
    void titlesStayOverTheirColumns();
    void cutTextsAreElidedWithTheirTip();
    void filteredSceneListShowsNothingOverIt();

private:
    /// Makes the job in @p row of the render page current and opens its lower area, as a double click does.
    void openJob(int row);
    /// Opens the task table of the job in @p row of the render page; false when its tasks do not come.
    bool openTasks(int row);
    void openWindowWithRows();
    void addDownloadTask();
    QMap<QString, QList<int>> visitTables(QStringList* faults = nullptr);
    void switchLanguage(const QString& entry);
    QStringList pageFaults(const LayoutWalk& walk);
    /// Shows each page of the window in turn and gathers what @p faultsOf finds there, by page.
    QStringList eachPage(const std::function<QStringList(QWidget*)>& faultsOf);
    QStringList settingsFaults(const LayoutWalk& walk);
    QStringList dialogFaults(const LayoutWalk& walk);
    QStringList settingsFieldFaults(const LayoutWalk& walk);
    QStringList transferMethodFaults(QWidget* settings, const LayoutWalk& walk);
    QStringList frameFieldFaults(const LayoutWalk& walk);
    QStringList newProjectFaults(const LayoutWalk& walk);
    /// What the layout walk finds in the render page's job information of the job in @p row.
    QStringList jobInformationFaults(int row);
    /// The pictures of the actions on the tool bars, rows and row menus of every page (demo jobs on the render
    /// page, a download task, scene rows).
    void collectActionPictures(QMap<QString, QList<QPair<QString, QImage>>>& pictures);
    /// Runs @p check on every window and dialog a user can open from the window: the settings, the pages'
    /// dialogs, the parameter dialog of every application, the new-project dialog and a project's details.
    void visitWindows(const std::function<void(QWidget*, const QString&)>& check);
    /// visitWindows() and the windows shown apart from the main window: the login dialog, an asking and an
    /// informing message box, the update window and a frame's preview.
    void visitTopLevels(const std::function<void(QWidget*, const QString&)>& check);
};

namespace {

QStringList prefixed(const QString& where, const QStringList& faults)
{
    QStringList found;
    for (const QString& fault : faults)
        found << where + QStringLiteral(": ") + fault;
    return found;
}

void report(QStringList faults)
{
    faults.removeDuplicates();
    if (!faults.isEmpty())
        qInfo().noquote() << faults.join(QLatin1Char('\n'));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

} // namespace

void TestWindowLayout::titleBarControlsShowSomethingAndAct_data()
{
    QTest::addColumn<QString>("companion");
    QTest::addRow("no companion program") << QString();
    QTest::addRow("a companion program") << QStringLiteral("OrvoPan/OrvoPan");
}

void TestWindowLayout::titleBarControlsShowSomethingAndAct()
{
    QFETCH(QString, companion);
    kiln_types::setValue("kiln.general/orvopan", companion, m_app->iniFile());
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QStringList faults;
    QStringList shown;
    for (QAbstractButton* button : m_window->findChild<QWidget*>("gbxTitle")->findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        shown << button->objectName();
        // The hot-line slot has neither a picture nor an action of its own: the number is in the info bar.
        if (button->objectName() == QLatin1String("btnLine"))
            continue;
        if (!LayoutWalk::drawsSomething(button))
            faults << button->objectName() + QStringLiteral(": draws nothing");
        if (!hasHandler(button))
            faults << button->objectName() + QStringLiteral(": does nothing");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Every control of the form shows, the companion program's button also while no such program is set.
    for (const char* name : {"btnLogo", "btnUser", "btnName", "btnBalance", "btnBalanceDown", "btnLine", "btnRecharge",
                             "btnOpenOrvoPan", "btnSet", "btnMenu", "btnMin", "btnMax", "btnClose"})
        QVERIFY2(shown.contains(QLatin1String(name)), name);
}

namespace {

/// The picture of the menu entry whose action is named @p name, or a null image when the menu has none.
QImage entryPicture(QMenu* menu, const QString& name)
{
    for (QAction* action : allActions(menu)) {
        auto* entry = qobject_cast<QWidgetAction*>(action);
        auto* button = entry ? qobject_cast<QPushButton*>(entry->defaultWidget()) : nullptr;
        if (button && action->objectName() == name)
            return button->icon().pixmap(16, 16).toImage();
    }
    return QImage();
}

} // namespace

void TestWindowLayout::pagesShareOneLook()
{
    m_farm->setJobs(localfarm::RenderJobRoutes::demoJobs());
    m_farm->setTasks(localfarm::RenderJobRoutes::demoTasks());
    openWindow();
    const auto emptyFarm = qScopeGuard([this] {
        m_farm->setJobs(QJsonArray());
        m_farm->setTasks(QJsonArray());
    });
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");

    // The download page's tool buttons show pictures, as the other pages' do.
    tabs->setCurrentWidget(m_window->findChild<QWidget*>("tabDownload"));
    for (QAbstractButton* button :
         m_window->downloadPage()->findChild<QWidget*>("groupBox_buttons")->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
    }
    // One tool bar on every page (measured before a job's task panel takes the render page's tool bar's place): its
    // first button as far in from the page's edge (the download page's form gives its bar no margins: the skin does).
    // One search word on all four, bold column titles.
    QStringList looks;
    QSet<int> indents;
    QSet<QString> searchWords;
    const QList<QPair<const char*, const char*>> bars = {{"tabSceneAnalysis", "gbxButton"},
                                                         {"tabUpload", "groupBox"},
                                                         {"tabRenderCore", "grbJobToolBar"},
                                                         {"tabDownload", "groupBox_toolbar"}};
    for (const auto& bar : bars) {
        QWidget* page = m_window->findChild<QWidget*>(bar.first);
        tabs->setCurrentWidget(page);
        QCoreApplication::processEvents();
        int left = -1;
        for (QPushButton* button : page->findChild<QWidget*>(bar.second)->findChildren<QPushButton*>()) {
            if (button->isVisible() && !button->text().isEmpty()) {
                const int x = button->mapTo(page, QPoint(0, 0)).x();
                left = left < 0 ? x : qMin(left, x);
            }
        }
        indents << left;
        for (QLineEdit* search : page->findChildren<QLineEdit*>()) {
            if (search->isVisible() && search->objectName().contains(QLatin1String("earch"), Qt::CaseInsensitive))
                searchWords << search->placeholderText();
        }
        looks << QStringLiteral("%1: tool bar at %2").arg(QLatin1String(bar.first)).arg(left);
    }
    QVERIFY2(indents.size() == 1, qPrintable(looks.join(QStringLiteral(", "))));
    QCOMPARE(searchWords, QSet<QString>{QStringLiteral("Search")});
    QVERIFY(m_window->findChild<QTableView*>("tbvAssignment")->horizontalHeader()->font().bold());

    // One picture per icon name on the tool bars, rows and row menus of every page; no two names share one.
    QMap<QString, QList<QPair<QString, QImage>>> pictures;
    collectActionPictures(pictures);
    if (QTest::currentTestFailed())
        return;
    QStringList faults;
    QList<QPair<QString, QImage>> firsts;
    for (auto it = pictures.constBegin(); it != pictures.constEnd(); ++it) {
        const QPair<QString, QImage> first = it.value().first();
        for (const auto& seen : it.value()) {
            if (seen.second.isNull())
                faults << QStringLiteral("%1: %2 shows no picture").arg(it.key(), seen.first);
            else if (!first.second.isNull() && seen.second != first.second)
                faults << QStringLiteral("%1: %2 differs from %3").arg(it.key(), seen.first, first.first);
        }
        for (const auto& other : qAsConst(firsts)) {
            if (!first.second.isNull() && first.second == other.second)
                faults << QStringLiteral("%1 and %2 share one picture").arg(it.key(), other.first);
        }
        firsts << qMakePair(it.key(), first.second);
    }
    report(faults);
    if (QTest::currentTestFailed())
        return;

    // The scroll bars' handle is darker than their groove.
    QScrollBar bar(Qt::Vertical, m_window->findChild<QWidget*>("tabRenderCore"));
    bar.setRange(0, 100);
    bar.setPageStep(10);
    bar.setGeometry(0, 0, 12, 300);
    bar.show();
    const QImage look = bar.grab().toImage();
    QVERIFY(qGray(look.pixel(6, 8)) < qGray(look.pixel(6, 290)));
}

void TestWindowLayout::windowKeepsItsLayout_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addRow("English") << QStringList();
    QTest::addRow("Simplified Chinese") << QStringList{"中文(简)"};
    QTest::addRow("Traditional Chinese") << QStringList{"中文(繁)"};
    QTest::addRow("English after Chinese") << QStringList{"中文(简)", "English"};
}

void TestWindowLayout::windowKeepsItsLayout()
{
    QFETCH(QStringList, languages);
    m_farm->setJobs(localfarm::RenderJobRoutes::demoJobs());
    m_farm->setTasks(localfarm::RenderJobRoutes::demoTasks());
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->size(), QSize(1150, 700));
    auto* jobs = m_window->findChild<QWidget*>("tabRenderCore")->findChild<QAbstractItemView*>("tbvAssignment");
    QTRY_VERIFY_WITH_TIMEOUT(jobs->model() && jobs->model()->rowCount() > 0, kiln_test::kEventBoundMs);
    for (const QString& entry : qAsConst(languages))
        switchLanguage(entry);

    const LayoutWalk walk;
    QStringList faults = pageFaults(walk) + settingsFaults(walk) + dialogFaults(walk);
    m_farm->setJobs(QJsonArray());
    m_farm->setTasks(QJsonArray());
    faults.removeDuplicates();
    if (!faults.isEmpty())
        qInfo().noquote() << faults.join(QLatin1Char('\n'));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

void TestWindowLayout::switchLanguage(const QString& entry)
{
    auto* balance = m_window->findChild<QPushButton*>("btnBalance");
    const QString before = balance->text();
    onNextMenu([entry](QMenu* menu) { findAction(menu, entry)->trigger(); });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
    QTRY_VERIFY(balance->text() != before);
}

QStringList TestWindowLayout::pageFaults(const LayoutWalk& walk)
{
    return eachPage([&](QWidget* page) {
        keepPicture(m_window.get(), page->objectName());
        return walk.faults(m_window.get());
    });
}

QStringList TestWindowLayout::eachPage(const std::function<QStringList(QWidget*)>& faultsOf)
{
    QStringList faults;
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        for (const QString& fault : faultsOf(tabs->widget(i)))
            faults << tabs->widget(i)->objectName() + QStringLiteral(": ") + fault;
    }
    return faults;
}

QStringList TestWindowLayout::settingsFaults(const LayoutWalk& walk)
{
    QStringList faults;
    // The settings window runs modally: its pages are walked from its own event loop.
    onNextModal("wgtConfiguration", [&](QWidget* settings) {
        for (const char* page : {"BtnGeneral", "BtnTransfer", "BtnProject", "BtnVersion"}) {
            settings->findChild<QAbstractButton*>(page)->click();
            QCoreApplication::processEvents();
            keepPicture(settings, QStringLiteral("settings ") + QLatin1String(page));
            for (const QString& fault : walk.faults(settings))
                faults << QStringLiteral("settings %1: ").arg(QLatin1String(page)) + fault;
        }
        QMetaObject::invokeMethod(settings, "reject");
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnSet"), Qt::LeftButton);
    return faults;
}

QStringList TestWindowLayout::dialogFaults(const LayoutWalk& walk)
{
    QStringList faults;
    for (const auto& make : window_dialogs::makers(m_window.get())) {
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        QCoreApplication::processEvents();
        keepPicture(dialog.get(), dialog->objectName());
        for (const QString& fault : walk.faults(dialog.get()))
            faults << dialog->objectName() + QStringLiteral(": ") + fault;
    }
    using namespace kiln_general_types;
    for (const auto& kind : window_dialogs::applications()) {
        kiln_scene_types::Scene scene = window_dialogs::sceneOf(kind.second);
        scene.ParamSet.design_sketch = kind.first == QLatin1String("design sketch");
        Project project;
        project.ProjType = kind.second;
        onNextModal("kiln_param_set", [&](QWidget* dialog) {
            keepPicture(dialog, QStringLiteral("parameters ") + kind.first);
            for (const QString& fault : walk.faults(dialog))
                faults << QStringLiteral("parameters of %1: ").arg(kind.first) + fault;
            QMetaObject::invokeMethod(dialog, "reject");
        });
        kiln_paramset(project, &scene, m_window->generalSet(), m_window.get()).run();
    }
    return faults;
}

void TestWindowLayout::tablesShowEveryColumn_data()
{
    windowKeepsItsLayout_data();
}

void TestWindowLayout::tablesShowEveryColumn()
{
    QFETCH(QStringList, languages);
    openWindowWithRows();
    for (const QString& entry : qAsConst(languages))
        switchLanguage(entry);
    QStringList faults;
    visitTables(&faults);
    report(faults);
}

void TestWindowLayout::columnsRefitAfterLanguageSwitch_data()
{
    // Pages first laid out in one language, then shown in another, against pages laid out in that one alone.
    QTest::addColumn<bool>("shownInEnglishFirst");
    QTest::addColumn<QStringList>("languages");
    QTest::addRow("English after Simplified Chinese") << false << QStringList{"中文(简)", "English"};
    QTest::addRow("English after Traditional Chinese") << false << QStringList{"中文(繁)", "English"};
    QTest::addRow("Simplified Chinese after English") << true << QStringList{"中文(简)"};
    QTest::addRow("Traditional Chinese after English") << true << QStringList{"中文(繁)"};
}

void TestWindowLayout::columnsRefitAfterLanguageSwitch()
{
    QFETCH(bool, shownInEnglishFirst);
    QFETCH(QStringList, languages);
    openWindowWithRows();
    if (languages.last() != QLatin1String("English"))
        switchLanguage(languages.last());
    const QMap<QString, QList<int>> fresh = visitTables();

    openWindowWithRows();
    if (shownInEnglishFirst)
        visitTables();
    for (const QString& entry : qAsConst(languages)) {
        switchLanguage(entry);
        visitTables();
    }
    const QMap<QString, QList<int>> switched = visitTables();
    QStringList stale;
    for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it) {
        if (!nearlyEqual(switched.value(it.key()), it.value()))
            stale << QStringLiteral("%1: %2 where a fresh layout has %3")
                         .arg(it.key(), sizesText(switched.value(it.key())), sizesText(it.value()));
    }
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(QLatin1Char('\n'))));
}

void TestWindowLayout::openWindowWithRows()
{
    m_farm->setJobs(localfarm::RenderJobRoutes::demoJobs());
    m_farm->setTasks(localfarm::RenderJobRoutes::demoTasks());
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* jobs = m_window->findChild<QWidget*>("tabRenderCore")->findChild<QAbstractItemView*>("tbvAssignment");
    QTRY_VERIFY_WITH_TIMEOUT(jobs->model() && jobs->model()->rowCount() > 0, kiln_test::kEventBoundMs);
    m_farm->setJobs(QJsonArray());
    m_farm->setTasks(QJsonArray());
    addDownloadTask();
}

void TestWindowLayout::addDownloadTask()
{
    kiln_download::DownloadTask task;
    task.TaskId = QStringLiteral("J40");
    task.TaskIncId = QStringLiteral("1040");
    task.SceneName = QStringLiteral("shot");
    Q_EMIT m_window->downloadPage()->proxy()->sigAddTask({task});
    auto* downloads = m_window->downloadPage()->findChild<QTableWidget*>("tableWidget_tasks");
    QTRY_VERIFY(downloads->rowCount() > 0);
}

/// Shows each page (the upload page with its file pane open) and returns its tables' column widths; with
/// @p faults, adds what their headers show wrong.
QMap<QString, QList<int>> TestWindowLayout::visitTables(QStringList* faults)
{
    QMap<QString, QList<int>> sizes;
    const HeaderWalk walk;
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QWidget* page = tabs->widget(i);
        if (QWidget* files = page->findChild<QWidget*>("wgtFiles"))
            files->show();
        QCoreApplication::processEvents();
        const QMap<QString, QList<int>> shown = HeaderWalk::sectionSizes(page);
        for (auto it = shown.constBegin(); it != shown.constEnd(); ++it)
            sizes.insert(page->objectName() + QLatin1Char('/') + it.key(), it.value());
        if (!faults)
            continue;
        keepPicture(m_window.get(), QStringLiteral("tables ") + page->objectName());
        for (const QString& fault : walk.faults(page))
            *faults << page->objectName() + QStringLiteral(": ") + fault;
        // The far end of each table, as a user scrolls there.
        for (QTableView* table : page->findChildren<QTableView*>())
            table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        keepPicture(m_window.get(), QStringLiteral("tables scrolled ") + page->objectName());
        for (QTableView* table : page->findChildren<QTableView*>())
            table->horizontalScrollBar()->setValue(0);
    }
    return sizes;
}

void TestWindowLayout::fieldsAndButtonsShowTheirTextsWhole()
{
    QFETCH(QStringList, languages);
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const QString& entry : qAsConst(languages))
        switchLanguage(entry);
    const LayoutWalk walk;
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    // Each page with the project bar in the tabs' corner.
    QStringList faults = eachPage([&](QWidget*) { return walk.fieldFaults(tabs); });
    faults << newProjectFaults(walk) << settingsFieldFaults(walk) << frameFieldFaults(walk);
    report(faults);
}

QStringList TestWindowLayout::newProjectFaults(const LayoutWalk& walk)
{
    QStringList faults;
    onNextModal("kiln_newproject", [&](QWidget* dialog) {
        keepPicture(dialog, QStringLiteral("new project"));
        faults << prefixed(QStringLiteral("new project"), walk.faults(dialog) + walk.fieldFaults(dialog));
        QMetaObject::invokeMethod(dialog, "reject");
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnCreateProject"), Qt::LeftButton);
    return faults;
}

QStringList TestWindowLayout::settingsFieldFaults(const LayoutWalk& walk)
{
    QStringList faults;
    onNextModal("wgtConfiguration", [&](QWidget* settings) {
        for (const char* page : {"BtnGeneral", "BtnTransfer", "BtnProject", "BtnVersion"}) {
            settings->findChild<QAbstractButton*>(page)->click();
            QCoreApplication::processEvents();
            faults << prefixed(QStringLiteral("settings ") + QLatin1String(page), walk.fieldFaults(settings));
        }
        faults << transferMethodFaults(settings, walk);
        QMetaObject::invokeMethod(settings, "reject");
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnSet"), Qt::LeftButton);
    return faults;
}

/// The transfer page of @p settings with each transfer method chosen, once the service's limits are in its tips.
QStringList TestWindowLayout::transferMethodFaults(QWidget* settings, const LayoutWalk& walk)
{
    settings->findChild<QAbstractButton*>("BtnTransfer")->click();
    auto* tip = settings->findChild<QLabel*>("lblUploadTipsU");
    if (!QTest::qWaitFor([tip] { return tip->text().contains(QLatin1String("Mbps")); }))
        return {QStringLiteral("settings: no TARN limit in \"%1\"").arg(tip->text())};
    // A method that the account has not opened is refused with a notice.
    MessageBoxCapture refusal{QStringLiteral("btn_cancel")};
    QStringList faults;
    auto* methods = settings->findChild<QComboBox*>("cmbTransferType");
    for (int i = 0; i < methods->count(); ++i) {
        methods->setCurrentIndex(i);
        QCoreApplication::processEvents();
        keepPicture(settings, QStringLiteral("settings transfer ") + methods->itemText(i));
        faults << prefixed(QStringLiteral("settings transfer by ") + methods->itemText(i),
                           walk.faults(settings) + walk.fieldFaults(settings));
    }
    return faults;
}

/// The parameter dialogs and the frame dialogs with four-digit frames.
QStringList TestWindowLayout::frameFieldFaults(const LayoutWalk& walk)
{
    QStringList faults;
    for (const auto& make : window_dialogs::makers(m_window.get())) {
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        QCoreApplication::processEvents();
        faults << prefixed(dialog->objectName(), walk.fieldFaults(dialog.get()));
    }
    for (const auto& kind : window_dialogs::applications()) {
        kiln_scene_types::Scene scene = window_dialogs::sceneOf(kind.second, "1000", "1200");
        scene.ParamSet.design_sketch = kind.first == QLatin1String("design sketch");
        kiln_general_types::Project project;
        project.ProjType = kind.second;
        onNextModal("kiln_param_set", [&](QWidget* dialog) {
            keepPicture(dialog, QStringLiteral("frames 1000-1200 ") + kind.first);
            faults << prefixed(QStringLiteral("parameters of ") + kind.first, walk.fieldFaults(dialog));
            QMetaObject::invokeMethod(dialog, "reject");
        });
        kiln_paramset(project, &scene, m_window->generalSet(), m_window.get()).run();
    }
    return faults;
}

void TestWindowLayout::theScenePageNoticeIsTheDefaultBox()
{
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->findChild<QTabWidget*>("tabWidget")->setCurrentWidget(m_window->findChild<QWidget*>("tabSceneAnalysis"));
    // A commit with nothing selected does nothing; an error of the analysis service is the page's notice.
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnSubmitAnalysis"), Qt::LeftButton);
    QCoreApplication::processEvents();
    for (const kiln_messagebox_dialog* box : m_window->findChildren<kiln_messagebox_dialog*>())
        QVERIFY(!box->isVisible());
    auto* scenes = m_window->findChild<kiln_sceneanalysis_widget*>();
    QVERIFY(scenes);
    Q_EMIT scenes->service()->sigRaiseErrorMsgBox(QStringLiteral("The project's settings are wrong."));
    kiln_messagebox_dialog* notice = nullptr;
    QTRY_VERIFY((notice = m_window->findChild<kiln_messagebox_dialog*>()) && notice->isVisible());
    keepPicture(notice, QStringLiteral("scene page notice"));
    // The page's one box as it is made: both answers.
    QVERIFY(notice->findChild<QPushButton*>("btn_ok")->isVisible());
    QVERIFY(notice->findChild<QPushButton*>("btn_cancel")->isVisible());
    notice->hide();
}

void TestWindowLayout::framelessDialogsOpenListsAtTheirCombos()
{
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QStringList faults;
    const auto firstList = [&faults](QWidget* dialog) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
            if (!combo->isVisible())
                continue;
            const QString fault = screen_position::listOpensAtItsCombo(combo);
            if (!fault.isEmpty())
                faults << dialog->objectName() + QStringLiteral(": ") + fault;
            return;
        }
    };
    for (const auto& make : window_dialogs::makers(m_window.get())) {
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        firstList(dialog.get());
    }
    onNextModal("wgtConfiguration", [&](QWidget* settings) {
        settings->findChild<QAbstractButton*>("BtnTransfer")->click();
        firstList(settings);
        QMetaObject::invokeMethod(settings, "reject");
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnSet"), Qt::LeftButton);
    kiln_scene_types::Scene scene = window_dialogs::sceneOf(kiln_general_types::RENDER_MAX);
    onNextModal("kiln_param_set", [&](QWidget* dialog) {
        firstList(dialog);
        QMetaObject::invokeMethod(dialog, "reject");
    });
    kiln_paramset(kiln_general_types::Project(), &scene, m_window->generalSet(), m_window.get()).run();
    report(faults);
}

namespace {

/// @p image at 16 x 16 in one format, so that pictures from icons and style sheets compare.
QImage normalised(const QImage& image)
{
    return image.isNull() ? image
                          : image.convertToFormat(QImage::Format_ARGB32)
                                .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

/// The picture of each action, by action, with where it was seen.
using Pictures = QMap<QString, QList<QPair<QString, QImage>>>;
using Places = QList<QPair<const char*, const char*>>;

void collect(Pictures& pictures, QWidget* root, const Places& buttons)
{
    for (const auto& entry : buttons) {
        auto* button = root->findChild<QAbstractButton*>(QLatin1String(entry.first));
        pictures[QLatin1String(entry.second)]
            << qMakePair(QLatin1String(entry.first), button ? normalised(LayoutWalk::picture(button)) : QImage());
    }
}

void collectEntries(Pictures& pictures, QMenu* menu, const Places& entries)
{
    for (const auto& entry : entries)
        pictures[QLatin1String(entry.second)] << qMakePair(QStringLiteral("menu entry ") + QLatin1String(entry.first),
                                                           normalised(entryPicture(menu, QLatin1String(entry.first))));
}

} // namespace

void TestWindowLayout::collectActionPictures(Pictures& pictures)
{
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    const auto menuOf = [&](QAbstractItemView* view, const QModelIndex& index, const Places& entries) {
        bool seen = false;
        onNextMenu([&](QMenu* menu) {
            collectEntries(pictures, menu, entries);
            seen = true;
        });
        Q_EMIT view->customContextMenuRequested(view->visualRect(index).center());
        QTRY_VERIFY(seen);
    };

    tabs->setCurrentWidget(m_window->findChild<QWidget*>("tabSceneAnalysis"));
    addSceneRows();
    QWidget* scenes = m_window->findChild<QWidget*>("tabSceneAnalysis");
    collect(pictures, scenes,
            {{"btnStartAnalysis", "start"},
             {"btnStopAnalysis", "stop"},
             {"btnRestartAnalysis", "restart"},
             // The scene page's form gives its delete button a picture of its own.
             {"btnDeleteAnalysis", "shancfx"},
             {"btnSubmitAnalysis", "commit"},
             {"btnPriorityAnalysis", "priority"}});
    auto* row = scenes->findChild<kiln_scene_item*>();
    collect(pictures, row, {{"btn_commit", "commit"}, {"btn_priority", "priority"}, {"btn_delete", "delete"}});
    bool rowMenu = false;
    onNextMenu([&](QMenu* menu) {
        // The entries in their order: start, stop (the pause picture, as the upload menu's stop), re-analysis,
        // delete, commit, priority, path.
        const char* const actions[] = {"start", "pause", "restart", "delete", "commit", "priority", "open folder"};
        const QList<QAction*> entries = menu->actions();
        for (int i = 0; i < int(std::size(actions)) && i < entries.size(); ++i)
            pictures[QLatin1String(actions[i])] << qMakePair(QStringLiteral("scene row menu entry %1").arg(i),
                                                             normalised(entries.at(i)->icon().pixmap(16).toImage()));
        rowMenu = true;
    });
    Q_EMIT row->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(rowMenu);

    tabs->setCurrentWidget(m_window->findChild<QWidget*>("tabUpload"));
    collect(pictures, m_window->findChild<QWidget*>("tabUpload"),
            {{"btnStart", "start"},
             {"btnPause", "pause"},
             {"btnRestart", "restart"},
             {"btnDelete", "delete"},
             {"btnPriority", "priority"}});

    tabs->setCurrentWidget(m_window->findChild<QWidget*>("tabRenderCore"));
    QWidget* render = m_window->findChild<QWidget*>("tabRenderCore");
    auto* jobs = m_window->findChild<QAbstractItemView*>("tbvAssignment");
    QTRY_VERIFY_WITH_TIMEOUT(jobs->model() && jobs->model()->rowCount() > 0, kiln_test::kEventBoundMs);
    collect(pictures, render,
            {{"btn_start", "start"},
             {"btn_stop", "stop"},
             {"btn_restart", "restart"},
             {"btn_delete", "delete"},
             {"btn_download", "download"},
             {"btn_refresh", "refresh"}});
    const QModelIndex firstJob = jobs->model()->index(0, 1);
    jobs->setCurrentIndex(firstJob);
    menuOf(jobs, firstJob,
           {{"Start", "start"},
            {"Stop", "stop"},
            {"Restart", "restart"},
            {"Delete", "delete"},
            {"Download", "download"},
            {"Refresh", "refresh"},
            {"Set Priority", "priority"}});
    // A job's tasks in the side panel, and their menu.
    Q_EMIT jobs->doubleClicked(firstJob);
    auto* tasks = m_window->findChild<QAbstractItemView*>("tbvInfo");
    QTRY_VERIFY_WITH_TIMEOUT(tasks->isVisible() && tasks->model() && tasks->model()->rowCount() > 0,
                             kiln_test::kEventBoundMs);
    const QModelIndex firstTask = tasks->model()->index(0, 1);
    tasks->setCurrentIndex(firstTask);
    // Both resets render a task again: they wear Restart's picture.
    menuOf(tasks, firstTask, {{"Reset", "restart"}, {"Reset failed", "restart"}});

    tabs->setCurrentWidget(m_window->findChild<QWidget*>("tabDownload"));
    addDownloadTask();
    QWidget* download = m_window->downloadPage();
    collect(pictures, download,
            {{"btn_start", "start"},
             {"btn_pause", "pause"},
             {"btn_restart", "restart"},
             {"btn_delete", "delete"},
             {"btn_priority", "priority"},
             {"btn_open_dir", "open folder"}});
    auto* downloads = download->findChild<QTableWidget*>("tableWidget_tasks");
    menuOf(downloads, downloads->model()->index(0, 1),
           {{"act_start", "start"},
            {"act_pause", "pause"},
            {"act_restart", "restart"},
            {"act_delete", "delete"},
            {"act_priority", "priority"},
            {"act_open_dir", "open folder"}});
}

void TestWindowLayout::everyPictureButtonShowsAPictureAndATip()
{
    QFETCH(QStringList, languages);
    openWindowWithRows();
    addSceneRows();
    for (const QString& entry : qAsConst(languages))
        switchLanguage(entry);
    const LayoutWalk walk;
    QStringList faults = eachPage([&](QWidget* page) {
        // The upload page with its file pane open.
        if (QWidget* files = page->findChild<QWidget*>("wgtFiles")) {
            files->show();
            QCoreApplication::processEvents();
        }
        return walk.pictureButtonFaults(m_window.get());
    });
    visitWindows([&](QWidget* window, const QString& where) {
        keepPicture(window, QStringLiteral("pictures ") + where);
        faults << prefixed(where, walk.pictureButtonFaults(window));
    });
    report(faults);
}

void TestWindowLayout::visitWindows(const std::function<void(QWidget*, const QString&)>& check)
{
    onNextModal("wgtConfiguration", [&](QWidget* settings) {
        for (const char* page : {"BtnGeneral", "BtnTransfer", "BtnProject", "BtnVersion"}) {
            settings->findChild<QAbstractButton*>(page)->click();
            QCoreApplication::processEvents();
            check(settings, QStringLiteral("settings ") + QLatin1String(page));
        }
        QMetaObject::invokeMethod(settings, "reject");
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnSet"), Qt::LeftButton);
    for (const auto& make : window_dialogs::makers(m_window.get())) {
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        QCoreApplication::processEvents();
        check(dialog.get(), dialog->objectName());
    }
    for (const auto& kind : window_dialogs::applications()) {
        kiln_scene_types::Scene scene = window_dialogs::sceneOf(kind.second);
        scene.ParamSet.design_sketch = kind.first == QLatin1String("design sketch");
        kiln_general_types::Project project;
        project.ProjType = kind.second;
        onNextModal("kiln_param_set", [&](QWidget* dialog) {
            check(dialog, QStringLiteral("parameters of ") + kind.first);
            QMetaObject::invokeMethod(dialog, "reject");
        });
        kiln_paramset(project, &scene, m_window->generalSet(), m_window.get()).run();
    }
    onNextModal("kiln_newproject", [&](QWidget* dialog) {
        check(dialog, QStringLiteral("new project"));
        QMetaObject::invokeMethod(dialog, "reject");
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnCreateProject"), Qt::LeftButton);
    // A project's details, from the preview button of its entry in the project bar's list.
    bool details = false;
    onNextMenu([&](QMenu* menu) {
        check(menu, QStringLiteral("project list"));
        onNextModal("kiln_proj", [&](QWidget* dialog) {
            details = true;
            check(dialog, QStringLiteral("project details"));
            QMetaObject::invokeMethod(dialog, "reject");
        });
        if (auto* preview = menu->findChild<QPushButton*>("btnPreview"))
            preview->click();
        QTRY_VERIFY(details);
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnSelectProject"), Qt::LeftButton);
    QTRY_VERIFY(details);
}

void TestWindowLayout::everyWindowHasATitleInItsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addRow("English") << QString();
    QTest::addRow("Simplified Chinese") << QStringLiteral("中文(简)");
    QTest::addRow("Traditional Chinese") << QStringLiteral("中文(繁)");
}

void TestWindowLayout::everyWindowHasATitleInItsLanguage()
{
    QFETCH(QString, language);
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    if (!language.isEmpty())
        switchLanguage(language);
    const bool translated = !language.isEmpty();
    QStringList faults{LayoutWalk::titleFault(m_window.get(), translated)};
    visitTopLevels([&](QWidget* window, const QString& where) {
        const QString fault = qobject_cast<QMenu*>(window) ? QString() : LayoutWalk::titleFault(window, translated);
        if (!fault.isEmpty())
            faults << where + QStringLiteral(": ") + fault;
    });
    faults.removeAll(QString());
    report(faults);
}

void TestWindowLayout::visitTopLevels(const std::function<void(QWidget*, const QString&)>& check)
{
    // The login dialog as the next log-in shows it, in the language chosen.
    kiln_auth login(m_db.get(), true);
    login.show();
    QCoreApplication::processEvents();
    check(&login, QStringLiteral("login"));
    visitWindows(check);
    // Message boxes: one that asks and one that only informs.
    for (const bool asks : {true, false}) {
        kiln_messagebox_dialog box(m_window.get());
        // Titled as its callers title theirs: a box shows no title of its own.
        box.setTitle(box.windowTitle());
        box.setButtonVisible(QStringLiteral("cancel"), asks);
        box.show();
        QCoreApplication::processEvents();
        check(&box, asks ? QStringLiteral("asking box") : QStringLiteral("informing box"));
    }
    kiln_updateWidget update(m_window.get());
    update.show();
    QCoreApplication::processEvents();
    check(&update, QStringLiteral("update"));
    kiln_preview preview(QStringLiteral("J10"), QStringLiteral("shot"), 0, QVariantMap(), m_window.get());
    preview.show();
    QCoreApplication::processEvents();
    check(&preview, QStringLiteral("preview"));
}

void TestWindowLayout::dialogsShareOneTitleBar()
{
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QStringList faults;
    QStringList looks;
    std::optional<LookWalk::TitleBar> first;
    // The login and update windows are cards with a picture across their top and a close button on it: no title bar.
    const QStringList cards{QStringLiteral("login"), QStringLiteral("update")};
    visitTopLevels([&](QWidget* window, const QString& where) {
        if (qobject_cast<QMenu*>(window) || cards.contains(where))
            return;
        keepPicture(window, QStringLiteral("title bar ") + where);
        const LookWalk::TitleBar bar = LookWalk::titleBar(window);
        if (!bar.fault.isEmpty()) {
            faults << where + QStringLiteral(": ") + bar.fault;
            return;
        }
        looks << QStringLiteral("%1: %2 on %3").arg(where, bar.foreground.name(), bar.background.name());
        if (!first)
            first = bar;
        // The title's colour is read from its smoothed text: a few steps either way are the same colour.
        else if (bar.background != first->background || !LookWalk::near(bar.foreground, first->foreground, 40))
            faults << looks.last() + QStringLiteral(", unlike ") + looks.first();
    });
    report(faults);
}

void TestWindowLayout::buttonsAndCombosWearTheSkin()
{
    m_farm->setJobs(localfarm::RenderJobRoutes::demoJobs());
    m_farm->setTasks(localfarm::RenderJobRoutes::demoTasks());
    const auto emptyFarm = qScopeGuard([this] {
        m_farm->setJobs(QJsonArray());
        m_farm->setTasks(QJsonArray());
    });
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    addDownloadTask();
    QStringList faults = eachPage([](QWidget* page) {
        if (QWidget* files = page->findChild<QWidget*>("wgtFiles")) {
            files->show();
            QCoreApplication::processEvents();
        }
        return LookWalk::unskinned(page);
    });
    faults << prefixed(QStringLiteral("title bar"), LookWalk::unskinned(m_window->findChild<QWidget*>("gbxTitle")));
    visitTopLevels([&](QWidget* window, const QString& where) {
        // The settings' pages are shown one by one; each shows its own buttons.
        faults << prefixed(where, LookWalk::unskinned(window));
    });
    report(faults);
}

void TestWindowLayout::comboListsWearTheSkin()
{
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QStringList faults = eachPage([](QWidget* page) { return LookWalk::unskinnedLists(page); });
    visitTopLevels(
        [&](QWidget* window, const QString& where) { faults << prefixed(where, LookWalk::unskinnedLists(window)); });
    report(faults);
}

void TestWindowLayout::projectNamesAndPicturesFit()
{
    openWindow(localfarm::ProjectRoutes::demoProjects());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* bar = m_window->findChild<kiln_project*>();
    QTRY_COMPARE_WITH_TIMEOUT(bar->projects().size(), 5, kiln_test::kEventBoundMs);
    QStringList faults;
    // The settings' Project page: each name on one line, cut (with its whole text as its tip) only when the
    // operation column has no room to spare for it.
    onNextModal("wgtConfiguration", [&](QWidget* settings) {
        settings->findChild<QAbstractButton*>("BtnProject")->click();
        QCoreApplication::processEvents();
        keepPicture(settings, QStringLiteral("project page"));
        faults << projectNameFaults(settings->findChild<QTableWidget*>("WgtItem"));
        QMetaObject::invokeMethod(settings, "reject");
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnSet"), Qt::LeftButton);
    // The project bar's list: each entry's eye clear of the list's right border.
    QList<int> gaps;
    onNextPopup([&](QMenu* list) {
        keepPicture(list, QStringLiteral("project list"));
        gaps = pictureGaps(list);
        list->close();
    });
    bar->onSelectProject();
    if (gaps.size() != 5)
        faults << QStringLiteral("project list: %1 pictures").arg(gaps.size());
    for (const int gap : qAsConst(gaps)) {
        if (gap < kPictureClearance)
            faults << QStringLiteral("project list: a picture %1 pixels off the border").arg(gap);
    }
    report(faults);
}

void TestWindowLayout::jobInformationShowsItsLabelsWhole()
{
    QFETCH(QStringList, languages);
    m_farm->setJobs(localfarm::RenderJobRoutes::demoJobs());
    m_farm->setTasks(localfarm::RenderJobRoutes::demoTasks());
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* jobs = m_window->findChild<QWidget*>("tabRenderCore")->findChild<QTableView*>("tbvAssignment");
    QTRY_VERIFY_WITH_TIMEOUT(jobs->model() && jobs->model()->rowCount() > 1, kiln_test::kEventBoundMs);
    for (const QString& entry : qAsConst(languages))
        switchLanguage(entry);
    m_window->findChild<QTabWidget*>("tabWidget")->setCurrentWidget(m_window->findChild<QWidget*>("tabRenderCore"));
    // The demo list begins with a 3ds Max job and a Maya job: the two sets of labels.
    QStringList faults = jobInformationFaults(0) + jobInformationFaults(1);
    m_farm->setJobs(QJsonArray());
    m_farm->setTasks(QJsonArray());
    report(faults);
}

QStringList TestWindowLayout::jobInformationFaults(int row)
{
    auto* panel = m_window->findChild<QTableView*>("tbvInfo");
    openJob(row);
    m_window->findChild<QPushButton*>("btnJobInfo")->click();
    // The panel shows the information of the job asked for once its first value is that job's.
    const auto shown = [&] {
        const QAbstractItemModel* info = panel->model();
        return panel->isVisible() && info && info->rowCount() > 0 && info->columnCount() == 4
               && panel->horizontalHeader()->isHidden() && !info->index(0, 1).data().toString().isEmpty();
    };
    if (!QTest::qWaitFor(shown, kiln_test::kEventBoundMs))
        return {QStringLiteral("job row %1: no job information").arg(row)};
    QCoreApplication::processEvents();
    keepPicture(m_window.get(), QStringLiteral("job information %1").arg(row));
    const LayoutWalk walk;
    QStringList faults = walk.faults(panel->parentWidget()) + walk.cellFaults(panel->parentWidget());
    // A value may be elided with its tip; a label is read whole.
    for (const QModelIndex& index : LayoutWalk::cutCells(panel)) {
        if (index.column() % 2 == 0)
            faults << QStringLiteral("job row %1: label \"%2\" cut").arg(row).arg(index.data().toString());
    }
    return faults;
}

void TestWindowLayout::uploadRowsShowTheirCellsWhole()
{
    QFETCH(QStringList, languages);
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const QString& entry : qAsConst(languages))
        switchLanguage(entry);
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    tabs->setCurrentWidget(m_window->findChild<QWidget*>("tabUpload"));
    auto* page = m_window->findChild<KNUploadWidget*>();
    // A row of each state that shows a note beside its status: failed (with its details button), sending,
    // submitting and refused.
    QList<kiln_upload_types::Job> rows;
    using namespace kiln_upload_types;
    for (const int status : {Failed, Running, Finished, FinishedNotSubmitted}) {
        kiln_upload_types::Job job;
        job.JobId = QStringLiteral("u%1").arg(status);
        job.JobName = QStringLiteral("room%1.max").arg(status);
        job.ProjName = QStringLiteral("Forest");
        job.JobStatus = status;
        job.JobSpeed = 12.5;
        job.JobTotalCount = 4;
        job.JobTime = QDateTime(QDate(2026, 12, 28), QTime(15, 23, 24));
        rows << job;
    }
    QVERIFY(QMetaObject::invokeMethod(page, "OnShowUploadJobsData", Q_ARG(QList<kiln_upload_types::Job>, rows),
                                      Q_ARG(int, 1)));
    QCoreApplication::processEvents();
    keepPicture(m_window.get(), QStringLiteral("upload rows"));
    const LayoutWalk walk;
    QStringList faults = walk.faults(page);
    auto* table = page->findChild<QTableWidget*>("twtUploadJobs");
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            QWidget* cell = table->cellWidget(row, column);
            if (!cell)
                continue;
            // What a user sees of each control of the cell: the whole of it.
            for (QWidget* control : cell->findChildren<QWidget*>()) {
                const QRect seen = control->visibleRegion().boundingRect();
                if (control->isVisible() && seen.size() != control->size())
                    faults << QStringLiteral("row %1 column %2: %3 shows %4 x %5 of %6 x %7")
                                  .arg(row)
                                  .arg(column)
                                  .arg(LayoutWalk::describe(control))
                                  .arg(seen.width())
                                  .arg(seen.height())
                                  .arg(control->width())
                                  .arg(control->height());
            }
        }
    }
    // Every column of the job table and of the file pane's tables has a title, but the job table's tips column,
    // which its column table leaves untitled.
    page->findChild<QWidget*>("wgtFiles")->show();
    QCoreApplication::processEvents();
    for (kiln_scene_headerview* strip : page->findChildren<kiln_scene_headerview*>()) {
        for (QAbstractButton* title : strip->findChildren<QPushButton*>()) {
            const QVariant given = title->property("display");
            if (given.isValid() && !given.toString().isEmpty() && title->text().trimmed().isEmpty())
                faults << strip->parentWidget()->objectName() + QStringLiteral(": a column without a title");
        }
    }
    report(faults);
}

void TestWindowLayout::openJob(int row)
{
    auto* jobs = m_window->findChild<QTableView*>("tbvAssignment");
    const QModelIndex job = jobs->model()->index(row, 1);
    jobs->setCurrentIndex(job);
    Q_EMIT jobs->doubleClicked(job);
}

bool TestWindowLayout::openTasks(int row)
{
    auto* panel = m_window->findChild<QTableView*>("tbvInfo");
    openJob(row);
    const bool shown =
        QTest::qWaitFor([&] { return panel->isVisible() && panel->model() && panel->model()->rowCount() > 0; },
                        kiln_test::kEventBoundMs);
    QCoreApplication::processEvents();
    return shown;
}

void TestWindowLayout::selectedRowsShowTheirStatus()
{
    m_farm->setJobs(localfarm::RenderJobRoutes::demoJobs());
    m_farm->setTasks(localfarm::RenderJobRoutes::demoTasks());
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* page = m_window->findChild<QWidget*>("tabRenderCore");
    m_window->findChild<QTabWidget*>("tabWidget")->setCurrentWidget(page);
    auto* jobs = page->findChild<QTableView*>("tbvAssignment");
    QTRY_VERIFY_WITH_TIMEOUT(jobs->model() && jobs->model()->rowCount() > 8, kiln_test::kEventBoundMs);
    // The third demo job renders: its tasks are finished, rendering and waiting.
    QVERIFY(openTasks(2));
    jobs->selectAll();
    page->findChild<QTableView*>("tbvInfo")->selectAll();
    QCoreApplication::processEvents();
    keepPicture(m_window.get(), QStringLiteral("selected rows"));
    QStringList faults = LayoutWalk().selectedCellFaults(page);
    m_farm->setJobs(QJsonArray());
    m_farm->setTasks(QJsonArray());
    report(faults);
}

void TestWindowLayout::titlesStayOverTheirColumns_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addRow("English after Simplified Chinese") << QStringList{"中文(简)", "English"};
    QTest::addRow("English after Traditional Chinese") << QStringList{"中文(繁)", "English"};
    QTest::addRow("Simplified Chinese after English") << QStringList{"中文(简)"};
}

void TestWindowLayout::titlesStayOverTheirColumns()
{
    QFETCH(QStringList, languages);
    openWindowWithRows();
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    // Each page laid out in the language before the switch, as a user who looked at it first.
    for (const QString& entry : qAsConst(languages)) {
        eachPage([](QWidget*) { return QStringList(); });
        switchLanguage(entry);
    }
    QStringList faults = eachPage([&](QWidget* page) {
        QStringList found;
        keepPicture(m_window.get(), QStringLiteral("titles ") + page->objectName());
        for (QHeaderView* header : page->findChildren<QHeaderView*>()) {
            if (header->isVisible())
                found << LayoutWalk::titleWidgetFaults(header);
        }
        return found;
    });
    Q_UNUSED(tabs)
    report(faults);
}

void TestWindowLayout::cutTextsAreElidedWithTheirTip()
{
    QJsonArray projects = twoProjects();
    QJsonObject longName = projects.at(0).toObject();
    longName.insert("tag_name", QStringLiteral("Warehouse interior lighting study final pass"));
    projects.replace(0, longName);
    m_farm->setJobs(localfarm::RenderJobRoutes::demoJobs());
    m_farm->setTasks(localfarm::RenderJobRoutes::demoTasks());
    openWindow(projects);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const LayoutWalk walk;
    QStringList faults;
    // The project list, its current entry among the others (the first project is the current one).
    auto* bar = m_window->findChild<kiln_project*>();
    QTRY_COMPARE_WITH_TIMEOUT(bar->projects().size(), 2, kiln_test::kEventBoundMs);
    int current = 0;
    onNextPopup([&](QMenu* list) {
        keepPicture(list, QStringLiteral("project list"));
        for (QAbstractButton* name : list->findChildren<QAbstractButton*>("btnProjectName"))
            current += name->isChecked() ? 1 : 0;
        faults << prefixed(QStringLiteral("project list"), walk.faults(list));
        list->close();
    });
    bar->onSelectProject();
    if (current != 1)
        faults << QStringLiteral("project list: %1 current entries").arg(current);
    // The task table's titles beside the job table.
    auto* page = m_window->findChild<QWidget*>("tabRenderCore");
    m_window->findChild<QTabWidget*>("tabWidget")->setCurrentWidget(page);
    auto* jobs = page->findChild<QTableView*>("tbvAssignment");
    QTRY_VERIFY_WITH_TIMEOUT(jobs->model() && jobs->model()->rowCount() > 2, kiln_test::kEventBoundMs);
    QVERIFY(openTasks(2));
    keepPicture(m_window.get(), QStringLiteral("task titles"));
    auto* titles = page->findChild<QTableView*>("tbvInfo")->horizontalHeader();
    int elided = 0;
    for (const PaintRecord::Text& text : PaintRecord::of(titles->viewport()).texts)
        elided += text.text.endsWith(QChar(0x2026)) ? 1 : 0;
    if (elided == 0)
        faults << QStringLiteral("task titles: none elided, the case under test is gone");
    faults << prefixed(QStringLiteral("task titles"), walk.faults(titles));
    m_farm->setJobs(QJsonArray());
    m_farm->setTasks(QJsonArray());
    report(faults);
}

// A search or a project filter that leaves no scene leaves the list empty: nothing is drawn over it, and the filter's
// button looks as it does with no filter in force.
void TestWindowLayout::filteredSceneListShowsNothingOverIt()
{
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    addSceneRows();
    auto* page = m_window->findChild<QWidget*>("tabSceneAnalysis");
    m_window->findChild<QTabWidget*>("tabWidget")->setCurrentWidget(page);
    auto* list = page->findChild<QListWidget*>("analyzeListWidget");
    auto* search = page->findChild<QLineEdit*>("searchLineEditAnalysis");
    const auto shownRows = [list] {
        int shown = 0;
        for (int i = 0; i < list->count(); ++i)
            shown += list->item(i)->isHidden() ? 0 : 1;
        return shown;
    };
    QTRY_VERIFY(shownRows() > 0);
    search->setText(QStringLiteral("no such scene"));
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_COMPARE(shownRows(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(LayoutWalk::emptyListText(list), QString());
    search->clear();
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_VERIFY(shownRows() > 0);

    QPushButton* filter = nullptr;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (!filter && button->isVisible() && button->property("btn_type").toString() == "HeaderFileterCol")
            filter = button;
    }
    QVERIFY(filter);
    const QImage unfiltered = filter->grab().toImage();
    onNextMenu([](QMenu* menu) {
        // The entries: every project, then Forest (the scenes' project), then Harbour.
        QAction* harbour = menu->actions().value(2);
        QVERIFY(harbour);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(harbour).center());
    });
    filter->click();
    QTRY_COMPARE(shownRows(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(LayoutWalk::emptyListText(list), QString());
    QCOMPARE(filter->grab().toImage(), unfiltered);
}

KILN_TEST_MAIN(TestWindowLayout)
#include "TestWindowLayout.moc"
