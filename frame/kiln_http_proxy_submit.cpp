// The HTTP bridge's submission: a mark on the disk before each submit request leaves, a look at the job list
// before a submit whose earlier request may have reached the service, and retries with back-off after connection
// failures. A client killed between the request and its answer, or an answer lost with the connection, must not
// end in a second job for one scene.

#include "kiln_http_proxy.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <atomic>

#include "UploadMarksKeeper.h"
#include "kiln_http.h"
#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_render_folder.h"

namespace {

/// The first attempt and five retries after 1, 2, 4, 8 and 16 s: long enough for a restarting service.
constexpr int kSubmitAttempts = 6;
std::atomic<int> firstRetryDelayMs{1000};

/// A storage path as the service may write it back: either separator, doubled separators, any case.
QString storagePath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression runs(QStringLiteral("/+"));
    return path.replace(runs, QStringLiteral("/")).toLower();
}

/// Whether @p sceneFile, as the service names a job's scene file, is the scene file of the submitted document
/// @p submitted, folder included. A scene rendered again into an upload folder of its own has another scene file,
/// so an earlier job of it is never taken for this one. The service may put its own root before the path.
bool isSceneFileOf(const QString& sceneFile, const QJsonObject& submitted)
{
    const QString ours = storagePath(submitted.value(QStringLiteral("scene_file")).toString());
    const QString theirs = storagePath(sceneFile);
    if (ours.isEmpty() || theirs.isEmpty())
        return false;
    return theirs == ours || (ours.startsWith(QLatin1Char('/')) && theirs.endsWith(ours));
}

/// What a job-list row tells of whether its job is the job of the submitted document.
enum class RowMatch {
    No,
    Yes,
    AskInformation, ///< the same name, and no scene file in the row: the job's information shows it
};

/// A row of the job list against the submitted document @p submitted: the same name and the same scene file. The
/// service's rows carry what the job list shows (id, name, project, times, counts); the scene file is in the job's
/// information, so a row without it is asked about.
RowMatch rowMatch(const QVariantMap& job, const QJsonObject& submitted)
{
    if (job.value(QStringLiteral("job_name")).toString() != submitted.value(QStringLiteral("job_name")).toString())
        return RowMatch::No;
    const QString sceneFile = job.value(QStringLiteral("scene_file")).toString();
    if (storagePath(sceneFile).isEmpty())
        return RowMatch::AskInformation;
    return isSceneFileOf(sceneFile, submitted) ? RowMatch::Yes : RowMatch::No;
}

/// Whether the scene goes up into a folder named after its render ("<scene>_<key>/"). Otherwise (a project
/// folder) every render of an unchanged scene has the same scene file. Read from the path as well: a scene brought
/// back after a restart may come without its key.
bool folderNamesRender(const kiln_scene_types::Scene& scene, const QString& json)
{
    const QString sceneFile =
        QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("scene_file")).toString();
    const QString path = storagePath(QLatin1Char('/') + sceneFile);
    if (!scene.OutputKey.isEmpty() && !scene.SceneName.isEmpty()
        && path.contains(storagePath(QLatin1Char('/') + kiln_render_folder::name(scene.SceneName, scene.OutputKey)
                                     + QLatin1Char('/'))))
        return true;
    // The path is in the storage form (lower case), as the key is.
    const QString base = QFileInfo(path).completeBaseName();
    return !base.isEmpty() && !kiln_render_folder::keyOf(path.section(QLatin1Char('/'), -2, -2), base).isEmpty();
}

const QString kLookingFor = QStringLiteral("looking_for");
const QString kEarlierJobs = QStringLiteral("earlier");
const QString kPage = QStringLiteral("page");
const QString kFound = QStringLiteral("found");
const QString kListed = QStringLiteral("listed");
const QString kUnsure = QStringLiteral("unsure");   ///< found jobs whose information is still to be read
const QString kUnknown = QStringLiteral("unknown"); ///< found jobs whose information the service refused
const QString kJobId = QStringLiteral("job_id");
const QString kJobType = QStringLiteral("job_type");

