#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include "TestAppFolder.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_job_columns.h"
#include "kiln_model.h"
#include "kiln_testmain.h"
#include "kiln_ui.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

QVariantMap job(const QString& id, int increment, int status = 1)
{
    return {{"job_id", id},
            {"job_increasement", QString::number(increment)},
            {"job_status", status},
            {"job_name", id + ".max"},
            {"job_type", "3ds Max 2020"}};
}

QVariantMap child(const QString& id, const QString& parent, int increment)
{
    QVariantMap row = job(id, increment);
    row.insert("rel_job_id", parent);
    return row;
}

QStringList ids(const kiln_model& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.headerData(row, Qt::Vertical, ROLE_ROW_RECORD).toMap().value("job_id").toString();
    return list;
}

QSet<QString> checked(const kiln_model& model)
{
    return model.headerData(0, Qt::Vertical, ROLE_CHECKED_KEYS).value<QSet<QString>>();
}

/// Two rows whose freeing has to meet: each, when its last reference goes, waits (up to a bound) for the other
/// to be freed too. They meet only when two threads free them at the same time; one thread freeing both in turn
/// leaves the first one waiting in vain.
class FreeingMeeting
{
public:
    /// Calls @p freed when its last reference goes.
    struct Token
    {
        std::function<void()> freed;
        ~Token() { freed(); }
    };

    /// Marks @p row as side @p side (0 or 1) of the meeting.
    static void mark(const std::shared_ptr<FreeingMeeting>& meeting, int side, QVariantMap& row)
    {
        row.insert("freeing_token",
                   QVariant::fromValue(std::make_shared<Token>(Token{[meeting, side] { meeting->arrive(side); }})));
    }

    bool met(int side) const { return m_met[side]; }
    Qt::HANDLE thread(int side) const { return m_thread[side]; }

private:
    void arrive(int side)
    {
        m_thread[side] = QThread::currentThreadId();
        m_freed[side].release();
        m_met[side] = m_freed[1 - side].tryAcquire(1, 5000);
    }

    QSemaphore m_freed[2];
    std::atomic<bool> m_met[2]{{false}, {false}};
    std::atomic<Qt::HANDLE> m_thread[2]{{nullptr}, {nullptr}};
};

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<FreeingMeeting::Token>)

/// The job, task and job-information models as the data feed builds them, with a page that styles them.
class TestJobModel final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void cellTexts_data();
    void cellTexts();
    void cellTextsFollowChanges();
    void durations_data();
    void durations();
    void taskTimes_data();
    void taskTimes();
    void missingValues();
    void delegateColumnsLeaveDisplayEmpty();
    void coloursAndIcons();
    void childRowsAreBlue();
    void flagIconNeedsWatchedJob();
    void checkBoxIconByState_data();
    void checkBoxIconByState();
    void selectionChecksRows();
    void sameCheckTwiceIsRefused();
    void checkAllSelectsRows();
    void filters_data();
    void filters();
    void sortCycle();
    void widths();
    void keepStateRestoresChecksAndChildren_data();
    void keepStateRestoresChecksAndChildren();
    void keepStateIsNotEatenByTaskList();
    void resetPathDropsChecksAndChildren();
    void insertChildRowsShiftsFollowingRows();
    void removedCostColumnHasNoUnitCheck();
    void hasCheckedFinished();
    void outOfRangeIsInvalid();
    void replacedRowsAreFreedOnSeveralPoolThreads();

private:
    kiln_model* jobModel() const { return m_data->getModels().value(K_JOB); }
    kiln_model* taskModel() const { return m_data->getModels().value(K_TASK); }
    kiln_model* infoModel() const { return m_data->getModels().value(K_INFO); }
    void selectRows(kiln_model* model, const QList<int>& rows);

    std::unique_ptr<TestAppFolder> m_app;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_ui> m_page;
    std::unique_ptr<kiln_data> m_data;
};

