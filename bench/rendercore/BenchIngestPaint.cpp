// Two figures of the render-job tables (the painted cells have bench_rendercore_delegate_paint):
//  - ingest: a 10,000-row job list from reply bytes to model rows on the keep-state path (1,000 checked rows and
//    500 child rows to carry over), timed until the rows it replaced are freed on the thread pool, against
//    QJsonDocument::fromJson alone on the same bytes, in interleaved pairs (argument: their number, 9 by default);
//    the page waits until the return, also printed, and the processor time over all threads shows what the slices
//    and the freeing on the pool cost;
//  - paint: data() of every cell of a visible page of 200 rows x 12 columns through the roles the delegate and the
//    view ask for, against a QStandardItemModel holding the same texts.

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QThreadPool>
#include <cstdio>

#include "PairedRuns.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_json_rows.h"
#include "kiln_model.h"
#include "kiln_ui.h"

namespace {

QJsonObject jobObject(int i, const QString& parent = QString())
{
    return QJsonObject{{"job_id", QString("J%1").arg(i)},
                       {"job_increasement", QString::number(100000 + i)},
                       {"job_name", QString("scene_%1.max").arg(i)},
                       {"job_type", "3ds Max 2020"},
                       {"job_status", i % 10},
                       {"job_task_assigned", i % 7},
                       {"job_task_failed", i % 3},
                       {"job_task_left", i % 11},
                       {"job_task_finished", i % 13},
                       {"job_cost", "12.5"},
                       {"job_cost_unit", "Credit"},
                       {"tag_id", "T1"},
                       {"tag_name", "Interior"},
                       {"rel_job_id", parent},
                       {"job_submit_time", "2026-12-20 10:00:00"},
                       {"job_end_time", "2026-12-20 12:00:00"},
                       {"layers", "beauty"},
                       {"company_user", "demo"},
                       {"camera_name", "Camera001"},
                       {"job_priority", 50}};
}

QByteArray reply(int rows)
{
    QJsonArray jobs;
    for (int i = 0; i < rows; ++i)
        jobs.append(jobObject(i));
    return QJsonDocument(
               QJsonObject{{"ret", 0}, {"data", QJsonObject{{"jobs", jobs}, {"total", QString::number(rows)}}}})
        .toJson(QJsonDocument::Compact);
}

template <typename F> double bestOf(int rounds, F f)
{
    double best = 1e12;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        f();
        best = qMin(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

/// The page before the automatic refresh: 10,000 jobs, 500 child rows shown, 1,000 jobs checked; the rows made
/// from replies, as the page holds them.
void prepare(kiln_model* model)
{
    QJsonArray jobs;
    QJsonArray children;
    for (int i = 0; i < 10000; ++i) {
        jobs.append(jobObject(i));
        if (i < 500)
            children.append(jobObject(20000 + i, QString("J%1").arg(i)));
    }
    const QVariantList parents = kiln_json_rows::rowsOf(jobs);
    const QVariantList childRows = kiln_json_rows::rowsOf(children);
    QVariantList rows;
    for (int i = 0; i < parents.size(); ++i) {
        rows << parents.at(i);
        if (i < childRows.size())
            rows << childRows.at(i);
    }
    model->setRowList(rows);
    QItemSelection selection;
    for (int row = 0; row < 2000; row += 2)
        selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
    model->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kiln_general_types::GeneralSet set;
    kiln_ui page(set);
    page.setJobStatusStyle(R"j({"color-0":"#ff0000","color-4":"#00ff00","color-default":"rgb(1,2,3)"})j");
    page.setProgressBarStyle(R"j({"color-0":"#ff0000","color-1":"#ffff00","color-2":"#00ff00","radius":3})j");
    kiln_data data(&page);
    kiln_model* model = data.getModels().value(K_JOB);

    const QByteArray bytes = reply(10000);
    int sink = 0;
    const int rounds = qMax(1, app.arguments().value(1, QStringLiteral("9")).toInt());
    benchpairs::PairedRatios ratios;
    QList<double> ingestMs;
    QList<double> returnedMs;
    QList<double> processorMs;
    QList<double> parseMs;
    for (int round = 0; round < rounds; ++round) {
        prepare(model);
        page.slotAutoRefresh();
        // Refreshes come minutes apart: the rows the last one let go are freed by then.
        QThreadPool::globalInstance()->waitForDone();
        // The ingest's cost includes freeing the rows it replaced, which it hands to the pool.
        const benchpairs::Cost ingest = benchpairs::measure([&] {
            QElapsedTimer timer;
            timer.start();
            const QJsonDocument doc = QJsonDocument::fromJson(bytes);
            data.slotJobList(kiln_httpparam(), doc, QModelIndex());
            returnedMs << timer.nsecsElapsed() / 1e6;
            QThreadPool::globalInstance()->waitForDone();
        });
        const benchpairs::Cost parse =
            benchpairs::measure([&] { sink += QJsonDocument::fromJson(bytes).object().size(); });
        ratios.add(ingest, parse);
        ingestMs << ingest.wall * 1000;
        processorMs << ingest.processor * 1000;
        parseMs << parse.wall * 1000;
        sink += model->rowCount() + model->headerData(0, Qt::Horizontal, ROLE_CHECKED_COUNT).toInt();
    }
    std::printf("ingest of 10000 job rows, keep-state path (1000 checked, 500 children), until the replaced rows are "
                "freed: median %.2f ms (the page waits %.2f ms; processor time over all threads %.2f ms, %d threads in "
                "the pool);"
                " QJsonDocument::fromJson alone: median %.2f ms; %d interleaved pairs, %s (goal: wall time <= 2); %s\n",
                benchpairs::median(ingestMs), benchpairs::median(returnedMs), benchpairs::median(processorMs),
                QThreadPool::globalInstance()->maxThreadCount(), benchpairs::median(parseMs), rounds,
                qPrintable(ratios.text()), qPrintable(benchpairs::loadText()));

    // Paint: one visible page of 200 rows.
    QVariantList pageRows;
    for (int i = 0; i < 200; ++i)
        pageRows << jobObject(i).toVariantMap();
    model->setRowList(pageRows);
    const int columns = model->columnCount();
    QStandardItemModel plain(200, columns);
    for (int r = 0; r < 200; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto* item = new QStandardItem(model->data(model->index(r, c), Qt::ToolTipRole).toString());
            item->setForeground(QColor(10, 20, 30));
            plain.setItem(r, c, item);
        }
    }
    const QList<int> cellRoles{Qt::DisplayRole,    Qt::TextAlignmentRole, Qt::ForegroundRole,
                               Qt::CheckStateRole, Qt::ToolTipRole,       ROLE_TEXT,
                               ROLE_ICON,          ROLE_STATUS_COLOR};
    const QList<int> rowRoles{ROLE_PROGRESS_PERCENT,      ROLE_PROGRESS_CHUNK_COLOR, ROLE_PROGRESS_GROOVE_COLOR,
                              ROLE_PROGRESS_BORDER_COLOR, ROLE_PROGRESS_RADIUS,      ROLE_PROGRESS_TEXT};
    const double ours = bestOf(20, [&] {
        for (int r = 0; r < 200; ++r) {
            for (int c = 0; c < columns; ++c) {
                const QModelIndex index = model->index(r, c);
                for (int role : cellRoles)
                    sink += model->data(index, role).isValid();
            }
            for (int role : rowRoles)
                sink += model->headerData(r, Qt::Vertical, role).isValid();
        }
    });
    const double standard = bestOf(20, [&] {
        for (int r = 0; r < 200; ++r) {
            for (int c = 0; c < columns; ++c) {
                const QModelIndex index = plain.index(r, c);
                for (int role : cellRoles)
                    sink += plain.data(index, role).isValid();
            }
            for (int role : rowRoles)
                sink += plain.headerData(r, Qt::Vertical, role).isValid();
        }
    });
    std::printf("paint of a 200 x %d page, every role the view and delegate ask for: %.2f ms;"
                " QStandardItemModel with the same texts: %.2f ms; ratio %.2f (goal <= 2, page well within 16 ms)\n",
                columns, ours, standard, ours / standard);
    return sink == -1;
}