/// A bound on the pages of one look-up (100 jobs each): a service whose total never ends is not asked for ever.
constexpr int kMaxJobListPages = 1000;

} // namespace

QVariantMap kiln_http_proxy::submitData(const QString& sceneId, const QString& json, int attempt)
{
    return {{QStringLiteral("id"), sceneId},
            {QStringLiteral("download"), downloadFieldsOf(json)},
            {QStringLiteral("job"), json},
            {QStringLiteral("attempt"), attempt}};
}

UploadMarksKeeper& kiln_http_proxy::openedMarks(std::unique_ptr<UploadMarksKeeper>& marks, const QString& name)
{
    if (!marks) {
        marks = std::make_unique<UploadMarksKeeper>(kiln_paths::userConfigDir() + QLatin1Char('/') + name);
        if (marks->wasDamaged())
            tellDamagedMarks(marks->path(), marks->setAsidePath());
    }
    return *marks;
}

UploadMarksKeeper& kiln_http_proxy::sentSubmits()
{
    return openedMarks(m_sentSubmits, QStringLiteral("submit_sent.json"));
}

UploadMarksKeeper& kiln_http_proxy::earlierJobsOfRenders()
{
    return openedMarks(m_earlierJobsOfRenders, QStringLiteral("submit_earlier.json"));
}

void kiln_http_proxy::onAcceptedMarksDamaged(const QString& path, const QString& aside)
{
    m_acceptedMarksDamaged = true;
    tellDamagedMarks(path, aside);
}

void kiln_http_proxy::onSubmitRecorded(const QString& sceneId)
{
    if (!sentSubmits().contains(sceneId))
        return;
    log(kiln_log::Info, QStringLiteral("the acceptance of %1 is kept: its submit mark goes").arg(sceneId),
        KILN_LOG_HERE);
    sentSubmits().unmark(sceneId);
}

void kiln_http_proxy::keepSubmitMarksOf(const QStringList& jobIds)
{
    const QStringList dropped = sentSubmits().keepOnly(jobIds);
    if (!dropped.isEmpty())
        log(kiln_log::Info,
            QStringLiteral("no stored upload job submits %1 again: their submit marks go")
                .arg(dropped.join(QLatin1Char(','))),
            KILN_LOG_HERE);
}

bool kiln_http_proxy::mayHaveBeenSent(const QString& sceneId)
{
    if (sentSubmits().contains(sceneId))
        return true;
    // A damaged mark file may have lost the mark of this very submit.
    const bool damaged = sentSubmits().wasDamaged() || earlierJobsOfRenders().wasDamaged() || m_acceptedMarksDamaged;
    return damaged && !m_settledSubmits.contains(sceneId);
}

bool kiln_http_proxy::knowsEarlierJobs(const QString& sceneId)
{
    return !m_sharedFolderSubmits.contains(sceneId) || sentSubmits().contains(sceneId)
           || earlierJobsOfRenders().contains(sceneId);
}

void kiln_http_proxy::onJobOperations(kiln_httpparam params, QJsonDocument doc)
{
    if (params.getReq() != HR_JOB_DELETE || !doc.isObject()
        || !retAccepted(doc.object().toVariantMap(), RetRule::Required))
        return;
    // The ids the service says it deleted, not those asked for: a job it kept is still listed.
    const QJsonValue deleted = doc.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("job_id"));
    QStringList ids;
    for (const QJsonValue& id : deleted.toArray())
        ids << id.toVariant().toString();
    if (!ids.isEmpty())
        forgetDeletedJobs(ids);
}