void TestJobModel::init()
{
    m_app = std::make_unique<TestAppFolder>();
    m_page = std::make_unique<kiln_ui>(m_set);
    m_page->setJobStatusStyle(R"j({"color-4":"#00ff00","color-default":"rgb(1, 2, 3)","icon-4":":/t/none.png"})j");
    m_page->setFrameStatusStyle(R"j({"color-3":"rgba(255,0,0,128)"})j");
    m_page->setProgressBarStyle(
        R"j({"color-0":"#ff0000","color-1":"#ffff00","color-2":"#00ff00","color-groove":"#cccccc","color-border":"#999999","radius":3})j");
    m_page->setForegroundColor(QColor(10, 20, 30));
    m_data = std::make_unique<kiln_data>(m_page.get());
    for (kiln_model* model : m_data->getModels())
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
}

void TestJobModel::cleanup()
{
    m_data.reset();
    m_page.reset();
    m_app.reset();
}

void TestJobModel::selectRows(kiln_model* model, const QList<int>& rows)
{
    QItemSelection selection;
    for (int row : rows)
        selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
    model->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TestJobModel::cellTexts_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("expected");

    const QVariantMap counts{
        {"job_task_assigned", 3}, {"job_task_failed", 0}, {"job_task_left", 12}, {"job_task_finished", 5}};
    QTest::addRow("frame counts joined by slashes, percent of finished")
        << counts << "Rendering/Failed/Rest/Finished" << QVariant("25.00%");
    QTest::addRow("no frames: percent sign alone")
        << QVariantMap{{"job_task_assigned", 0}, {"job_task_failed", 0}, {"job_task_left", 0}, {"job_task_finished", 0}}
        << "Rendering/Failed/Rest/Finished" << QVariant("%");
    QTest::addRow("cost with its unit") << QVariantMap{{"job_cost", "12.5"}, {"job_cost_unit", "Dollar"}} << "Cost"
                                        << QVariant("12.5 Dollar");
    QTest::addRow("cost in an unknown unit shows nothing")
        << QVariantMap{{"job_cost", "12.5"}, {"job_cost_unit", "dollar"}} << "Cost" << QVariant();
    QTest::addRow("empty cost shows nothing")
        << QVariantMap{{"job_cost", ""}, {"job_cost_unit", "RMB"}} << "Cost" << QVariant();
    QTest::addRow("status label") << QVariantMap{{"job_status", 6}} << "Assignment Status"
                                  << QVariant("Waiting for rendering");
    QTest::addRow("unknown status") << QVariantMap{{"job_status", 12}} << "Assignment Status" << QVariant("Unknow");
    QTest::addRow("timed-out status") << QVariantMap{{"job_status", 1}, {"is_timeout", 1}} << "Assignment Status"
                                      << QVariant("Rendering(time out)");
    QTest::addRow("single key as it is") << QVariantMap{{"layers", "beauty"}} << "Layers" << QVariant("beauty");
}

void TestJobModel::cellTexts()
{
    QFETCH(QVariantMap, record);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);
    kiln_model* model = jobModel();
    model->setRowList({record});
    const int section = kiln_job_columns::titles(kiln_job_columns::jobColumns()).indexOf(column);
    QCOMPARE(model->data(model->index(0, section), Qt::ToolTipRole), expected);
    QCOMPARE(model->data(model->index(0, section), ROLE_TEXT), expected);
}

// The texts a view paints are kept per row between paints: every change of rows, labels, columns or language is
// seen on the next paint.
void TestJobModel::cellTextsFollowChanges()
{
    /// Translates the model's texts into upper case, as a new language would.
    class UpperCase : public QTranslator
    {
    public:
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            return QByteArray(context) == "kiln_model" ? QString::fromUtf8(source).toUpper() : QString();
        }
        bool isEmpty() const override { return false; }
    };
    kiln_model* model = jobModel();
    const QStringList titles = kiln_job_columns::titles(kiln_job_columns::jobColumns());
    const int status = titles.indexOf("Assignment Status");
    const int layers = titles.indexOf("Layers");
    const auto text = [model](int column) { return model->data(model->index(0, column), ROLE_TEXT).toString(); };
    model->setRowList({QVariantMap{{"job_status", 6}, {"layers", "beauty"}}});
    QCOMPARE(text(status), QString("Waiting for rendering"));
    model->setRowList({QVariantMap{{"job_status", 6}, {"layers", "shadow"}}});
    QCOMPARE(text(layers), QString("shadow"));
    model->setFilterItems("job_status", {{"6", "Queued"}});
    QCOMPARE(text(status), QString("Queued"));
    UpperCase upper;
    QCoreApplication::installTranslator(&upper);
    QCOMPARE(text(status), QString("QUEUED"));
    QCOMPARE(text(layers), QString("SHADOW"));
    QCoreApplication::removeTranslator(&upper);
    QCOMPARE(text(status), QString("Queued"));
    model->setHeaderList({kiln_job_columns::jobColumns().at(layers)});
    QCOMPARE(model->columnCount(), 1);
    QCOMPARE(text(0), QString("shadow"));
}

