#pragma once

#include <QJsonArray>
#include <QString>

namespace localfarm {

class HttpServer;
struct FarmState;

/**
 * The render jobs of the stand-in: the job and task lists with paging, conditions and sort, the job and task
 * operations that change their states, job information, task logs, screenshots and split-render blocks (small
 * PNGs under "/render/"), and the job events pushed when states change.
 *
 * Jobs and tasks live in FarmState::jobs and FarmState::tasks as the service's records. A job's four task counts
 * are worked out from its tasks when it is listed.
 */
class RenderJobRoutes
{
public:
    RenderJobRoutes(HttpServer& server, FarmState& state);

    /// Marks a task completed, as a render node would, and pushes its "task_finished" event; the job becomes
    /// completed with its last task ("job_finished"). False when there is no such task.
    bool finishTask(const QString& taskId);
    /// Marks a waiting task rendering, as a render node taking it would; a waiting job becomes rendering with it
    /// and its "job_status" event is pushed. False when there is no such waiting task.
    bool startTask(const QString& taskId);

    /// A few jobs of the demo account in each job state, with their tasks.
    static QJsonArray demoJobs();
    static QJsonArray demoTasks();

private:
    void addListRoutes();
    void addJobOperationRoutes();
    void addTaskOperationRoutes();
    void addInformationRoutes();

    HttpServer& m_server;
    FarmState& m_state;
};

} // namespace localfarm
