#include "LocalFarm.h"

#include "AdRoutes.h"
#include "AuthRoutes.h"
#include "DuplicateJobRoutes.h"
#include "FarmRenderer.h"
#include "FarmState.h"
#include "FileCheckRoutes.h"
#include "FileJobRoutes.h"
#include "FrameRoutes.h"
#include "JobRoutes.h"
#include "OutputFileRoutes.h"
#include "ProjectRoutes.h"
#include "ReplyKeys.h"
#include "PushServer.h"
#include "FtpStorage.h"
#include "TarnStorage.h"
#include "RenderJobRoutes.h"
#include "SpeedTestRoutes.h"
#include "UpdateRoutes.h"
#include "PluginFileRoutes.h"

#include <QFile>
#include <QtGlobal>

namespace localfarm {

namespace {

/// A pushed job event with only the keys the push channel's events carry.
QString strictEvent(const QString& event)
{
    return QString::fromUtf8(ReplyKeys::cutBody(ReplyKeys::pushEventPath(), event.toUtf8()));
}

} // namespace

LocalFarm::LocalFarm()
    : m_http(std::make_unique<HttpServer>())
    , m_state(std::make_unique<FarmState>())
{
    m_state->passwords.insert(demoUser(), demoPassword());
    m_state->strict = strictFromEnvironment();
    m_authRoutes = std::make_unique<AuthRoutes>(*m_http, *m_state);
    m_jobRoutes = std::make_unique<JobRoutes>(*m_http, *m_state);
    m_fileJobRoutes = std::make_unique<FileJobRoutes>(*m_http, *m_state);
    // Extends the file-check routes of the asynchronous jobs with what the storage holds.
    m_fileCheckRoutes = std::make_unique<FileCheckRoutes>(*m_http, *m_state);
    m_updateRoutes = std::make_unique<UpdateRoutes>(*m_http);
    m_pluginFileRoutes = std::make_unique<PluginFileRoutes>(*m_http);
    // Registered after the job routes: its handlers replace their plain answers for tags and pools.
    m_projectRoutes = std::make_unique<ProjectRoutes>(*m_http, *m_state);
    m_adRoutes = std::make_unique<AdRoutes>(*m_http, *m_state);
    // After the job routes: its handlers replace their plain answers for jobs and tasks.
    m_renderJobRoutes = std::make_unique<RenderJobRoutes>(*m_http, *m_state);
    // Last: it extends routes registered before it.
    m_frameRoutes = std::make_unique<FrameRoutes>(*m_http, *m_state);
    // After JobRoutes: replaces its plain answer to 1020.
    m_duplicateJobRoutes = std::make_unique<DuplicateJobRoutes>(*m_http, *m_state);
    m_speedTestRoutes = std::make_unique<SpeedTestRoutes>(*m_http);
    // After the job and file-job routes: submission and extraction read the storage once it runs.
    m_renderer = std::make_unique<FarmRenderer>(*m_http, *m_state, *m_renderJobRoutes);
    // After JobRoutes and FileJobRoutes: lists real output files and packs archives before their jobs start.
    m_outputFileRoutes = std::make_unique<OutputFileRoutes>(*m_http, *m_state);
    m_push = std::make_unique<PushServer>();
    FarmState* state = m_state.get();
    // Job events are pushed from the push endpoint's own thread.
    PushServer* push = m_push.get();
    m_state->pushEvent = [push, state](const QString& event) {
        const QString text = state->strict ? strictEvent(event) : event;
        QMetaObject::invokeMethod(
            push, [push, text]() { push->push(text); }, Qt::QueuedConnection);
    };
    m_http->setReplyFilter([state](const HttpRequest& request, HttpResponse& response) {
        if (state->strict)
            response.body = ReplyKeys::cutBody(request.path, response.body);
    });
    m_push->setCredentialCheck([state](const QString& user, const QString& token, const QString&) {
        const QMutexLocker lock(&state->mutex);
        return !user.isEmpty() && state->tokens.value(token) == user;
    });
}

bool LocalFarm::strictFromEnvironment()
{
    return qEnvironmentVariableIntValue("KILN_LOCALFARM_STRICT") == 1;
}

void LocalFarm::setStrict(bool strict)
{
    m_state->strict = strict;
}

bool LocalFarm::strict() const
{
    return m_state->strict;
}

LocalFarm::~LocalFarm()
{
    // The server's threads use the state: they stop first.
    m_http->stop();
}

bool LocalFarm::start(quint16 port, quint16 pushPort)
{
    if (!m_http->start(port))
        return false;
    if (!m_push->start(pushPort)) {
        m_http->stop();
        return false;
    }
    const QMutexLocker lock(&m_state->mutex);
    m_state->baseUrl = m_http->baseUrl();
    m_state->pushUrl = m_push->url();
    m_renderer->start();
    return true;
}

void LocalFarm::stop()
{
    m_http->stop();
    m_push->stop();
    m_renderer->stop();
    if (m_tarnStorage)
        m_tarnStorage->stop();
    if (m_ftpStorage)
        m_ftpStorage->stop();
}

bool LocalFarm::startTarnStorage(quint16 port, const QString& folder)
{
    if (!m_tarnStorage)
        m_tarnStorage = std::make_unique<TarnStorage>(folder);
    m_tarnStorage->setStrict(strict());
    if (!m_tarnStorage->start(port))
        return false;
    {
        const QMutexLocker lock(&m_state->mutex);
        m_state->tarnPort = m_tarnStorage->port();
    }
    TarnStorage* storage = m_tarnStorage.get();
    const QMutexLocker lock(&m_state->mutex);
    m_state->storageFolderOf = [storage](const QString& user) { return storage->userFolder(user); };
    return true;
}

SpeedTestRoutes& LocalFarm::speedTest()
{
    return *m_speedTestRoutes;
}

bool LocalFarm::serveSpeedTestAccount(const QString& user)
{
    const QString folder = m_tarnStorage->userFolder(user);
    if (!SpeedTestRoutes::seedTestFile(folder, 30 * 1048576))
        return false;
    m_speedTestRoutes->serveAccount(user, folder);
    return true;
}

TarnStorage& LocalFarm::tarnStorage()
{
    return *m_tarnStorage;
}

QStringList LocalFarm::credentials() const
{
    const QMutexLocker lock(&m_state->mutex);
    return m_state->passwords.values() + m_state->tokens.keys() + m_state->portalKeys.keys()
           + QStringList{asperaPassword()};
}

void LocalFarm::serveAsperaStorage() const
{
    // The stand-in takes remote paths below this root; a client's paths begin with its user's root path, as they
    // do over TARN, so they land in the user's folder.
    qputenv("KILN_ASCP_ROOT", QFile::encodeName(m_tarnStorage->mountPath() + QStringLiteral("/storage")));
    qputenv("KILN_ASCP_PASSWORD", asperaPassword().toUtf8());
}

bool LocalFarm::startFtpStorage(quint16 port)
{
    if (!m_tarnStorage)
        m_tarnStorage = std::make_unique<TarnStorage>();
    if (!m_ftpStorage)
        m_ftpStorage = std::make_unique<FtpStorage>();
    {
        const QMutexLocker lock(&m_state->mutex);
        for (auto it = m_state->passwords.cbegin(); it != m_state->passwords.cend(); ++it)
            m_ftpStorage->addAccount(it.key(), it.value(), m_tarnStorage->userFolder(it.key()));
    }
    return m_ftpStorage->start(port);
}

FtpStorage& LocalFarm::ftpStorage()
{
    return *m_ftpStorage;
}

PushServer& LocalFarm::push()
{
    return *m_push;
}

FarmRenderer& LocalFarm::renderer()
{
    return *m_renderer;
}

RenderJobRoutes& LocalFarm::renderJobs()
{
    return *m_renderJobRoutes;
}

OutputFileRoutes& LocalFarm::outputFiles()
{
    return *m_outputFileRoutes;
}

QString LocalFarm::baseUrl() const
{
    return m_http->baseUrl();
}

HttpServer& LocalFarm::http()
{
    return *m_http;
}

UpdateRoutes& LocalFarm::updates()
{
    return *m_updateRoutes;
}

PluginFileRoutes& LocalFarm::pluginFiles()
{
    return *m_pluginFileRoutes;
}

ProjectRoutes& LocalFarm::projects()
{
    return *m_projectRoutes;
}

AdRoutes& LocalFarm::ads()
{
    return *m_adRoutes;
}

void LocalFarm::addUser(const QString& name, const QString& password)
{
    const QMutexLocker lock(&m_state->mutex);
    m_state->passwords.insert(name, password);
}

void LocalFarm::forgetTokens()
{
    const QMutexLocker lock(&m_state->mutex);
    m_state->tokens.clear();
}

void LocalFarm::setProjects(const QJsonArray& projects)
{
    const QMutexLocker lock(&m_state->mutex);
    m_state->projects = projects;
}

void LocalFarm::setJobs(const QJsonArray& jobs)
{
    const QMutexLocker lock(&m_state->mutex);
    m_state->jobs = jobs;
}

void LocalFarm::addJobs(const QJsonArray& jobs)
{
    const QMutexLocker lock(&m_state->mutex);
    for (const QJsonValue& job : jobs)
        m_state->jobs.append(job);
}

void LocalFarm::setTasks(const QJsonArray& tasks)
{
    const QMutexLocker lock(&m_state->mutex);
    m_state->tasks = tasks;
}

void LocalFarm::addFile(const QString& name, const QByteArray& bytes)
{
    m_http->route(QStringLiteral("GET"), QStringLiteral("/files/") + name, [bytes](const HttpRequest&) {
        HttpResponse response;
        response.body = bytes;
        response.contentType = "application/octet-stream";
        return response;
    });
}

void LocalFarm::setAsyncOutcome(int pollsBeforeEnd, int status)
{
    const QMutexLocker lock(&m_state->mutex);
    m_state->pollsBeforeEnd = pollsBeforeEnd;
    m_state->asyncFinalStatus = status;
}

} // namespace localfarm