void TestJobModel::durations_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::addRow("hours, minutes, seconds") << 3725.0 << "1hours2minutes5seconds";
    QTest::addRow("whole hour keeps its seconds") << 3600.0 << "1hours0seconds";
    QTest::addRow("fraction dropped") << 59.9 << "59seconds";
    QTest::addRow("a day") << 90061.0 << "1day1hours1minutes1seconds";
    QTest::addRow("below one second") << 0.5 << "";
}

void TestJobModel::durations()
{
    QFETCH(double, seconds);
    QFETCH(QString, expected);
    QCOMPARE(kiln_model::durationText(seconds), expected);
    QCOMPARE(kiln_data::formatDuration(seconds), expected);
}

void TestJobModel::taskTimes_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QVariant>("expected");
    QTest::addRow("rendering task shows its time so far")
        << QVariantMap{{"task_status", 1}, {"current_render_time", 65}, {"total_time", 1}}
        << QVariant("1minutes5seconds");
    QTest::addRow("finished task below a second shows nothing")
        << QVariantMap{{"task_status", 2}, {"total_time", 0.5}} << QVariant();
    QTest::addRow("finished task") << QVariantMap{{"task_status", 2}, {"total_time", 59}} << QVariant("59seconds");
}

void TestJobModel::taskTimes()
{
    QFETCH(QVariantMap, record);
    QFETCH(QVariant, expected);
    taskModel()->setRowList({record});
    QCOMPARE(taskModel()->data(taskModel()->index(0, 5), Qt::DisplayRole), expected);
}

void TestJobModel::missingValues()
{
    infoModel()->setRowList({QVariantMap{{"key1", "job_id"}}});
    QCOMPARE(infoModel()->data(infoModel()->index(0, 1), Qt::DisplayRole), QVariant("-"));
    jobModel()->setRowList({QVariantMap{}});
    QCOMPARE(jobModel()->data(jobModel()->index(0, 8), Qt::DisplayRole), QVariant());
}

void TestJobModel::delegateColumnsLeaveDisplayEmpty()
{
    kiln_model* model = jobModel();
    model->setRowList({QVariantMap{{"job_id", "J1"},
                                   {"job_increasement", "17"},
                                   {"job_status", 4},
                                   {"job_task_assigned", 1},
                                   {"job_task_failed", 0},
                                   {"job_task_left", 0},
                                   {"job_task_finished", 1}}});
    for (int column : {1, 3, 4}) {
        QVERIFY(!model->data(model->index(0, column), Qt::DisplayRole).isValid());
        QVERIFY(!model->data(model->index(0, column), Qt::ToolTipRole).toString().isEmpty());
    }
    QCOMPARE(model->headerData(0, Qt::Vertical, ROLE_PROGRESS_TEXT), QVariant("1/0/0/1"));
}

void TestJobModel::coloursAndIcons()
{
    kiln_model* model = jobModel();
    model->setRowList({job("J1", 1, 4), job("J2", 2, 7)});
    QCOMPARE(model->data(model->index(0, 4), ROLE_STATUS_COLOR).value<QColor>(), QColor(0, 255, 0));
    QCOMPARE(model->data(model->index(1, 4), ROLE_STATUS_COLOR).value<QColor>(), QColor(1, 2, 3));
    QCOMPARE(model->data(model->index(0, 2), Qt::ForegroundRole).value<QColor>(), QColor(10, 20, 30));
    // Bar colours by percentage band, groove, border and radius.
    model->setRowList({QVariantMap{{"job_task_finished", 3}, {"job_task_left", 1}}});
    QCOMPARE(model->headerData(0, Qt::Vertical, ROLE_PROGRESS_CHUNK_COLOR).value<QColor>(), QColor(255, 255, 0));
    QCOMPARE(model->headerData(0, Qt::Vertical, ROLE_PROGRESS_GROOVE_COLOR).value<QColor>(), QColor(0xcc, 0xcc, 0xcc));
    QCOMPARE(model->headerData(0, Qt::Vertical, ROLE_PROGRESS_BORDER_COLOR).value<QColor>(), QColor(0x99, 0x99, 0x99));
    QCOMPARE(model->headerData(0, Qt::Vertical, ROLE_PROGRESS_RADIUS).toInt(), 3);
    taskModel()->setRowList({QVariantMap{{"task_status", 3}}});
    QCOMPARE(taskModel()->data(taskModel()->index(0, 2), ROLE_STATUS_COLOR).value<QColor>(), QColor(255, 0, 0, 128));
    QCOMPARE(m_page->progressBarColor(150), QColor());
}

