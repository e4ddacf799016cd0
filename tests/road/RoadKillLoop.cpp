#include "RoadKillLoop.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "FarmRenderer.h"
#include "HttpServer.h"
#include "LocalFarm.h"
#include "RoadFiles.h"
#include "kiln_pending_handovers.h"
#include "kiln_processes.h"
#include "kiln_testmain.h"

namespace {

const QString kSubmitPath = QStringLiteral("/api/web/v1/job/submit");
const QString kExtractPath = QStringLiteral("/api/web/v1/file/async_extract");
constexpr int kFrames = 3;
constexpr qint64 kExtraOutputBytes = 4 << 20; // beside each frame's PNG: downloads take a while
constexpr qint64 kUploadAssetBytes = 6 << 20;
constexpr qint64 kSmallAssetBytes = 2000;
constexpr int kBurstScenes = 6;
constexpr int kRoundTimeoutMs = 150000;
/// Read by the client child: how many finished files its download folder must hold before it ends.
const char* const kExpectedFilesVariable = "KILN_ROAD_FILES";
/// Read by the client child: once this many files are down, it drops its scenes again (0: never).
const char* const kDropAgainVariable = "KILN_ROAD_DROP_AGAIN";
/// Read by the client child started with scenes: once its logs hold this many upload jobs, it quits as the user
/// does (0: never).
const char* const kQuitAfterJobsVariable = "KILN_ROAD_QUIT_AFTER_JOBS";
const QString kUploadJobLine = QStringLiteral("get upload job");
/// How long the stand-in holds the submit answer in the mark-file stage; the kill comes before it.
constexpr int kHeldAnswerMs = 3000;
/// The longest wait after the service took a submit before the kill of the acceptance stage.
constexpr int kAfterAcceptanceMs = 3000;
/// Read by the client child: the file it marks once each project question's answer is back at the event loop.
const char* const kAnswerMarkVariable = "KILN_ROAD_ANSWER_MARK";
/// Read by the client child: "1" kills it right there instead.
const char* const kKillAtAnswerVariable = "KILN_ROAD_KILL_AT_ANSWER";

/// Where the client of the round in @p roundFolder marks the project question's answers.
QString answerMarkIn(const QString& roundFolder)
{
    return roundFolder + QStringLiteral("/answered");
}

/**
 * A fault of the service's submits from the first one after @p submitsBefore on: @p fault (held @p delayMs where it
 * holds), until @p lastsMs after the first submit met it (-1: until this object ends). The cut-off stage drops each
 * submit's connection before the service reads it, as a service that is down.
 */
class SubmitFaultFrom
{
public:
    SubmitFaultFrom(localfarm::HttpServer& http, int submitsBefore, localfarm::HttpServer::Fault fault, int delayMs,
                    int lastsMs)
        : m_http(http)
        , m_submitsBefore(submitsBefore)
        , m_fault(fault)
        , m_delayMs(delayMs)
        , m_lastsMs(lastsMs)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { step(); });
        m_poll.start(10);
    }
    ~SubmitFaultFrom() { m_http.setFault(kSubmitPath, localfarm::HttpServer::Fault::None); }
    SubmitFaultFrom(const SubmitFaultFrom&) = delete;
    SubmitFaultFrom& operator=(const SubmitFaultFrom&) = delete;

    /// The submit requests that met the fault.
    int met() const { return m_met; }

private:
    void step()
    {
        const int submits = m_http.requestCount(kSubmitPath);
        if (m_from < 0) {
            if (submits >= m_submitsBefore) {
                m_from = submits;
                m_http.setFault(kSubmitPath, m_fault, m_delayMs);
            }
            return;
        }
        m_met = submits - m_from;
        if (m_met > 0 && !m_since.isValid())
            m_since.start();
        if (m_lastsMs >= 0 && m_since.isValid() && m_since.elapsed() >= m_lastsMs) {
            m_http.setFault(kSubmitPath, localfarm::HttpServer::Fault::None);
            m_poll.stop();
        }
    }

    localfarm::HttpServer& m_http;
    const int m_submitsBefore;
    const localfarm::HttpServer::Fault m_fault;
    const int m_delayMs;
    const int m_lastsMs;
    int m_from = -1;
    int m_met = 0;
    QElapsedTimer m_since;
    QTimer m_poll;
};

/// Where the `ascp` stand-in records the sessions of the round in @p roundFolder.
QString asperaRecordIn(const QString& roundFolder)
{
    return roundFolder + QStringLiteral("/ascp-record.jsonl");
}

/// Output-file list requests so far, by job or by task.
int outputListRequests(const localfarm::HttpServer& http)
{
    int count = 0;
    for (const char* path :
         {"/api/web/v1/job/output_files2", "/api/web/v1/task/output_files", "/api/web/v1/task/multi_task_output_files"})
        count += http.requestCount(QString::fromLatin1(path));
    return count;
}

/// The methods' partial files: "<name>.<MAC>.FTP.CACHE", "<name>.<MAC>.TARN.cache" and Aspera's "<name>.aspx".
bool isTemporary(const QString& name)
{
    return name.endsWith(QLatin1String(".cache"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".aspx"));
}

