#pragma once

#include "HttpServer.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace localfarm {

struct FarmState;
class AuthRoutes;
class JobRoutes;
class FileJobRoutes;
class FileCheckRoutes;
class UpdateRoutes;
class PluginFileRoutes;
class ProjectRoutes;
class AdRoutes;
class FrameRoutes;
class DuplicateJobRoutes;
class PushServer;
class TarnStorage;
class FtpStorage;
class RenderJobRoutes;
class SpeedTestRoutes;
class FarmRenderer;
class OutputFileRoutes;

/**
 * The local stand-in of the render-farm service: its HTTP API on 127.0.0.1 with a small state (users, tokens,
 * projects, jobs, tasks, server-side file jobs, files to download). Every request after log-in must carry a token
 * the log-in gave out and the matching user name, or it is refused with the service's error document.
 *
 * Other parts of the stand-in (the update endpoints, the push server) register on http().
 */
class LocalFarm
{
public:
    /// The demo account the program prints.
    static QString demoUser() { return QStringLiteral("demo"); }
    static QString demoPassword() { return QStringLiteral("demo123"); }
    /// The Aspera account the service hands every user (wrapped, in its transfer-credentials reply), and the port
    /// its regions name for Aspera.
    static QString asperaUser() { return QStringLiteral("local"); }
    static QString asperaPassword() { return QStringLiteral("local-secret"); }
    static QString asperaPort() { return QStringLiteral("33001"); }

    LocalFarm();
    ~LocalFarm();
    LocalFarm(const LocalFarm&) = delete;
    LocalFarm& operator=(const LocalFarm&) = delete;

    /**
     * Binds 127.0.0.1 at @p port (0: any free port) and starts the push endpoint at @p pushPort (0: any free
     * port); the region list names the push endpoint's address. False when either cannot be bound. Call it on a
     * thread with a Qt event loop: the push endpoint lives there.
     */
    bool start(quint16 port = 0, quint16 pushPort = 0);
    void stop();
    QString baseUrl() const;
    HttpServer& http();
    /// The client and loader update endpoints and the packages they offer.
    UpdateRoutes& updates();
    /// The plug-in file list (4012) and the plug-in files it offers.
    PluginFileRoutes& pluginFiles();
    /// Projects (tags) and node pools.
    ProjectRoutes& projects();
    /// The "api.php" endpoint: the login window's advertisement and its images.
    AdRoutes& ads();
    /// The websocket push endpoint; it accepts every client whose token the log-in gave out.
    PushServer& push();
    /**
     * Starts the TARN storage server on 127.0.0.1 at @p port (0: any free port), keeping its files in @p folder
     * (empty: a temporary folder); it is not started by start().
     */
    bool startTarnStorage(quint16 port = 0, const QString& folder = QString());
    /// The TARN storage server; valid after startTarnStorage().
    TarnStorage& tarnStorage();
    /**
     * Starts the FTP storage on 127.0.0.1 at @p port (0: any free port), serving the TARN storage's folders with
     * an account for every user known now; it is not started by start().
     */
    bool startFtpStorage(quint16 port = 0);
    /// The FTP storage; valid after startFtpStorage().
    FtpStorage& ftpStorage();
    /**
     * Points the `ascp` stand-in of every client that this process starts from now on at the TARN storage's
     * folders, with the Aspera account's password (KILN_ASCP_ROOT, KILN_ASCP_PASSWORD): the regions' Aspera line
     * is served by it. Call it after startTarnStorage().
     */
    void serveAsperaStorage() const;
    /// Render jobs and tasks, their operations, previews and job events.
    RenderJobRoutes& renderJobs();
    /// The speed test's clean-up request and test file.
    SpeedTestRoutes& speedTest();
    /// Makes @p user's storage the speed test's account: its test file and its clean-up request. False when the
    /// test file cannot be written. Call it after startTarnStorage().
    bool serveSpeedTestAccount(const QString& user);
    /// The render nodes: submitted jobs render on a clock once the TARN storage runs, frames land in its output.
    FarmRenderer& renderer();
    /// The output-file lists and job archives, from the files in the users' storage folders.
    OutputFileRoutes& outputFiles();

    /**
     * Strict mode (see FarmState::strict); set before the servers start. Its default comes from the environment:
     * KILN_LOCALFARM_STRICT=1 turns it on, so a test suite can run against both modes unchanged.
     */
    void setStrict(bool strict);
    bool strict() const;
    static bool strictFromEnvironment();

    void addUser(const QString& name, const QString& password);
    /// Every credential the service has taken or handed out so far: passwords, log-in tokens, portal keys.
    QStringList credentials() const;
    /// Forgets every token the log-in gave out, as a restarted service does: requests with one are refused
    /// (10006) until the user logs in again.
    void forgetTokens();
    void setProjects(const QJsonArray& projects);
    void setJobs(const QJsonArray& jobs);
    /// Appends @p jobs to the jobs the service holds, as if submitted after them.
    void addJobs(const QJsonArray& jobs);
    void setTasks(const QJsonArray& tasks);
    /// Serves @p bytes at "/files/<name>" (the name as it reads decoded).
    void addFile(const QString& name, const QByteArray& bytes);
    /// How server-side jobs started from now on end: after @p pollsBeforeEnd "running" answers, with @p status.
    void setAsyncOutcome(int pollsBeforeEnd, int status);

private:
    std::unique_ptr<HttpServer> m_http;
    std::unique_ptr<FarmState> m_state;
    std::unique_ptr<AuthRoutes> m_authRoutes;
    std::unique_ptr<JobRoutes> m_jobRoutes;
    std::unique_ptr<FileJobRoutes> m_fileJobRoutes;
    std::unique_ptr<FileCheckRoutes> m_fileCheckRoutes;
    std::unique_ptr<UpdateRoutes> m_updateRoutes;
    std::unique_ptr<PluginFileRoutes> m_pluginFileRoutes;
    std::unique_ptr<ProjectRoutes> m_projectRoutes;
    std::unique_ptr<AdRoutes> m_adRoutes;
    std::unique_ptr<FrameRoutes> m_frameRoutes;
    std::unique_ptr<DuplicateJobRoutes> m_duplicateJobRoutes;
    std::unique_ptr<PushServer> m_push;
    std::unique_ptr<TarnStorage> m_tarnStorage;
    std::unique_ptr<FtpStorage> m_ftpStorage;
    std::unique_ptr<RenderJobRoutes> m_renderJobRoutes;
    std::unique_ptr<SpeedTestRoutes> m_speedTestRoutes;
    std::unique_ptr<FarmRenderer> m_renderer;
    std::unique_ptr<OutputFileRoutes> m_outputFileRoutes;
};

} // namespace localfarm