void TestJobModel::childRowsAreBlue()
{
    QVariantMap parent = child("P", "X", 1);
    parent.insert("has_child", 1);
    jobModel()->setRowList({child("C", "P", 2), parent});
    QCOMPARE(jobModel()->data(jobModel()->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    QCOMPARE(jobModel()->data(jobModel()->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(10, 20, 30));
}

void TestJobModel::flagIconNeedsWatchedJob()
{
    // Without a controller no job counts as watched: the flag key is "icon" even with "auto_download" 1.
    QTemporaryDir dir;
    QImage(4, 4, QImage::Format_RGB32).save(dir.filePath("plain.png"));
    QImage(8, 8, QImage::Format_RGB32).save(dir.filePath("download.png"));
    m_page->setFlagIconStyle(QString(R"j({"icon":"%1","icon-download":"%2"})j")
                                 .arg(dir.filePath("plain.png"), dir.filePath("download.png")));
    QVariantMap row = job("J1", 1);
    row.insert("auto_download", 1);
    jobModel()->setRowList({row});
    QCOMPARE(jobModel()->data(jobModel()->index(0, 1), ROLE_ICON).value<QPixmap>().size(), QSize(4, 4));
}

void TestJobModel::checkBoxIconByState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("side");
    QTest::addRow("0 unchecked") << 0 << 3;
    QTest::addRow("1 partially") << 1 << 5;
    QTest::addRow("2 checked") << 2 << 2;
    QTest::addRow("7 partially") << 7 << 5;
    QTest::addRow("-1 partially") << -1 << 5;
}

void TestJobModel::checkBoxIconByState()
{
    QFETCH(int, state);
    QFETCH(int, side);
    QVERIFY(m_page->checkBoxIcon(state).isNull());
    // Each image has its own size, so the size tells which key was looked up.
    QTemporaryDir dir;
    QJsonObject style;
    for (const auto& [name, size] : {std::pair<QString, int>{"checked", 2}, {"unchecked", 3}, {"partially", 5}}) {
        const QString file = dir.filePath(name + ".png");
        QVERIFY(QImage(size, size, QImage::Format_RGB32).save(file));
        style.insert("icon-" + name, file);
    }
    m_page->setCheckBoxStyle(QString::fromUtf8(QJsonDocument(style).toJson()));
    QCOMPARE(m_page->checkBoxIcon(state).size(), QSize(side, side));
    m_page->setCheckBoxStyle(R"j({"icon-checked":"/no/such/image.png"})j");
    QVERIFY(m_page->checkBoxIcon(state).isNull());
}

void TestJobModel::selectionChecksRows()
{
    kiln_model* model = jobModel();
    model->setRowList({job("J0", 0), job("J1", 1), job("J2", 2), job("J3", 3), job("J4", 4)});
    QSignalSpy stateSpy(model, &kiln_model::sigStateSingleChanged);
    selectRows(model, {1, 3});
    QCOMPARE(checked(*model), (QSet<QString>{"J1", "J3"}));
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CHECKED_COUNT).toInt(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CHECK_STATE).toInt(), 1);
    QCOMPARE(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), 2);
    selectRows(model, {0, 1, 2, 3, 4});
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CHECK_STATE).toInt(), 2);
    model->selectionModel()->clearSelection();
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CHECK_STATE).toInt(), 0);
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CHECKED_COUNT).toInt(), 0);
    QVERIFY(stateSpy.count() >= 3);
    const QVariantList records = model->headerData(0, Qt::Vertical, ROLE_CHECKED_JOBS).toList();
    QVERIFY(records.isEmpty());
}

void TestJobModel::sameCheckTwiceIsRefused()
{
    kiln_model* model = jobModel();
    model->setRowList({job("J0", 0), job("J1", 1)});
    QVERIFY(model->setHeaderData(0, Qt::Vertical, 2, ROLE_CHECK_STATE));
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy state(model, &kiln_model::sigStateSingleChanged);
    QVERIFY(!model->setHeaderData(0, Qt::Vertical, 2, ROLE_CHECK_STATE));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(state.count(), 0);
}

