#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QTimer;

namespace localfarm {

class HttpServer;
struct FarmState;
class RenderJobRoutes;

/**
 * The stand-in's render nodes. A submitted job (POST "job/submit") is accepted only when the scene file it names
 * lies in the user's storage; it gets one task per frame, and a clock advances them: each tick starts the next
 * waiting task (the next setTasksAtOnce() tasks) of every job and finishes the tasks rendered on the previous tick,
 * leaving one small PNG per frame in its task's folder ("<task id>/") of the job's output folder in the storage.
 * A frame is written outside every user's storage and moved into place whole, so an output list never names a
 * frame still being written.
 * Every state change is pushed as a job event, as the service does.
 *
 * A packed scene is unpacked first (POST "file/async_extract"): the package must lie in the user's storage and is
 * extracted there with 7-Zip; the server-side job ends done or failed by what really happened.
 *
 * Service paths name the user's storage root as "/studio_<user>" (the path the log-in gives) or start at the root
 * itself; either way they are read below the folder storageFolder() gives, and a path that would leave it is
 * refused. While no storage runs (FarmState::storageFolder()), both requests keep the scripted answers of the routes
 * registered before.
 */
class FarmRenderer : public QObject
{
    Q_OBJECT
public:
    FarmRenderer(HttpServer& server, FarmState& state, RenderJobRoutes& jobs, QObject* parent = nullptr);
    ~FarmRenderer() override;

    void setTickInterval(int milliseconds);
    void setFramesPerJob(int frames);
    /// How many waiting tasks of each job a tick starts (1, the default): a big job renders on many nodes.
    void setTasksAtOnce(int tasks);
    /// Each frame also leaves a "<scene>.<frame>.exr" of @p bytes (0, the default: none), so downloads take time.
    void setExtraOutputBytes(qint64 bytes);
    /// Starts the clock; call it on the thread whose event loop serves it.
    void start();
    void stop();

    /// The local folder of a service path of @p user; empty when it leaves the user's storage or has no storage.
    QString localPath(const QString& user, const QString& servicePath) const;
    /// The output folder of a job, as the service names it ("output_dir"), for @p user and @p jobId.
    static QString outputDirOf(const QString& user, const QString& jobId, const QString& jobName);
    /// One advance of every job: public so that a test can drive the clock itself.
    void tick();
    /// The jobs accepted so far per scene file name ("harbour.max"), so a test can tell a job submitted twice.
    QHash<QString, int> acceptedJobsPerScene() const;

private:
    bool hasStorage() const;
    void addSubmitRoute();
    void addExtractRoute();
    void writeFrame(const QString& user, const QString& outputDir, const QString& sceneName, int frame) const;

    HttpServer& m_server;
    FarmState& m_state;
    RenderJobRoutes& m_jobs;
    QTimer* m_clock;
    QHash<QString, int> m_acceptedPerScene; ///< under the state's mutex
    int m_framesPerJob = 3;
    int m_tasksAtOnce = 1;
    qint64 m_extraOutputBytes = 0;
};

} // namespace localfarm
