#pragma once

#include "kiln_upload_export.h"

#include <QFlags>
#include <QList>
#include <QString>

#include "kiln_upload_types.h"

/**
 * The upload page's decisions, apart from its widgets: which context-menu actions a set of checked jobs allows,
 * which checked jobs each action takes, the header box's state, the tips text of a row and the figures of the
 * small progress bars.
 */
namespace upload_page {

/// The job actions of the context menu, in menu order (the toolbar has the first five but re-upload is restart).
enum JobAction : unsigned {
    Start = 0x01,
    Stop = 0x02,
    ReUpload = 0x04,
    Delete = 0x08,
    Priority = 0x10,
    ReSubmit = 0x20,
    Details = 0x40,
};
Q_DECLARE_FLAGS(JobActions, JobAction)

/// Every action, in menu order.
KILN_UPLOAD_EXPORT QList<JobAction> menuActions();
/// The actions a job in @p status rules out.
KILN_UPLOAD_EXPORT JobActions disabledActions(int status);
/// The actions left for the checked jobs' statuses: the union of their exclusions is off, and details needs
/// exactly one job.
KILN_UPLOAD_EXPORT JobActions enabledActions(const QList<int>& checkedStatuses);

/**
 * The statuses whose checked jobs an action takes, in the order it collects them: start 3; stop 0, 2, 1, 9, 10;
 * re-upload 3, 5; priority 9, 0. Empty for delete, re-submit and details (they take every checked job).
 */
KILN_UPLOAD_EXPORT QList<int> statusesTakenBy(JobAction action);
/// The checked jobs an action works on, grouped by status in the action's order.
KILN_UPLOAD_EXPORT QList<kiln_upload_types::Job> jobsFor(JobAction action,
                                                         const QList<kiln_upload_types::Job>& checked);

/// Jobs still waiting for or in their file check have no file list to show yet.
KILN_UPLOAD_EXPORT bool detailsPending(int status);
/// The row's priority button acts only on jobs still queued (0 or 9).
KILN_UPLOAD_EXPORT bool rowPriorityAllowed(int status);

/// The header box: 2 when all are checked (an empty table counts as all), 1 when some are, else 0.
KILN_UPLOAD_EXPORT int headerCheckState(bool allChecked, int checkedCount, int rowCount);

/// The tips column: speed while running, "Connecting..." without one, the submit and failure notes, else "-".
KILN_UPLOAD_EXPORT QString tipsText(int status, double speed);
/// "%1 Mbps" with two decimals.
KILN_UPLOAD_EXPORT QString speedText(double mbps);

/// What the progress bar of a job row draws.
struct ProgressFigure
{
    double percent = 0; ///< finish / total x 100, to 6 significant digits
    QString levelKey;   ///< "level_0", "level_1" or "level_2" of the progress style
    int fillWidth = 0;  ///< filled part of a bar of the given width
    QString label;      ///< "finish/total"
};

/// The figure of @p finish of @p total files on a bar @p barWidth wide; a total of 0 (not known yet) is empty.
KILN_UPLOAD_EXPORT ProgressFigure progressFigure(int finish, int total, int barWidth);

/// A file's progress as its bar shows it: 0..99 (100 waits for the finish event).
KILN_UPLOAD_EXPORT int shownFileProgress(int progress);
/// The bar's "color_level": 0 below 50, else 1.
KILN_UPLOAD_EXPORT int fileColorLevel(int shownProgress);

/// One batch of file rows: the list index to start at and how many rows to add.
struct FileBatch
{
    int first = 0;
    int count = 0;
};

/**
 * The next batch of a file table that holds @p rowCount rows (its job row included) of a list of @p listSize
 * files: with @p more up to 20 further files, without it only enough to fill the table to 20 file rows.
 */
KILN_UPLOAD_EXPORT FileBatch nextFileBatch(int rowCount, int listSize, bool more);

} // namespace upload_page

Q_DECLARE_OPERATORS_FOR_FLAGS(upload_page::JobActions)