QByteArray md5Of(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

/// File name -> MD5 of every file under @p folder whose name starts with @p prefix (all files for an empty one).
QMap<QString, QByteArray> md5sUnder(const QString& folder, const QString& prefix = QString())
{
    QMap<QString, QByteArray> digests;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName().startsWith(prefix))
            digests.insert(it.fileName(), md5Of(path));
    }
    return digests;
}

/// Temporary files under @p folder whose name starts with @p prefix.
QStringList temporaryFilesUnder(const QString& folder, const QString& prefix = QString())
{
    QStringList found;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (isTemporary(it.fileName()) && it.fileName().startsWith(prefix))
            found << it.fileName();
    }
    return found;
}

/// Files under @p folder that are finished, not temporary.
int finishedFilesUnder(const QString& folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        count += isTemporary(it.fileName()) ? 0 : 1;
    }
    return count;
}

/// How many times the log files of the client in @p folder hold @p text.
int logCount(const QString& folder, const QString& text)
{
    int count = 0;
    QDirIterator it(folder + QStringLiteral("/app/log"), {QStringLiteral("*.log")}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            count += file.readAll().count(text.toUtf8());
    }
    return count;
}

/// Spins this thread's event loop (it serves the stand-in's push channel) until @p ready or @p timeoutMs.
bool waitFor(const std::function<bool()>& ready, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(10);
    }
    return true;
}

/// Set to "1" for the client child: it ends only once every accepted result is up and nothing waits to be handed
/// over (it also runs the background transfer program then, RoadClient).
const char* const kBackgroundTransferVariable = "KILN_ROAD_BACKGROUND_TRANSFER";
const QString kResultSuffix = QStringLiteral(".ret");

/// The result files still in the scenes' folders of the client in @p app, and what its waiting file and the
/// background program's resume file still name.
QStringList resultsLeftIn(const QString& app)
{
    QStringList left;
    QDirIterator it(app + QStringLiteral("/script/temp"), {QStringLiteral("*") + kResultSuffix}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        left << it.next();
    for (const QString& name : {QStringLiteral("/ret_waiting.json"), QStringLiteral("/ret.json")}) {
        for (const QJsonObject& entry : kiln_pending_handovers::read(app + name))
            left << name.mid(1) + QStringLiteral(": ") + kiln_pending_handovers::fileOf(entry);
    }
    return left;
}

/// The analysis results under @p app's script/temp that no waiting hand-over names yet: a result handed over to
/// the background program is named in ret_waiting.json until the program answers.
QStringList resultsNotHandedOverIn(const QString& app)
{
    QStringList named;
    for (const QJsonObject& entry : kiln_pending_handovers::read(app + QStringLiteral("/ret_waiting.json")))
        named << entry.value(QStringLiteral("name")).toString();
    QStringList unnamed;
    QDirIterator it(app + QStringLiteral("/script/temp"), {QStringLiteral("*") + kResultSuffix}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString result = QFileInfo(it.next()).fileName();
        if (!named.contains(result))
            unnamed << result;
    }
    return unnamed;
}

/// Ends the background transfer program of the round in @p roundFolder: the one that holds its instance lock in
/// the round's runtime folder (it runs through a link, so its executable lies outside the round's folder).
void endBackgroundProgramOf(const QString& roundFolder)
{
    QLockFile lock(QStringLiteral("%1/run/kiln_singletransfer-%2.lock").arg(roundFolder).arg(::getuid()));
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0
        || QFileInfo(kiln_processes::executableOf(pid)).fileName() != QLatin1String("kiln_singletransfer"))
        return;
    ::kill(pid_t(pid), SIGTERM);
    if (!waitFor([pid] { return ::kill(pid_t(pid), 0) != 0; }, 5000))
        ::kill(pid_t(pid), SIGKILL);
}

/**
 * Counts the result files the storage receives under a folder, as they come: each upload ends with its partial
 * file renamed to the file's name, so each rename to a result's name is one receipt. Folders made below it are
 * watched as they appear.
 */
class ResultReceipts
{
public:
    /// @p user: the folder of the user's results is made beforehand, so that no receipt comes before its watch.
    ResultReceipts(const QString& folder, const QString& user)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        QDir().mkpath(folder + QLatin1Char('/') + user);
        watchTree(folder);
        m_thread = std::thread([this] { run(); });
    }
    ~ResultReceipts()
    {
        m_running = false;
        m_thread.join();
        ::close(m_fd);
    }
    ResultReceipts(const ResultReceipts&) = delete;
    ResultReceipts& operator=(const ResultReceipts&) = delete;

    int count() const { return m_count; }
    bool isValid() const { return m_fd >= 0; }

