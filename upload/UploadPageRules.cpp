#include "UploadPageRules.h"

#include <cmath>

#include <QCoreApplication>

namespace upload_page {

namespace {

const int kFileBatch = 20;

QString pageText(const char* text)
{
    return QCoreApplication::translate("KNUploadWidget", text);
}

} // namespace

QList<JobAction> menuActions()
{
    return {Start, Stop, ReUpload, Delete, Priority, ReSubmit, Details};
}

JobActions disabledActions(int status)
{
    using namespace kiln_upload_types;
    switch (status) {
    case Waiting:
        return Start | ReUpload | ReSubmit;
    case Running:
    case WaitForRetry:
        return Start | ReUpload | Priority | ReSubmit;
    case Paused:
        return Stop | Priority | ReSubmit;
    case Failed:
        return Start | Stop | Priority | ReSubmit;
    case Finished:
        return Start | Stop | ReUpload | Priority | ReSubmit;
    case FinishedNotSubmitted:
        return Start | Stop | ReUpload | Priority;
    case WaitForCheck:
        return Start | ReUpload | ReSubmit | Details;
    case CheckingFiles:
        return Start | ReUpload | Priority | Details | ReSubmit;
    default:
        return {};
    }
}

JobActions enabledActions(const QList<int>& checkedStatuses)
{
    JobActions disabled;
    for (int status : checkedStatuses)
        disabled |= disabledActions(status);
    if (checkedStatuses.size() > 1)
        disabled |= Details;
    JobActions all;
    for (JobAction action : menuActions())
        all |= action;
    return all & ~disabled;
}

QList<int> statusesTakenBy(JobAction action)
{
    using namespace kiln_upload_types;
    switch (action) {
    case Start:
        return {Paused};
    case Stop:
        return {Waiting, WaitForRetry, Running, WaitForCheck, CheckingFiles};
    case ReUpload:
        return {Paused, Failed};
    case Priority:
        return {WaitForCheck, Waiting};
    default:
        return {};
    }
}

QList<kiln_upload_types::Job> jobsFor(JobAction action, const QList<kiln_upload_types::Job>& checked)
{
    const QList<int> statuses = statusesTakenBy(action);
    if (statuses.isEmpty())
        return checked;
    QList<kiln_upload_types::Job> taken;
    for (int status : statuses) {
        for (const kiln_upload_types::Job& job : checked) {
            if (job.JobStatus == status)
                taken << job;
        }
    }
    return taken;
}

bool detailsPending(int status)
{
    return status == kiln_upload_types::WaitForCheck || status == kiln_upload_types::CheckingFiles;
}

bool rowPriorityAllowed(int status)
{
    return status == kiln_upload_types::Waiting || status == kiln_upload_types::WaitForCheck;
}

int headerCheckState(bool allChecked, int checkedCount, int rowCount)
{
    if (allChecked || checkedCount == rowCount)
        return Qt::Checked;
    return checkedCount > 0 ? Qt::PartiallyChecked : Qt::Unchecked;
}

QString speedText(double mbps)
{
    return QStringLiteral("%1 Mbps").arg(mbps, 0, 'f', 2);
}

QString tipsText(int status, double speed)
{
    switch (status) {
    case kiln_upload_types::Running:
        return speed != 0 ? speedText(speed) : pageText(QT_TRANSLATE_NOOP("KNUploadWidget", "Connecting..."));
    case kiln_upload_types::Failed:
        return pageText(QT_TRANSLATE_NOOP("KNUploadWidget", "Upload fail"));
    case kiln_upload_types::Finished:
        return pageText(QT_TRANSLATE_NOOP("KNUploadWidget", "Submitting..."));
    case kiln_upload_types::FinishedNotSubmitted:
        return pageText(QT_TRANSLATE_NOOP("KNUploadWidget", "Submit fail"));
    default:
        return QStringLiteral("-");
    }
}

ProgressFigure progressFigure(int finish, int total, int barWidth)
{
    ProgressFigure figure;
    if (total <= 0) {
        // No file count yet: an empty bar rather than a division by zero.
        figure.levelKey = QStringLiteral("level_0");
        figure.label = QStringLiteral("0/0");
        return figure;
    }
    const double ratio = static_cast<double>(finish) / total;
    figure.percent = QString::number(ratio * 100, 'g', 6).toDouble();
    if (figure.percent > 99.99)
        figure.levelKey = QStringLiteral("level_2");
    else if (figure.percent > 50)
        figure.levelKey = QStringLiteral("level_1");
    else
        figure.levelKey = QStringLiteral("level_0");
    // A count past the total (a late event) still draws inside the bar.
    figure.fillWidth = static_cast<int>(qBound<qint64>(0, qint64(barWidth) * finish / total, barWidth));
    figure.label = QStringLiteral("%1/%2").arg(finish).arg(total);
    return figure;
}

int shownFileProgress(int progress)
{
    return qBound(0, progress, 99);
}

int fileColorLevel(int shownProgress)
{
    return shownProgress / 50;
}

FileBatch nextFileBatch(int rowCount, int listSize, bool more)
{
    FileBatch batch;
    batch.first = qMax(0, rowCount - 1);
    const int wanted = more ? kFileBatch : kFileBatch + 1 - rowCount;
    if (wanted < 1 || batch.first >= listSize)
        return batch;
    batch.count = qMin(wanted, listSize - batch.first);
    return batch;
}

} // namespace upload_page
