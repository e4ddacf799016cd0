#pragma once

#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QString>

namespace localfarm {

class HttpServer;
struct FarmState;

/**
 * The output of render jobs as the service lists it, from the files really present in the user's storage folder
 * (the TARN storage root of the user), so that downloads move real bytes:
 *
 * - a job's output lies in the folder its record's "output_dir" names below the user's root, else (a job the
 *   tests fill by hand) in "<user folder>/output/<job id>/" (jobOutputPath()); a render task's in the sub-folder
 *   "<task id>/" of its job's output;
 * - 1005 ("job/output_files2", job_id) lists a job's files; 2005 ("task/output_files", task_id or task_id[i]) and
 *   2008 ("task/multi_task_output_files", tasks[i]) list the files of tasks. Each entry is {"file": the path below
 *   the user's root, "mtime": seconds}; "output" is the job's output folder below the user's root (of the first
 *   task's job for a task list), "total" the number of files; "callback_data" comes back as sent. A job without
 *   an output folder is listed empty with status 0 (not ready yet);
 * - 5004 ("file/async_archive_job_output", job_id) packs the job's output with 7-Zip into
 *   "<user folder>/archive/<job id>.zip" before the archive job starts; its status list reports the archive under
 *   a path whose part after "studio_1" is the archive's place below the user's root. A job without output in the
 *   storage gets the file-job routes' plain archive job.
 *
 * Tests may add entries to a job's list as they stand (hostile names, say) with addListedEntries().
 */
class OutputFileRoutes
{
public:
    /// The local storage folder of a user; empty when there is no storage.

    OutputFileRoutes(HttpServer& server, FarmState& state);

    /// The folder below the user's root that holds everything of a job.
    static QString jobOutputPath(const QString& jobId);
    /// The output folder of @p jobId below @p user's root, with a trailing "/".
    QString outputFolderOf(const QString& user, const QString& jobId) const;
    /// Appends @p entries ({"file", "mtime"} objects as the service writes them) to every list of @p jobId.
    void addListedEntries(const QString& jobId, const QJsonArray& entries);

private:
    enum class Packing { NoOutput, Packed, Failed };

    QJsonArray listFolder(const QString& user, const QString& relativeFolder) const;
    QString jobOfTask(const QString& taskId) const;
    QJsonArray extraEntries(const QString& jobId) const;
    Packing packJob(const QString& user, const QString& jobId) const;

    FarmState& m_state;
    mutable QMutex m_mutex;
    QHash<QString, QJsonArray> m_extra;
};

} // namespace localfarm