private:
    void watchTree(const QString& folder)
    {
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                         IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE | IN_ONLYDIR);
        if (wd >= 0)
            m_folders.insert(wd, folder);
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext())
            watchTree(it.next());
    }
    void run()
    {
        alignas(inotify_event) char buffer[16384];
        while (m_running) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                const QString name = event->len ? QFile::decodeName(event->name) : QString();
                if ((event->mask & IN_CREATE) && (event->mask & IN_ISDIR))
                    watchTree(m_folders.value(event->wd) + QLatin1Char('/') + name);
                else if ((event->mask & IN_MOVED_TO) && name.endsWith(kResultSuffix))
                    ++m_count;
            }
        }
    }

    const int m_fd;
    QHash<int, QString> m_folders; ///< touched by the watching thread only, after the constructor
    std::atomic<int> m_count{0};
    std::atomic<bool> m_running{true};
    std::thread m_thread;
};

/**
 * The service's submit handler, made to kill the client @p delayMs after it has taken the first submit and done its
 * work (the job accepted), while its answer goes out: no polling of the service between the two. Restores the
 * handler when it goes.
 */
class KillInSubmitHandler
{
public:
    KillInSubmitHandler(localfarm::HttpServer& http, qint64 pid, int delayMs)
        : m_http(http)
        , m_original(http.handler(QStringLiteral("POST"), kSubmitPath))
    {
        m_http.route(QStringLiteral("POST"), kSubmitPath, [this, pid, delayMs](const localfarm::HttpRequest& request) {
            localfarm::HttpResponse answer = m_original(request);
            if (!m_fired.exchange(true)) {
                m_killer = std::thread([pid, delayMs] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                    ::kill(pid_t(pid), SIGKILL);
                });
            }
            return answer;
        });
    }
    ~KillInSubmitHandler()
    {
        m_http.route(QStringLiteral("POST"), kSubmitPath, m_original);
        if (m_killer.joinable())
            m_killer.join();
    }
    KillInSubmitHandler(const KillInSubmitHandler&) = delete;
    KillInSubmitHandler& operator=(const KillInSubmitHandler&) = delete;

private:
    localfarm::HttpServer& m_http;
    const localfarm::HttpServer::Handler m_original;
    std::atomic<bool> m_fired{false};
    std::thread m_killer;
};

} // namespace

/// Where a round kills its client: once its stage's event has happened, after a random delay or share of bytes.
struct RoadKillLoop::KillPoint
{
    enum Kind {
        AfterLogLine,
        AfterRequest,
        BytesUp,
        BytesDown,
        OwnEnd,
        AfterAnswer,
        AtAnswer,
        InSubmitHandler
    } kind = AfterLogLine;
    QString logLine;          ///< for AfterLogLine, and for BytesUp the line that must come first
    int logLines = 1;         ///< how many of them
    QStringList requestPaths; ///< for AfterRequest
    int requests = 1;         ///< how many of them
    double fraction = 0;      ///< of the round's bytes, for BytesUp and BytesDown
    int delayMs = 0;          ///< after the event
    QString describe() const;
};

QString RoadKillLoop::KillPoint::describe() const
{
    switch (kind) {
    case BytesUp:
    case BytesDown:
        return QStringLiteral("at %1% of the bytes").arg(int(fraction * 100));
    case OwnEnd:
        return QStringLiteral("at its own end");
    case AtAnswer:
        return QStringLiteral("by itself as the project question's answer was back at the event loop");
    case AfterAnswer:
        return QStringLiteral("%1 ms after the project question's answer").arg(delayMs);
    case InSubmitHandler:
        return QStringLiteral("by the service's submit handler %1 ms after it took the submit").arg(delayMs);
    case AfterLogLine:
        return QStringLiteral("%1 ms after \"%2\" x%3").arg(delayMs).arg(logLine).arg(logLines);
    default:
        return QStringLiteral("%1 ms after a request to %2").arg(delayMs).arg(requestPaths.value(0));
    }
}

/// One round's client folder, scenes and settings.
struct RoadKillLoop::Round
{
    Stage stage = Stage::Analysis;
    QString tag;
    QString folder;
    int sceneCount = 1;
    int renders = 1;           ///< times each scene is rendered
    bool quit = false;         ///< the first client quits as the user does instead of being killed
    bool killAtAnswer = false; ///< the first client kills itself as the project question's answer is back
    qint64 assetBytes = kSmallAssetBytes;
    RoadClient::Method method = RoadClient::Method::Tarn;
    bool compress = false;
    int maxPackageType = 1;
    bool backgroundTransfer = false; ///< the background program runs and uploads the handed-over results
    QStringList scenes;              ///< local paths
    QStringList uploadedFiles;       ///< local paths of the scenes and their assets
    int submitsBefore = 0;
    int framesPerRender() const { return sceneCount * 2 * kFrames; }
    int expectedDownloads() const { return framesPerRender() * renders; }
};

QList<RoadKillLoop::Stage> RoadKillLoop::stages()
{
    return {Stage::Analysis,     Stage::CheckToCommit,  Stage::TarnUpload,      Stage::FtpUpload, Stage::AsperaUpload,
            Stage::UnpackWait,   Stage::OutputLists,    Stage::Downloads,       Stage::DropBurst, Stage::ReRender,
            Stage::ReRenderQuit, Stage::ReRenderCutOff, Stage::ReRenderProject, Stage::MarkFile,  Stage::Accepted,
            Stage::PromptAnswer, Stage::SubmitTaken};
}