void kiln_http_proxy::forgetDeletedJobs(const QStringList& deleted)
{
    // A record keeps a render from taking an earlier render's job for its own. A deleted job is nobody's to take,
    // so a record of deleted jobs only grows the file; without it, a look-up after a lost mark that meets jobs of
    // the scene refuses and tells the user rather than take one.
    const UploadSubmittedMarks::EarlierJobs records = earlierJobsOfRenders().allEarlierJobs();
    for (auto record = records.cbegin(); record != records.cend(); ++record) {
        const QStringList& jobs = record.value();
        if (!std::all_of(jobs.cbegin(), jobs.cend(), [&deleted](const QString& job) { return deleted.contains(job); }))
            continue;
        log(kiln_log::Info,
            QStringLiteral("the earlier jobs %1 of %2 are deleted: their record is dropped")
                .arg(jobs.join(QLatin1Char(',')), record.key()),
            KILN_LOG_HERE);
        earlierJobsOfRenders().unmark(record.key());
    }
}

void kiln_http_proxy::tellDamagedMarks(const QString& file, const QString& keptAs)
{
    const QString path = QDir::toNativeSeparators(file);
    const QString aside = QDir::toNativeSeparators(keptAs.isEmpty() ? file : keptAs);
    log(kiln_log::Error,
        QStringLiteral("submit marks %1 damaged, kept as %2: every waiting submit looks for its job first")
            .arg(path, aside),
        KILN_LOG_HERE);
    Q_EMIT sigNotice(tr("The file %1, which keeps what the client submitted, was damaged and is kept as %2. "
                        "Jobs waiting for their submit are looked for in the job list before they are sent, so "
                        "none is submitted twice.")
                         .arg(path, aside));
}

void kiln_http_proxy::noteUploadFolder(const kiln_scene_types::Scene& scene, const QString& json)
{
    if (folderNamesRender(scene, json))
        m_sharedFolderSubmits.remove(scene.SceneId);
    else
        m_sharedFolderSubmits.insert(scene.SceneId);
}

void kiln_http_proxy::setFirstSubmitRetryDelay(int milliseconds)
{
    firstRetryDelayMs = milliseconds;
}

void kiln_http_proxy::submit(const QString& sceneId, const QString& json)
{
    submitAttempt(sceneId, json, 1);
}

void kiln_http_proxy::submitAttempt(const QString& sceneId, const QString& json, int attempt)
{
    // A document the service cannot take ends here, before the job list is asked about it.
    if (!kiln_httpparam().submitJob(json, QString(), QVariant())) {
        Q_EMIT sigCommitEnd(sceneId, false);
        return;
    }
    if (mayHaveBeenSent(sceneId))
        findSubmitted(sceneId, json, attempt, false);
    else if (m_sharedFolderSubmits.contains(sceneId))
        findSubmitted(sceneId, json, attempt, true);
    else
        sendSubmit(sceneId, json, attempt, {});
}

void kiln_http_proxy::sendSubmit(const QString& sceneId, const QString& json, int attempt,
                                 const QStringList& earlierJobs)
{
    kiln_httpparam request;
    if (!request.submitJob(json, QString(), submitData(sceneId, json, attempt))) {
        Q_EMIT sigCommitEnd(sceneId, false);
        return;
    }
    if (!m_sharedFolderSubmits.contains(sceneId)) {
        markAndSend(sceneId, request, earlierJobs);
        return;
    }
    // A mark file cut by a crash loses the earlier jobs with the mark, and a lost accepted mark makes the upload
    // side submit the render again: the render's earlier jobs are kept a second time, in a file of their own that
    // outlives the answer, and on the disk before the request leaves. By scene id: a render in a shared folder
    // gets a new render key when it is analysed again after a restart.
    earlierJobsOfRenders().mark(
        sceneId,
        [this, sceneId, request, earlierJobs](bool written) {
            if (!written)
                log(kiln_log::Error, QStringLiteral("cannot keep the earlier jobs of %1").arg(sceneId), KILN_LOG_HERE);
            markAndSend(sceneId, request, earlierJobs);
        },
        earlierJobs);
}