void TestJobModel::checkAllSelectsRows()
{
    kiln_model* model = jobModel();
    QSignalSpy empty(model, &kiln_model::sigStateSingleChanged);
    QVERIFY(model->setHeaderData(0, Qt::Horizontal, 0, ROLE_CHECK_STATE));
    QCOMPARE(empty.count(), 1);
    model->setRowList({job("J0", 0), job("J1", 1), job("J2", 2), job("J3", 3)});
    QSignalSpy state(model, &kiln_model::sigStateSingleChanged);
    QVERIFY(model->setHeaderData(0, Qt::Horizontal, 2, ROLE_CHECK_STATE));
    QCOMPARE(state.count(), 1);
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CHECKED_COUNT).toInt(), 4);
    // What is checked is what the view shows selected.
    QCOMPARE(model->selectionModel()->selectedRows().size(), 4);
    QCOMPARE(model->headerData(0, Qt::Vertical, ROLE_CHECKED_JOBS).toList().size(), 4);
    QCOMPARE(model->headerData(0, Qt::Vertical, ROLE_CHECKED_JOBS).toList().first().toMap().value("auto_download"),
             QVariant(0));
}

void TestJobModel::filters_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariantMap>("conditions");
    QTest::addRow("status filter sets job_status")
        << 0 << int(ROLE_STATUS_FILTER) << QVariant(4) << true << QVariantMap{{"job_status", "4"}};
    QTest::addRow("status filter -1 removes it")
        << 0 << int(ROLE_STATUS_FILTER) << QVariant(-1) << true << QVariantMap{};
    QTest::addRow("column filter on a filterable column")
        << 4 << int(ROLE_FILTER_CONDITIONS) << QVariant("7") << true << QVariantMap{{"job_status", "7"}};
    QTest::addRow("column without filter items is refused")
        << 8 << int(ROLE_FILTER_CONDITIONS) << QVariant("x") << false << QVariantMap{};
}

void TestJobModel::filters()
{
    QFETCH(int, section);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QVariantMap, conditions);
    kiln_model* model = jobModel();
    model->setRowList({job("J0", 0)});
    model->setHeaderData(0, Qt::Vertical, 2, ROLE_CHECK_STATE);
    QSignalSpy spy(model, &kiln_model::sigCurrentFilterChanged);
    QCOMPARE(model->setHeaderData(section, Qt::Horizontal, value, role), accepted);
    QCOMPARE(spy.count(), accepted ? 1 : 0);
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_FILTER_CONDITIONS).toMap(), conditions);
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CHECKED_COUNT).toInt(), accepted ? 0 : 1);
}

void TestJobModel::sortCycle()
{
    kiln_model* model = jobModel();
    using Sort = QPair<QString, QString>;
    QSignalSpy spy(model, &kiln_model::sigCurrentSortChanged);
    QVERIFY(model->setHeaderData(5, Qt::Horizontal, "desc", ROLE_CURRENT_SORT));
    QVERIFY(model->setHeaderData(6, Qt::Horizontal, "asc", ROLE_CURRENT_SORT));
    QCOMPARE(model->headerData(5, Qt::Horizontal, ROLE_SORT_ORDER).toString(), QString());
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CURRENT_SORT).value<Sort>(), Sort("job_end_time", "asc"));
    QVERIFY(model->setHeaderData(6, Qt::Horizontal, "", ROLE_CURRENT_SORT));
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CURRENT_SORT).value<Sort>(), Sort());
    QVERIFY(!model->setHeaderData(8, Qt::Horizontal, "asc", ROLE_CURRENT_SORT));
    QCOMPARE(spy.count(), 3);
    QVERIFY(model->headerData(5, Qt::Horizontal, ROLE_SORTABLE).toBool());
    QVERIFY(!model->headerData(8, Qt::Horizontal, ROLE_SORTABLE).toBool());
}