QString RoadKillLoop::nameOf(Stage stage)
{
    switch (stage) {
    case Stage::Analysis:
        return QStringLiteral("analysis");
    case Stage::CheckToCommit:
        return QStringLiteral("check to commit");
    case Stage::TarnUpload:
        return QStringLiteral("TARN upload");
    case Stage::FtpUpload:
        return QStringLiteral("FTP upload");
    case Stage::AsperaUpload:
        return QStringLiteral("Aspera upload");
    case Stage::UnpackWait:
        return QStringLiteral("unpack wait");
    case Stage::OutputLists:
        return QStringLiteral("output lists");
    case Stage::Downloads:
        return QStringLiteral("several downloads");
    case Stage::DropBurst:
        return QStringLiteral("drop burst");
    case Stage::ReRender:
        return QStringLiteral("re-render");
    case Stage::ReRenderQuit:
        return QStringLiteral("re-render, quit");
    case Stage::ReRenderCutOff:
        return QStringLiteral("re-render, cut off");
    case Stage::ReRenderProject:
        return QStringLiteral("re-render, project folder");
    case Stage::MarkFile:
        return QStringLiteral("mark file");
    case Stage::Accepted:
        return QStringLiteral("accepted");
    case Stage::PromptAnswer:
        return QStringLiteral("prompt answer");
    case Stage::SubmitTaken:
        return QStringLiteral("submit taken");
    }
    return QString();
}

RoadKillLoop::RoadKillLoop(const QString& work, quint32 seed, const char* childSwitch)
    : m_work(work)
    , m_childSwitch(childSwitch)
    , m_farm(work + QStringLiteral("/storage"))
    , m_random(seed)
{
}

bool RoadKillLoop::start()
{
    if (!m_farm.start())
        return false;
    m_farm.farm().renderer().setExtraOutputBytes(kExtraOutputBytes);
    return true;
}

RoadKillLoop::Round RoadKillLoop::plan(Stage stage, int index)
{
    Round round;
    round.stage = stage;
    round.tag = QStringLiteral("k%1s%2").arg(index, 2, 10, QLatin1Char('0')).arg(int(stage));
    round.folder = m_work + QLatin1Char('/') + round.tag;
    if (stage == Stage::FtpUpload)
        round.method = RoadClient::Method::Ftp;
    if (stage == Stage::AsperaUpload)
        round.method = RoadClient::Method::Aspera;
    round.compress = stage == Stage::UnpackWait;
    if (stage == Stage::TarnUpload || stage == Stage::FtpUpload || stage == Stage::AsperaUpload
        || stage == Stage::ReRender || stage == Stage::ReRenderQuit)
        round.assetBytes = kUploadAssetBytes;
    if (stage == Stage::ReRender || stage == Stage::ReRenderQuit || stage == Stage::ReRenderCutOff
        || stage == Stage::ReRenderProject)
        round.renders = 2;
    if (stage == Stage::ReRenderProject || stage == Stage::Accepted || stage == Stage::SubmitTaken)
        round.maxPackageType = 0;
    round.backgroundTransfer = stage == Stage::SubmitTaken;
    round.quit = stage == Stage::ReRenderQuit;
    if (stage == Stage::Downloads)
        round.sceneCount = 2;
    if (stage == Stage::DropBurst)
        round.sceneCount = kBurstScenes;
    return round;
}