void kiln_http_proxy::markAndSend(const QString& sceneId, const kiln_httpparam& request, const QStringList& earlierJobs)
{
    // On the disk before the request leaves: killed before the answer, the client asks after its restart. The
    // mark is written beside the window's thread, and the request leaves when the write has ended.
    sentSubmits().mark(
        sceneId,
        [this, sceneId, request](bool written) {
            if (!written)
                log(kiln_log::Error, QStringLiteral("cannot keep the submit mark of %1").arg(sceneId), KILN_LOG_HERE);
            send(request);
        },
        earlierJobs);
}

void kiln_http_proxy::findSubmitted(const QString& sceneId, const QString& json, int attempt, bool earlierOnly)
{
    const QJsonObject job = QJsonDocument::fromJson(json.toUtf8()).object();
    log(kiln_log::Info,
        earlierOnly
            ? QStringLiteral("%1 goes up into a folder its renders share: listing its earlier jobs first").arg(sceneId)
            : QStringLiteral("an earlier submit of %1 got no answer: looking for its job first").arg(sceneId),
        KILN_LOG_HERE);
    QVariantMap data = submitData(sceneId, json, attempt);
    if (earlierOnly)
        data.insert(kLookingFor, kEarlierJobs);
    askJobListPage(data, 1);
}

void kiln_http_proxy::askJobListPage(const QVariantMap& data, int page)
{
    const QJsonObject job = QJsonDocument::fromJson(data.value(QStringLiteral("job")).toString().toUtf8()).object();
    QVariantMap paged = data;
    paged.insert(kPage, page);
    kiln_httpparam request;
    request.findJobs({{QStringLiteral("key"), job.value(QStringLiteral("job_name")).toVariant()},
                      {QStringLiteral("tag_id"), job.value(QStringLiteral("tag_id")).toVariant()}},
                     paged, page);
    send(request);
}

void kiln_http_proxy::onFindSubmitted(kiln_httpparam params, QJsonDocument doc)
{
    const QVariantMap data = params.getUserData().toMap();
    if (kiln_http::isConnectionFailure(doc)) {
        retrySubmit(data.value(QStringLiteral("id")).toString(), data.value(QStringLiteral("job")).toString(),
                    data.value(QStringLiteral("attempt")).toInt());
        return;
    }
    if (params.getReq() == HR_JOB_INFO_FIND)
        onFoundJobInformation(data, doc);
    else
        onFoundJobListPage(data, doc);
}

void kiln_http_proxy::onFoundJobListPage(QVariantMap data, const QJsonDocument& doc)
{
    const QString id = data.value(QStringLiteral("id")).toString();
    bool isObject = false;
    const QVariantMap reply = readReply(QStringLiteral("kiln_http_proxy::onFindSubmitted:Json: \n"), doc, &isObject);
    if (!isObject || !retAccepted(reply, RetRule::Required)) {
        // Submitting without knowing could make a second job; the user can submit it again from the upload page.
        log(kiln_log::Error, QStringLiteral("job list refused: %1 not submitted").arg(id), KILN_LOG_HERE);
        failSubmit(id);
        return;
    }
    const QVariantMap listed = reply.value(QStringLiteral("data")).toMap();
    const QVariantList jobs = listed.value(QStringLiteral("jobs")).toList();
    noteJobsOf(data, jobs);
    // The newest job of a busy account may be on any page: every page is read before anything is decided.
    const qint64 seen = data.value(kListed).toLongLong() + jobs.size();
    const int page = data.value(kPage).toInt();
    if (!jobs.isEmpty() && seen < listed.value(QStringLiteral("total")).toString().toLongLong()) {
        if (page >= kMaxJobListPages) {
            log(kiln_log::Error, QStringLiteral("job list without end: %1 not submitted").arg(id), KILN_LOG_HERE);
            failSubmit(id);
            return;
        }
        data.insert(kListed, seen);
        askJobListPage(data, page + 1);
        return;
    }
    askNextJobInformation(data);
}