void TestJobModel::widths()
{
    kiln_model* model = jobModel();
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_BASE_WIDTH).toInt(), 150);
    QVERIFY(model->setHeaderData(0, Qt::Horizontal, 0, ROLE_BASE_WIDTH));
    QVERIFY(!model->headerData(0, Qt::Horizontal, ROLE_BASE_WIDTH).isValid());
    QVERIFY(model->setHeaderData(0, Qt::Horizontal, 150, ROLE_BASE_WIDTH));
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_BASE_WIDTH).toInt(), 150);
    QVERIFY(model->setHeaderData(0, Qt::Horizontal, -3, ROLE_REFERENCE_WIDTH));
    QVERIFY(!model->headerData(0, Qt::Horizontal, ROLE_REFERENCE_WIDTH).isValid());
    // Job-information columns keep a width of 1, so width sums are never 0.
    QCOMPARE(infoModel()->headerData(0, Qt::Horizontal, ROLE_BASE_WIDTH).toInt(), 1);
}

void TestJobModel::keepStateRestoresChecksAndChildren_data()
{
    QTest::addColumn<QVariantList>("before");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QVariantList>("after");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QList<int>>("checkedRows");

    // B comes back under a new id with the same number; C has left the list, so its child goes too.
    QTest::newRow("new id, same number; a parent gone")
        << QVariantList{job("A", 1), child("A1", "A", 11), child("A2", "A", 12),
                        job("B", 2), job("C", 3),          child("C1", "C", 31)}
        << QList<int>{3, 4} << QVariantList{job("A", 1), job("B2", 2), job("D", 4)}
        << QStringList{"A", "A1", "A2", "B2", "D"} << QList<int>{3};
    QTest::newRow("neighbouring checks and one apart")
        << QVariantList{job("A", 1), job("B", 2), job("C", 3), job("D", 4), job("E", 5)} << QList<int>{0, 1, 2, 4}
        << QVariantList{job("E", 5), job("A", 1), job("B", 2), job("C", 3), job("D", 4)}
        << QStringList{"E", "A", "B", "C", "D"} << QList<int>{0, 1, 2, 3};
    QTest::newRow("a child the new list holds is not doubled")
        << QVariantList{job("A", 1), child("A1", "A", 11), child("A2", "A", 12), job("B", 2)} << QList<int>{}
        << QVariantList{job("A", 1), child("A1", "A", 11), job("B", 2)} << QStringList{"A", "A2", "A1", "B"}
        << QList<int>{};
    QTest::newRow("one number twice: the first row only")
        << QVariantList{job("A", 1), job("B", 2)} << QList<int>{1}
        << QVariantList{job("A", 1), job("B", 2), job("B2", 2)} << QStringList{"A", "B", "B2"} << QList<int>{1};
}

void TestJobModel::keepStateRestoresChecksAndChildren()
{
    QFETCH(QVariantList, before);
    QFETCH(QList<int>, selected);
    QFETCH(QVariantList, after);
    QFETCH(QStringList, ids);
    QFETCH(QList<int>, checkedRows);
    kiln_model* model = jobModel();
    model->setRowList(before);
    selectRows(model, selected);

    m_page->slotAutoRefresh();
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    model->setRowList(after);
    QVERIFY(!m_page->keepState());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(::ids(*model), ids);
    QSet<QString> checkedIds;
    for (int row : checkedRows)
        checkedIds << ids.at(row);
    QCOMPARE(checked(*model), checkedIds);
    QList<int> selectedRows;
    for (const QModelIndex& index : model->selectionModel()->selectedRows())
        selectedRows << index.row();
    std::sort(selectedRows.begin(), selectedRows.end());
    QCOMPARE(selectedRows, checkedRows);
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CHECKED_COUNT).toInt(), checkedRows.size());
    const int allState = checkedRows.isEmpty() ? 0 : checkedRows.size() == ids.size() ? 2 : 1;
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_CHECK_STATE).toInt(), allState);
}

void TestJobModel::keepStateIsNotEatenByTaskList()
{
    jobModel()->setRowList({job("A", 1), job("B", 2)});
    selectRows(jobModel(), {1});
    m_page->slotAutoRefresh();
    taskModel()->setRowList({QVariantMap{{"task_id", "t1"}}});
    QVERIFY(m_page->keepState());
    jobModel()->setRowList({job("A", 1), job("B", 2)});
    QCOMPARE(checked(*jobModel()), (QSet<QString>{"B"}));
}

void TestJobModel::resetPathDropsChecksAndChildren()
{
    kiln_model* model = jobModel();
    model->setRowList({job("A", 1), child("A1", "A", 11)});
    selectRows(model, {0});
    model->setRowList({job("A", 1)});
    QCOMPARE(ids(*model), QStringList{"A"});
    QVERIFY(checked(*model).isEmpty());
    QVERIFY(model->selectionModel()->selectedRows().isEmpty());
}