RoadKillLoop::KillPoint RoadKillLoop::drawKillPoint(Stage stage)
{
    const auto delay = [this](int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); };
    KillPoint point;
    point.fraction = std::uniform_real_distribution<double>(0.05, 0.95)(m_random);
    switch (stage) {
    case Stage::Analysis:
        point.kind = KillPoint::AfterLogLine;
        point.logLine = QStringLiteral("onChanged--state");
        point.delayMs = delay(0, 300);
        break;
    case Stage::CheckToCommit:
        point.kind = KillPoint::AfterLogLine;
        point.logLine = QStringLiteral("onEnd--state:3");
        point.delayMs = delay(0, 300);
        break;
    case Stage::TarnUpload:
    case Stage::FtpUpload:
    case Stage::AsperaUpload:
        point.kind = KillPoint::BytesUp;
        break;
    case Stage::UnpackWait:
        point.kind = KillPoint::AfterRequest;
        point.requestPaths = QStringList{kExtractPath};
        point.delayMs = delay(0, 2000);
        break;
    case Stage::OutputLists:
        point.kind = KillPoint::AfterRequest;
        point.requestPaths = QStringList{QStringLiteral("/api/web/v1/job/output_files2"),
                                         QStringLiteral("/api/web/v1/task/output_files"),
                                         QStringLiteral("/api/web/v1/task/multi_task_output_files")};
        point.delayMs = delay(0, 1500);
        break;
    case Stage::Downloads:
        point.kind = KillPoint::BytesDown;
        break;
    case Stage::DropBurst:
        // Once the client has taken the whole burst: what it was never given is not its to keep.
        point.kind = KillPoint::AfterLogLine;
        point.logLine = QStringLiteral("onCreate-stored");
        point.logLines = kBurstScenes;
        point.delayMs = delay(0, 1000);
        break;
    case Stage::ReRender:
        // In the second render's upload: the first is submitted and its frames are down.
        point.kind = KillPoint::BytesUp;
        point.logLine = kUploadJobLine;
        point.logLines = 2;
        break;
    case Stage::ReRenderQuit:
        // Nothing is killed: the client quits by itself once the second render's upload job has started.
        point.kind = KillPoint::OwnEnd;
        break;
    case Stage::ReRenderCutOff:
        // Nothing is killed: the client gets over the cut by itself and ends when both renders are down.
        point.kind = KillPoint::OwnEnd;
        break;
    case Stage::ReRenderProject:
        // While the service is cut off under the second render's submit, which it never took.
        point.kind = KillPoint::AfterRequest;
        point.requestPaths = QStringList{kSubmitPath};
        point.requests = 2;
        point.delayMs = delay(0, kHeldAnswerMs / 2);
        break;
    case Stage::MarkFile:
        point.kind = KillPoint::AfterRequest;
        point.requestPaths = QStringList{kSubmitPath};
        point.delayMs = delay(0, kHeldAnswerMs / 2);
        break;
    case Stage::Accepted:
        // Between the service's acceptance and the stores' next writes, the hand-over's answer never coming.
        point.kind = KillPoint::AfterRequest;
        point.requestPaths = QStringList{kSubmitPath};
        point.delayMs = delay(0, kAfterAcceptanceMs);
        break;
    case Stage::PromptAnswer:
        // The dropped scenes were the user's once the project was chosen: a third of the rounds end the client
        // at that very moment, the others up to 300 ms later.
        point.kind = delay(0, 2) == 0 ? KillPoint::AtAnswer : KillPoint::AfterAnswer;
        point.delayMs = point.kind == KillPoint::AtAnswer ? 0 : delay(0, 300);
        break;
    case Stage::SubmitTaken:
        point.kind = KillPoint::InSubmitHandler;
        point.delayMs = delay(1, 15);
        break;
    }
    return point;
}

bool RoadKillLoop::writeScenes(Round& round)
{
    const QString scenes = RoadClient::scenesFolderOf(round.folder);
    for (int n = 0; n < round.sceneCount; ++n) {
        const QString name = QStringLiteral("%1_%2").arg(round.tag).arg(n);
        QStringList assets;
        for (int i = 0; i < 3; ++i) {
            const QString relative = QStringLiteral("maps/%1_%2.exr").arg(name).arg(i);
            if (!road_files::writeAsset(scenes + QLatin1Char('/') + relative, round.assetBytes, char('a' + i + n)))
                return false;
            assets << relative;
            round.uploadedFiles << scenes + QLatin1Char('/') + relative;
        }
        round.scenes << RoadClient::writeSceneInto(scenes, name + QStringLiteral(".max"), assets);
        round.uploadedFiles << round.scenes.last();
    }
    return true;
}