void kiln_http_proxy::noteJobsOf(QVariantMap& data, const QVariantList& jobs)
{
    const QString id = data.value(QStringLiteral("id")).toString();
    const QJsonObject submitted =
        QJsonDocument::fromJson(data.value(QStringLiteral("job")).toString().toUtf8()).object();
    // A job kept as listed before this scene's first send was found as a job of its name and scene file then: its
    // information need not be read again.
    const QStringList known = sentSubmits().earlierJobs(id) + earlierJobsOfRenders().earlierJobs(id);
    QStringList found = data.value(kFound).toStringList();
    QVariantList unsure = data.value(kUnsure).toList();
    for (const QVariant& value : jobs) {
        const QVariantMap job = value.toMap();
        const QString jobId = job.value(kJobId).toString();
        const RowMatch match = jobId.isEmpty() ? RowMatch::No : rowMatch(job, submitted);
        if (match == RowMatch::No || found.contains(jobId))
            continue;
        found << jobId;
        if (match == RowMatch::AskInformation && !known.contains(jobId))
            unsure << QVariantMap{{kJobId, jobId}, {kJobType, job.value(kJobType)}};
    }
    data.insert(kFound, found);
    data.insert(kUnsure, unsure);
}

void kiln_http_proxy::askNextJobInformation(const QVariantMap& data)
{
    const QVariantList unsure = data.value(kUnsure).toList();
    if (unsure.isEmpty()) {
        endLookUp(data, data.value(kFound).toStringList());
        return;
    }
    // One at a time, in the list's order: the look-up's state travels with its requests.
    const QVariantMap job = unsure.first().toMap();
    kiln_httpparam request;
    request.findJobInfo(job.value(kJobId).toString(), job.value(kJobType).toString(), data);
    send(request);
}

void kiln_http_proxy::onFoundJobInformation(QVariantMap data, const QJsonDocument& doc)
{
    const QString id = data.value(QStringLiteral("id")).toString();
    QVariantList unsure = data.value(kUnsure).toList();
    if (unsure.isEmpty())
        return; // not a request of a look-up
    const QString jobId = unsure.takeFirst().toMap().value(kJobId).toString();
    bool isObject = false;
    const QVariantMap reply =
        readReply(QStringLiteral("kiln_http_proxy::onFoundJobInformation:Json: \n"), doc, &isObject);
    if (!isObject || !retAccepted(reply, RetRule::Required)) {
        log(kiln_log::Warning,
            QStringLiteral("information of job %1 refused: whether it is the job of %2 is not known").arg(jobId, id),
            KILN_LOG_HERE);
        data.insert(kUnknown, data.value(kUnknown).toStringList() << jobId);
    } else {
        const QString sceneFile =
            reply.value(QStringLiteral("data")).toMap().value(QStringLiteral("scene_file")).toString();
        const QString json = data.value(QStringLiteral("job")).toString();
        if (!isSceneFileOf(sceneFile, QJsonDocument::fromJson(json.toUtf8()).object())) {
            QStringList found = data.value(kFound).toStringList();
            found.removeAll(jobId);
            data.insert(kFound, found);
        }
    }
    data.insert(kUnsure, unsure);
    askNextJobInformation(data);
}

void kiln_http_proxy::endLookUp(const QVariantMap& data, const QStringList& found)
{
    const QString id = data.value(QStringLiteral("id")).toString();
    const QString json = data.value(QStringLiteral("job")).toString();
    if (data.value(kLookingFor).toString() != kEarlierJobs) {
        if (!found.isEmpty() && !knowsEarlierJobs(id)) {
            refuseUnknowable(id, json);
            return;
        }
        // A job listed before this submit's request first left is an earlier render's, never this one.
        const QStringList earlier = sentSubmits().earlierJobs(id) + earlierJobsOfRenders().earlierJobs(id);
        const QStringList unknown = data.value(kUnknown).toStringList();
        QStringList undecided;
        for (const QString& jobId : found) {
            if (earlier.contains(jobId))
                continue;
            if (unknown.contains(jobId)) {
                undecided << jobId;
                continue;
            }
            log(kiln_log::Info, QStringLiteral("%1 was submitted before as job %2").arg(id, jobId), KILN_LOG_HERE);
            acceptSubmit(id, {jobId}, data.value(QStringLiteral("download")).toMap());
            return;
        }
        if (!undecided.isEmpty()) {
            // One of them may be this submit's job: sending could make a second one.
            log(kiln_log::Error,
                QStringLiteral("jobs %1 may be the job of %2: not submitted").arg(undecided.join(QLatin1Char(',')), id),
                KILN_LOG_HERE);
            failSubmit(id);
            return;
        }
    }
    // Whatever has this job's name and scene file now was made before its request leaves; a job whose information
    // was refused is counted among them, so it is never taken for this one.
    if (!found.isEmpty())
        log(kiln_log::Info, QStringLiteral("jobs %1 are earlier renders of %2").arg(found.join(QLatin1Char(',')), id),
            KILN_LOG_HERE);
    sendSubmit(id, json, data.value(QStringLiteral("attempt")).toInt(), found);
}

