// The upload manager's file lists and the server file check.
#include "kiln_upload.h"

#include "UploadAnalysisFile.h"
#include "UploadFileCheck.h"
#include "UploadJobTally.h"
#include "kiln_http.h"
#include "kiln_httpparam.h"
#include "kiln_log.h"

#include <QTimer>

using namespace kiln_upload_types;

QList<File*> kiln_upload::GetSceneFiles(QString jobName, QString jobId)
{
    Job* job = jobOf(jobId);
    const QString path = UploadAnalysisFile::pathFor(jobName, jobId);
    if (!job || path.isEmpty()) {
        log(QStringLiteral("[joid=%1] no analysis file for %2").arg(jobId, jobName), KILN_LOG_HERE);
        return {};
    }
    UploadAnalysisFile::Content content = UploadAnalysisFile::read(path, jobId);
    if (!content.ok) {
        log(content.error, KILN_LOG_HERE);
        return {};
    }
    job->RetFile = content.retFile;
    job->MaxPackageType = content.maxPackageType;
    job->RenderKey = content.renderKey;
    QHash<QString, File*>& table = m_fileTable[jobId];
    const int count = content.files.size();
    table.reserve(table.size() + count);
    m_modified.reserve(m_modified.size() + count);
    QList<File*> files;
    files.reserve(count);
    for (int i = 0; i < count; ++i) {
        File& record = content.files[i];
        auto known = table.find(record.FileId);
        if (known == table.end()) {
            File* file = new File(std::move(record));
            known = table.insert(file->FileId, file);
        }
        m_modified.insert(known.value(), content.modified.at(i));
        files.append(known.value());
    }
    log(QStringLiteral("[joid=%1] get %2 files %3").arg(jobId, jobName).arg(files.size()), KILN_LOG_HERE);
    return files;
}

void kiln_upload::FileCheck(QString jobId, const QList<File*>& files)
{
    Job* job = jobOf(jobId);
    if (!job)
        return;
    job->JobStatus = CheckingFiles;
    emitJob(job, JobChanged);
    if (files.isEmpty()) {
        failWithoutFiles(job);
        return;
    }
    QList<kiln_file_check_info> entries;
    for (int n = 1; n <= files.size(); ++n) {
        const File* file = files.at(n - 1);
        entries.append(UploadFileCheck::entryOf(*file, m_modified.value(file)));
        if (n % m_checkBatchSize != 0 && n != files.size())
            continue;
        const QVariantMap userData{{jobId, entries.size()}};
        if (m_http) {
            kiln_httpparam request;
            request.asyncCheckFiles(entries, userData);
            bool added = false;
            m_http->httpRequest(request, added);
        }
        entries.clear();
    }
    armCheckDeadline(jobId);
}

void kiln_upload::OnAsyFileCheckResp(QVariant userData, QJsonDocument doc)
{
    FileCheckResp(userData.toMap(), doc);
}

void kiln_upload::OnFileCheckResp(kiln_httpparam param, QJsonDocument doc)
{
    FileCheckResp(param.getUserData().toMap(), doc);
}

void kiln_upload::FileCheckResp(QMap<QString, QVariant> userData, QJsonDocument reply)
{
    const UploadFileCheck::Answer answer = UploadFileCheck::read(reply);
    if (!answer.isObject) {
        log(QStringLiteral("OnFileCheckResp reply not json object"), KILN_LOG_HERE);
        return;
    }
    if (userData.isEmpty())
        return;
    const QString jobId = userData.firstKey();
    Job* job = jobOf(jobId);
    bool needUpload = true;
    if (answer.succeeded) {
        const QHash<QString, File*> table = m_fileTable.value(jobId);
        for (const auto& entry : answer.entries) {
            File* file = table.value(entry.first, nullptr);
            if (!job || !file)
                continue;
            job->CheckedCount.ref();
            if (!entry.second) {
                file->FileStatus = Waiting;
                UploadJobTally::recount(*job);
            } else if (file->FileStatus != Finished) {
                file->FileStatus = Finished;
                file->FileProgress = 100;
                UploadJobTally::recount(*job);
                log(QStringLiteral("[jobid=%1] file check finish %2 , total finish %3")
                        .arg(jobId, file->FileDest)
                        .arg(job->JobFinishCount),
                    KILN_LOG_HERE);
            }
        }
        if (job)
            needUpload = !UploadJobTally::isComplete(*job);
    } else {
        log(QStringLiteral("OnFileCheckResp reply time out"), KILN_LOG_HERE);
        if (job)
            job->CheckedCount.fetchAndAddRelaxed(userData.value(jobId).toInt());
    }
    OnFileCheckFinished(jobId, needUpload);
}

void kiln_upload::armCheckDeadline(const QString& jobId)
{
    QTimer*& timer = m_checkDeadlines[jobId];
    if (!timer) {
        timer = new QTimer;
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, jobId] { onCheckDeadline(jobId); });
    }
    timer->start(m_checkDeadlineMs);
}

void kiln_upload::stopCheckDeadline(const QString& jobId)
{
    delete m_checkDeadlines.take(jobId);
}

void kiln_upload::onCheckDeadline(const QString& jobId)
{
    stopCheckDeadline(jobId);
    Job* job = jobOf(jobId);
    if (!job || job->JobStatus != CheckingFiles)
        return;
    // Entries the service never answered count as checked; their files stay to be uploaded.
    const int missing = job->JobFiles.size() - job->CheckedCount.loadRelaxed();
    log(QStringLiteral("[joid=%1] check answers missing for %2 files, they are uploaded").arg(jobId).arg(missing),
        KILN_LOG_HERE);
    job->CheckedCount = job->JobFiles.size();
    OnFileCheckFinished(jobId, !UploadJobTally::isComplete(*job));
}