bool RoadKillLoop::startClient(QProcess& process, const Round& round, const QStringList& scenes)
{
    // Read by the child when it starts; each round sets its own.
    qputenv("KILN_ROAD_METHOD", RoadClient::keyOf(round.method).toUtf8());
    qputenv("KILN_ASCP_RECORD", QFile::encodeName(asperaRecordIn(round.folder)));
    qputenv("KILN_ROAD_COMPRESS", round.compress ? "1" : "0");
    qputenv("KILN_ROAD_MAX_PACKAGE_TYPE", QByteArray::number(round.maxPackageType));
    qputenv(kExpectedFilesVariable, QByteArray::number(round.expectedDownloads()));
    qputenv(kDropAgainVariable, QByteArray::number(round.renders > 1 ? round.framesPerRender() : 0));
    // The first run only: its logs stay for the next.
    qputenv(kQuitAfterJobsVariable, round.quit && !scenes.isEmpty() ? "2" : "0");
    qputenv(kAnswerMarkVariable, QFile::encodeName(answerMarkIn(round.folder)));
    qputenv(kKillAtAnswerVariable, round.killAtAnswer && !scenes.isEmpty() ? "1" : "0");
    qputenv(kBackgroundTransferVariable, round.backgroundTransfer ? "1" : "0");
    if (round.backgroundTransfer) {
        // The program's socket and lock live in the runtime folder: the round's own, kept over the restart.
        const QString runtime = round.folder + QStringLiteral("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // The program runs through a link to the built one: it finds the client's folder, and the results in it,
        // through the environment, as the client's children in a test do.
        environment.insert(QStringLiteral("KILN_APPLICATION_DIR"), round.folder + QStringLiteral("/app"));
        process.setProcessEnvironment(environment);
    }
    return RoadClient::startChild(process, m_childSwitch, round.folder, m_farm.address(), scenes);
}

bool RoadKillLoop::killAt(QProcess& process, const KillPoint& point, const Round& round, bool* killed)
{
    localfarm::HttpServer& http = m_farm.farm().http();
    const auto requests = [&http, &point] {
        int count = 0;
        for (const QString& path : point.requestPaths)
            count += http.requestCount(path);
        return count;
    };
    const int requestsBefore = requests();
    const qint64 uploadBytes = qint64(round.sceneCount) * 3 * round.assetBytes;
    const qint64 downloadBytes = qint64(round.sceneCount) * kFrames * kExtraOutputBytes;
    const QString storage = m_farm.userFolder();
    const auto reached = [&] {
        if (process.state() != QProcess::Running)
            return true;
        switch (point.kind) {
        case KillPoint::AfterLogLine:
            return logCount(round.folder, point.logLine) >= point.logLines;
        case KillPoint::AfterRequest:
            return requests() >= requestsBefore + point.requests;
        case KillPoint::BytesUp:
            // Into the last render's upload (its job has started): the earlier renders' bytes are all up by then.
            if (!point.logLine.isEmpty() && logCount(round.folder, point.logLine) < point.logLines)
                return false;
            return road_files::bytesUnder(storage, {round.tag + QStringLiteral("*")})
                   >= qint64((round.renders - 1 + point.fraction) * uploadBytes);
        case KillPoint::BytesDown:
            return road_files::bytesUnder(RoadClient::downloadFolderOf(round.folder))
                   >= qint64(point.fraction * downloadBytes);
        case KillPoint::AfterAnswer:
            return QFileInfo::exists(answerMarkIn(round.folder));
        case KillPoint::OwnEnd:
        case KillPoint::AtAnswer:
        case KillPoint::InSubmitHandler:
            return false; // only its end
        }
        return true;
    };
    if (!waitFor(reached, kRoundTimeoutMs))
        return false;
    if (point.delayMs > 0)
        waitFor([&] { return process.state() != QProcess::Running; }, point.delayMs);
    *killed = process.state() == QProcess::Running
              || ((point.kind == KillPoint::AtAnswer || point.kind == KillPoint::InSubmitHandler)
                  && process.exitStatus() == QProcess::CrashExit);
    process.kill();
    return kiln_test::waitForExit(process, 10000);
}

void RoadKillLoop::cutMarks(const Round& round)
{
    QDirIterator it(round.folder + QStringLiteral("/home"), {QStringLiteral("submit_sent.json")},
                    QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        const qint64 size = file.size();
        if (size > 0)
            file.resize(std::uniform_int_distribution<qint64>(0, size - 1)(m_random));
    }
}

bool RoadKillLoop::finish(const Round& round, QString* why)
{
    QProcess again;
    if (!startClient(again, round, QStringList())) {
        *why = QStringLiteral("the client did not start again");
        return false;
    }
    if (!waitFor([&] { return again.state() == QProcess::NotRunning; }, kRoundTimeoutMs)) {
        again.kill();
        kiln_test::waitForExit(again, 10000);
        const QString downloads = RoadClient::downloadFolderOf(round.folder);
        *why =
            QStringLiteral("the restarted client did not finish its jobs' downloads (%1 of %2 down; temporary: %3)%4")
                .arg(finishedFilesUnder(downloads))
                .arg(round.expectedDownloads())
                .arg(temporaryFilesUnder(downloads).join(QStringLiteral(", ")))
                .arg(round.backgroundTransfer
                         ? QStringLiteral(" or results left to go up: ")
                               + resultsLeftIn(round.folder + QStringLiteral("/app")).join(QStringLiteral(", "))
                         : QStringLiteral(" or results not handed over: ")
                               + resultsNotHandedOverIn(round.folder + QStringLiteral("/app"))
                                     .join(QStringLiteral(", ")));
        return false;
    }
    if (again.exitStatus() != QProcess::NormalExit || again.exitCode() != 0) {
        // A crash's "exit code" is its signal number: the two read alike unless told apart.
        *why = again.exitStatus() == QProcess::CrashExit
                   ? QStringLiteral("the restarted client crashed (signal %1)").arg(again.exitCode())
                   : QStringLiteral("the restarted client ended with exit code %1 (a sanitizer's report would be "
                                    "in its standard error, forwarded above)")
                         .arg(again.exitCode());
        return false;
    }
    return true;
}

bool RoadKillLoop::checkStorage(const Round& round, QString* why)
{
    const QHash<QString, int> accepted = m_farm.farm().renderer().acceptedJobsPerScene();
    for (const QString& scene : round.scenes) {
        const int jobs = accepted.value(QFileInfo(scene).fileName());
        if (jobs != round.renders) {
            *why = QStringLiteral("%1 accepted as %2 jobs").arg(QFileInfo(scene).fileName()).arg(jobs);
            return false;
        }
    }
    const QString storage = m_farm.userFolder();
    const QMap<QString, QByteArray> stored = md5sUnder(storage, round.tag);
    for (const QString& local : round.uploadedFiles) {
        const QString name = QFileInfo(local).fileName();
        if (stored.value(name) != md5Of(local)) {
            *why = QStringLiteral("%1 is not whole on the storage").arg(name);
            return false;
        }
    }
    const QStringList left = temporaryFilesUnder(storage, round.tag);
    if (!left.isEmpty()) {
        *why = QStringLiteral("temporary files left on the storage: %1").arg(left.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

bool RoadKillLoop::checkDownloads(const Round& round, QString* why)
{
    const QString downloads = RoadClient::downloadFolderOf(round.folder);
    const QMap<QString, QByteArray> rendered = md5sUnder(m_farm.userFolder() + QStringLiteral("/output"), round.tag);
    const QMap<QString, QByteArray> downloaded = md5sUnder(downloads);
    const QStringList left = temporaryFilesUnder(downloads);
    // A scene's renders name their frames alike: the names are the frames of one render, the count of them all.
    const int down = finishedFilesUnder(downloads);
    if (rendered.size() != round.framesPerRender() || downloaded != rendered || down != round.expectedDownloads()
        || !left.isEmpty()) {
        *why = QStringLiteral("%1 of %2 output files down whole%3")
                   .arg(down)
                   .arg(round.expectedDownloads())
                   .arg(left.isEmpty() ? QString() : QStringLiteral(", temporary files left"));
        return false;
    }
    return true;
}

bool RoadKillLoop::checkMethod(const Round& round, QString* why)
{
    const road_files::AsperaRecord aspera(asperaRecordIn(round.folder));
    if (round.method != RoadClient::Method::Aspera) {
        *why = aspera.sessions.isEmpty() ? QString() : QStringLiteral("an ascp session ran");
        return aspera.sessions.isEmpty();
    }
    for (const QString& local : round.uploadedFiles) {
        if (!aspera.hasSession(QStringLiteral("send")) || !aspera.files.contains(QFileInfo(local).fileName())) {
            *why = QStringLiteral("%1 did not go up by Aspera").arg(QFileInfo(local).fileName());
            return false;
        }
    }
    return true;
}

bool RoadKillLoop::checkResultsUp(const Round& round, int receipts, QString* why)
{
    const QStringList left = resultsLeftIn(round.folder + QStringLiteral("/app"));
    const int renders = round.sceneCount * round.renders;
    if (receipts != renders || !left.isEmpty()) {
        *why = QStringLiteral("results received %1 times for %2 accepted renders%3")
                   .arg(receipts)
                   .arg(renders)
                   .arg(left.isEmpty() ? QString() : QStringLiteral("; left: ") + left.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

bool RoadKillLoop::checkHandOvers(const Round& round, QString* why)
{
    // With the background program running, what it took is no longer named: checkResultsUp looks at it.
    if (round.maxPackageType != 0 || round.backgroundTransfer)
        return true;
    const QString app = round.folder + QStringLiteral("/app");
    QStringList named;
    for (const QJsonObject& entry : kiln_pending_handovers::read(app + QStringLiteral("/ret_waiting.json")))
        named << entry.value(QStringLiteral("name")).toString();
    // Each accepted render of a scene in the project's folder hands over the result file in the scene's folder.
    QStringList results;
    const QDir temp(app + QStringLiteral("/script/temp"));
    for (const QString& scene : temp.entryList({round.tag + QStringLiteral("*")}, QDir::Dirs))
        results << QDir(temp.filePath(scene)).entryList({QStringLiteral("*.ret")}, QDir::Files);
    if (results.isEmpty() || named.isEmpty()) {
        *why = QStringLiteral("hand-overs lost: result files %1, waiting %2")
                   .arg(results.join(QStringLiteral(", ")), named.join(QStringLiteral(", ")));
        return false;
    }
    for (const QString& result : qAsConst(results)) {
        if (!named.contains(result)) {
            *why = QStringLiteral("the hand-over of %1 was lost (waiting: %2)")
                       .arg(result, named.join(QStringLiteral(", ")));
            return false;
        }
    }
    return true;
}

bool RoadKillLoop::check(const Round& round, QString* why)
{
    const int submits = m_farm.farm().http().requestCount(kSubmitPath) - round.submitsBefore;
    if (submits < round.sceneCount * round.renders) {
        *why = QStringLiteral("%1 submits for %2 renders").arg(submits).arg(round.sceneCount * round.renders);
        return false;
    }
    return checkStorage(round, why) && checkDownloads(round, why) && checkMethod(round, why)
           && checkHandOvers(round, why);
}

bool RoadKillLoop::round(Stage stage, int index, QString* why, bool* killed)
{
    Round round = plan(stage, index);
    m_lastFolder = round.folder;
    if (!writeScenes(round)) {
        *why = QStringLiteral("cannot write the scenes");
        return false;
    }
    round.submitsBefore = m_farm.farm().http().requestCount(kSubmitPath);
    const KillPoint point = drawKillPoint(stage);
    round.killAtAnswer = point.kind == KillPoint::AtAnswer;
    // The program outlives its client: it goes with the round, however the round ends.
    const auto endProgram = qScopeGuard([&round] {
        if (round.backgroundTransfer)
            endBackgroundProgramOf(round.folder);
    });
    // The stand-in's TARN storage keeps the results under the program's root.
    const std::unique_ptr<ResultReceipts> receipts =
        round.backgroundTransfer ? std::make_unique<ResultReceipts>(m_work + QStringLiteral("/storage/storage/results"),
                                                                    localfarm::LocalFarm::demoUser())
                                 : nullptr;
    QProcess first;
    if (!startClient(first, round, round.scenes)) {
        *why = QStringLiteral("the client did not start");
        return false;
    }
    localfarm::HttpServer& http = m_farm.farm().http();
    const std::unique_ptr<KillInSubmitHandler> killInHandler =
        point.kind == KillPoint::InSubmitHandler
            ? std::make_unique<KillInSubmitHandler>(http, first.processId(), point.delayMs)
            : nullptr;
    if (stage == Stage::MarkFile)
        http.setFault(kSubmitPath, localfarm::HttpServer::Fault::LateAnswer, kHeldAnswerMs);
    // The first render's submits go through; the second render's meet the fault.
    std::unique_ptr<SubmitFaultFrom> secondSubmits;
    if (stage == Stage::ReRenderCutOff)
        secondSubmits =
            std::make_unique<SubmitFaultFrom>(http, round.submitsBefore + round.sceneCount,
                                              localfarm::HttpServer::Fault::CloseWithoutReply, 0, kHeldAnswerMs);
    if (stage == Stage::ReRenderProject)
        secondSubmits = std::make_unique<SubmitFaultFrom>(http, round.submitsBefore + round.sceneCount,
                                                          localfarm::HttpServer::Fault::CloseWithoutReply, 0, -1);
    const bool reached = killAt(first, point, round, killed);
    const int cut = secondSubmits ? secondSubmits->met() : 0;
    secondSubmits.reset();
    http.setFault(kSubmitPath, localfarm::HttpServer::Fault::None);
    if (!reached) {
        *why = QStringLiteral("the kill point (%1) was never reached").arg(point.describe());
        return false;
    }
    if (round.killAtAnswer && !*killed) {
        *why = QStringLiteral("the client did not end at the project question's answer");
        return false;
    }
    if (stage == Stage::ReRenderCutOff && cut == 0) {
        *why = QStringLiteral("no submit met the cut");
        return false;
    }
    if (stage == Stage::MarkFile)
        cutMarks(round);
    if (round.quit && (first.exitStatus() != QProcess::NormalExit || first.exitCode() != 0)) {
        *why = QStringLiteral("the client did not quit cleanly (exit code %1)").arg(first.exitCode());
        return false;
    }
    if (round.quit)
        std::printf("  %s (%s) quit as the second upload job started\n", qPrintable(round.tag),
                    qPrintable(nameOf(stage)));
    else if (stage == Stage::ReRenderCutOff)
        std::printf("  %s (%s) %d submit requests cut off, not killed\n", qPrintable(round.tag),
                    qPrintable(nameOf(stage)), cut);
    else
        std::printf("  %s (%s) killed %s%s\n", qPrintable(round.tag), qPrintable(nameOf(stage)),
                    qPrintable(point.describe()), *killed ? "" : " (it had ended already)");
    std::fflush(stdout);
    if (!finish(round, why) || !check(round, why))
        return false;
    if (receipts && !receipts->isValid()) {
        *why = QStringLiteral("the storage's receipts cannot be watched");
        return false;
    }
    if (receipts)
        std::printf("  %s result received %d time(s)\n", qPrintable(round.tag), receipts->count());
    return !receipts || checkResultsUp(round, receipts->count(), why);
}

int RoadKillLoop::runChild(int argc, char* argv[])
{
    const int expected = qEnvironmentVariableIntValue(kExpectedFilesVariable);
    const int dropAgainAt = qEnvironmentVariableIntValue(kDropAgainVariable);
    const int quitAfterJobs = qEnvironmentVariableIntValue(kQuitAfterJobsVariable);
    const bool resultsToGoUp = qEnvironmentVariable(kBackgroundTransferVariable) == QLatin1String("1");
    bool droppedAgain = false;
    return RoadClient::runAsChild(argc, argv, [=, &droppedAgain](RoadClient& client) {
        const QString downloads = client.downloadFolder();
        const int down = temporaryFilesUnder(downloads).isEmpty() ? finishedFilesUnder(downloads) : 0;
        const QStringList arguments = QCoreApplication::arguments();
        const QStringList scenes = arguments.mid(7);
        if (dropAgainAt > 0 && !droppedAgain && down >= dropAgainAt && !scenes.isEmpty()) {
            // The user renders the same unchanged scenes again.
            droppedAgain = true;
            client.dropScenes(scenes);
        }
        if (quitAfterJobs > 0 && logCount(arguments.value(2), kUploadJobLine) >= quitAfterJobs)
            return true; // the user quits
        const QString app = arguments.value(2) + QStringLiteral("/app");
        if (resultsToGoUp && !resultsLeftIn(app).isEmpty())
            return false;
        // A job the service took before the kill is looked up and handed over by its upload job, which may still be
        // checking its files when the frames are down: the user's client goes on until it has handed it over.
        if (!resultsToGoUp && !resultsNotHandedOverIn(app).isEmpty())
            return false;
        return down >= expected;
    });
}