void kiln_http_proxy::refuseUnknowable(const QString& sceneId, const QString& json)
{
    const QString name = QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("job_name")).toString();
    log(kiln_log::Error,
        QStringLiteral("%1 may have been submitted, and the jobs listed before it was are lost: not submitted again")
            .arg(sceneId),
        KILN_LOG_HERE);
    // Neither taking a listed job, which may be an earlier render's, nor sending, which may make a second job:
    // the user looks at the job list and, when the job is not there, submits again, as a first send.
    m_settledSubmits.insert(sceneId);
    Q_EMIT sigNotice(tr("The job list holds jobs of %1 that may be earlier renders of the same scene file, and the "
                        "record of which of them were there before this render was submitted is lost. It was not "
                        "submitted again, so that no job is made twice: if its job is not in the job list, choose "
                        "re-submit on its row of the upload page.")
                         .arg(name));
    Q_EMIT sigCommitEnd(sceneId, false);
}

void kiln_http_proxy::retrySubmit(const QString& sceneId, const QString& json, int attempt)
{
    if (attempt >= kSubmitAttempts || json.isEmpty()) {
        log(kiln_log::Error,
            QStringLiteral("%1 not submitted: the service was not reachable in %2 attempts").arg(sceneId).arg(attempt),
            KILN_LOG_HERE);
        failSubmit(sceneId);
        return;
    }
    const int delay = firstRetryDelayMs.load() << (attempt - 1);
    log(kiln_log::Warning,
        QStringLiteral("submit of %1 met a connection failure; attempt %2 in %3 ms")
            .arg(sceneId)
            .arg(attempt + 1)
            .arg(delay),
        KILN_LOG_HERE);
    QTimer::singleShot(delay, this, [this, sceneId, json, attempt] { submitAttempt(sceneId, json, attempt + 1); });
}

void kiln_http_proxy::acceptSubmit(const QString& sceneId, const QStringList& jobIds, const QVariantMap& download)
{
    m_settledSubmits.insert(sceneId);
    m_sharedFolderSubmits.remove(sceneId);
    Q_EMIT sigReNewTrans();
    // The mark stays until the upload side has the acceptance on the disk (onSubmitRecorded): ended before that,
    // the run leaves the upload job stored, and the next one must look for the job rather than send it again.
    Q_EMIT sigCommitEnd(sceneId, true);
    if (!jobIds.isEmpty())
        Q_EMIT sigSaveSubmittedJobs(watchedJobs(jobIds));
    downloadWhenRendered(jobIds, download);
}

void kiln_http_proxy::refuseSubmit(const QString& sceneId, bool tell)
{
    m_settledSubmits.insert(sceneId);
    m_sharedFolderSubmits.remove(sceneId);
    sentSubmits().unmark(sceneId);
    if (tell)
        Q_EMIT sigSubmitFailed(sceneId);
    Q_EMIT sigCommitEnd(sceneId, false);
}

void kiln_http_proxy::failSubmit(const QString& sceneId)
{
    Q_EMIT sigSubmitFailed(sceneId);
    Q_EMIT sigCommitEnd(sceneId, false);
}