void TestJobModel::insertChildRowsShiftsFollowingRows()
{
    kiln_model* model = jobModel();
    model->setRowList({job("J0", 0), job("J1", 1), job("J2", 2), job("J3", 3), job("J4", 4), job("J5", 5)});
    const QVariantList rows =
        model->insertChildRows({child("C0", "J4", 40), child("C1", "J4", 41)}, model->index(4, 0));
    QCOMPARE(model->rowCount(), 6);
    model->setRowList(rows);
    QCOMPARE(ids(*model), (QStringList{"J0", "J1", "J2", "J3", "J4", "C0", "C1", "J5"}));
}

void TestJobModel::removedCostColumnHasNoUnitCheck()
{
    kiln_model* model = jobModel();
    model->setHeaderList(kiln_job_columns::pick(kiln_job_columns::jobColumns(), {"Scene", "Layers"}));
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt(), -1);
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_PROGRESS_COLUMN).toInt(), -1);
    model->setHeaderList(kiln_job_columns::pick(kiln_job_columns::jobColumns(), {"Scene", "Cost"}));
    model->setRowList({QVariantMap{{"job_cost", "3"}, {"job_cost_unit", "Coins"}, {"job_name", "x"}}});
    QCOMPARE(model->data(model->index(0, 1), Qt::DisplayRole), QVariant());
    model->setHeaderList(kiln_job_columns::pick(kiln_job_columns::jobColumns(), {"Scene"}));
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_TEXT).toString(), QString("Scene"));
}

void TestJobModel::hasCheckedFinished()
{
    kiln_model* model = jobModel();
    QVariantMap done = job("A", 1);
    done.insert("job_task_finished", 2);
    QVariantMap none = job("B", 2);
    none.insert("job_task_finished", 0);
    model->setRowList({done, none});
    QVERIFY(!model->hasCheckedFinished());
    selectRows(model, {1});
    QVERIFY(!model->hasCheckedFinished());
    selectRows(model, {0, 1});
    QVERIFY(model->hasCheckedFinished());
    QCOMPARE(model->headerData(0, Qt::Vertical, ROLE_CHECKED_STATUSES).value<QSet<int>>(), QSet<int>{1});
}

void TestJobModel::outOfRangeIsInvalid()
{
    kiln_model* model = jobModel();
    model->setRowList({job("A", 1)});
    QVERIFY(!model->data(model->index(0, 0), Qt::UserRole + 31).isValid());
    QVERIFY(!model->data(QModelIndex(), Qt::DisplayRole).isValid());
    QVERIFY(!model->headerData(-1, Qt::Horizontal, ROLE_TEXT).isValid());
    QVERIFY(!model->headerData(12, Qt::Horizontal, ROLE_TEXT).isValid());
    QVERIFY(!model->headerData(1, Qt::Vertical, ROLE_ROW_RECORD).isValid());
    QVERIFY(!model->setData(model->index(0, 0), 1, Qt::EditRole));
}

void TestJobModel::replacedRowsAreFreedOnSeveralPoolThreads()
{
    // A long list's first and last rows lie in different slices of the freeing; two pool threads are enough.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(qMax(2, threads));
    const auto restore = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });
    const int count = 2000;
    const auto meeting = std::make_shared<FreeingMeeting>();
    QVariantList rows;
    for (int i = 0; i < count; ++i) {
        QVariantMap row = job(QString("J%1").arg(i), i);
        if (i == 0 || i == count - 1)
            FreeingMeeting::mark(meeting, i == 0 ? 0 : 1, row);
        rows << row;
    }
    kiln_model* model = jobModel();
    model->setRowList(std::move(rows));
    model->setRowList({job("A", 1)});
    QVERIFY(pool->waitForDone(30000));
    QVERIFY(meeting->met(0));
    QVERIFY(meeting->met(1));
    // Away from the page's thread, which has the new rows to show.
    QVERIFY(meeting->thread(0) != QThread::currentThreadId());
    QVERIFY(meeting->thread(1) != QThread::currentThreadId());
    QCOMPARE(ids(*model), QStringList{"A"});
}

KILN_TEST_MAIN(TestJobModel)
#include "TestJobModel.moc"
