#pragma once

#include "kiln_file_stat.h"
#include "kiln_http_export.h"
#include "kiln_httpparam.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>

class QThread;
class kiln_httpmanager;
class kiln_httpdownload;
class kiln_httpchecker;

/**
 * The one HTTP engine of the client process. Callers fill a kiln_httpparam with one builder and hand it to
 * httpRequest(); the engine queues it on its manager thread, sends due requests on every dispatch tick (500 ms),
 * adds the user's token once logged in, and answers on the reply signal of the request id with a copy of the
 * record and the reply's JSON document. A failed request is answered on the same signal with an error document
 * ({"ret": non-zero, "errMsg": text}); a receiver tells failure from success by "ret".
 *
 * Downloads (downloadRequest) and the following of server-side jobs run on two more threads of their own.
 * Reply signals are emitted on the worker threads; receivers elsewhere get them queued.
 */
class KILN_HTTP_EXPORT kiln_http : public QObject
{
    Q_OBJECT

public:
    kiln_http();
    ~kiln_http() override;
    kiln_http(const kiln_http&) = delete;
    kiln_http& operator=(const kiln_http&) = delete;

    static kiln_http* getInstance();

    void setLogger(int id);
    int getLoggerId();

    /// The log-in in force (user name, password, token, client id, server URL): the user counts as logged in, and
    /// a non-empty server URL becomes the base of the service URLs. Requests dispatched after the call see it.
    void setUserLoginData(QString username, QString password, QString token, QString clientId, QString serverUrl);
    QString getUsername() const;
    QString getPasword() const;

    /// Counted by the sender for every reply without a network error (only while failures are pending).
    void incSuccessTimes();
    /// Counted by the sender for every reply that failed on a closed connection; the eleventh raises sigHttpError.
    void doWithErrorHttpRsp();
    /// Failures above this many (without six successes between) raise sigHttpError; 10. For tests.
    void setLostConnectionLimit(int failures);
    /// Called by the sender for a reply in which the service refuses the logged-in user's token.
    void doWithRefusedToken();
    /// The service's "ret" for a request whose token it does not accept (any more).
    static constexpr int kRefusedTokenRet = 10006;
    /// An error reply made for a request that did not reach the service or whose answer did not come back (refused,
    /// closed, timed out): the caller cannot know whether the service did the work.
    static bool isConnectionFailure(const QJsonDocument& reply);
    static QJsonDocument markedAsConnectionFailure(const QJsonDocument& reply);

    // Intervals: the defaults are the production values; tests shorten them.
    void setDispatchInterval(int ms); ///< 500 ms
    void setCheckerInterval(int ms);  ///< 10000 ms, the three server-side job polls
    void setDownloadInterval(int ms); ///< 1000 ms, the download worker's tick

public Q_SLOTS:
    /// Files a valid record (request id set) and sets @p bAdded; an invalid one is dropped with @p bAdded false.
    void httpRequest(kiln_httpparam params, bool& bAdded);
    /// Hands a valid download record to the download worker; drops an invalid one.
    void downloadRequest(kiln_httpparam params);
    /// A positive value is stored as the request time-out and runs the 1000 ms expiry tick; zero or less stops
    /// the tick. Requests are never aborted for their age.
    void setExpiration(int seconds);

Q_SIGNALS:
    void sigAddRequest(kiln_httpparam params, int nPos);
    void sigDownloadRequest(kiln_httpparam params);
    /// Aborts the in-flight request whose record has this uid; it is answered with the cancelled-operation error.
    void sigAbortReq(QString strReqUid);

    void sigJobsRep(kiln_httpparam params, QJsonDocument doc);
    void sigJobInfoRep(kiln_httpparam params, QJsonDocument doc);
    void sigJobOperationsRep(kiln_httpparam params, QJsonDocument doc);
    void sigJobOutputRep(kiln_httpparam params, QJsonDocument doc);
    void sigJobSubmitRep(kiln_httpparam params, QJsonDocument doc);
    /// The job list and job information asked for by kiln_httpparam::findJobs() and findJobInfo(), apart from the
    /// render-job page's.
    void sigJobFindRep(kiln_httpparam params, QJsonDocument doc);
    void sigTagsRep(kiln_httpparam params, QJsonDocument doc);
    void sigCreateTagRep(kiln_httpparam params, QJsonDocument doc);
    void sigDeleteTagRep(kiln_httpparam params, QJsonDocument doc);
    void sigUpdateTagRep(kiln_httpparam params, QJsonDocument doc);
    void sigLoginRep(kiln_httpparam params, QJsonDocument doc);
    void sigLogoutRep(kiln_httpparam params, QJsonDocument doc);
    void sigUserInfoRep(kiln_httpparam params, QJsonDocument doc);
    void sigTransferParamRep(kiln_httpparam params, QJsonDocument doc);
    void sigProjectListRep(kiln_httpparam params, QJsonDocument doc);
    void sigPoolListRep(kiln_httpparam params, QJsonDocument doc);
    void sigFtpLoginRep(kiln_httpparam params, QJsonDocument doc);
    void sigSubcenterRep(kiln_httpparam params, QJsonDocument doc);
    void sigFramesRep(kiln_httpparam params, QJsonDocument doc);
    void sigFrameOutputRep(kiln_httpparam params, QJsonDocument doc);
    void sigFrameOperationsRep(kiln_httpparam params, QJsonDocument doc);
    /// Declared for callers' wiring; no request is answered on it.
    void sigFrameRequest(kiln_httpparam params, QJsonDocument doc);
    void sigFileExtractRep(kiln_httpparam params, QJsonDocument doc);
    void sigFileAsyncExtractRep(kiln_httpparam params, QJsonDocument doc);
    void sigFileAsyncArchiveRep(kiln_httpparam params, QJsonDocument doc);
    void sigAsyFilesCheckRep(kiln_httpparam params, QJsonDocument doc);

    /// Server-side extractions that ended (or a refused start), ordered by job id.
    void sigFileAsyncExtractDoneRep(QList<kiln_file_stat> mapResult);
    /// Server-side archive jobs that ended (or one failed result per job of a refused start).
    void sigFileAsyncArchiveDoneRep(QList<kiln_file_stat> mapResult);
    /// A server-side file check that ended: the start request's user data and the job's status item (its
    /// "status" is 2 for success, 3 for failure); for a refused start, the whole reply document.
    void sigFileAsyncCheckDoneRep(QVariant userData, QJsonDocument doc);

    void sigFileAsyncRextractStatusRep(kiln_httpparam params, QJsonDocument doc);
    void sigFileAsyncArchiveStatusRep(kiln_httpparam params, QJsonDocument doc);
    void sigAsyFilesCheckStatusRep(kiln_httpparam params, QJsonDocument doc);
    void sigAutoDownloadRep(kiln_httpparam params, QJsonDocument doc);
    /// Declared for callers' wiring; the accelerate reply arrives on sigJobOperationsRep.
    void sigAccelerateRep(kiln_httpparam params, QJsonDocument doc);
    void sigAuthUrlRep(kiln_httpparam params, QJsonDocument doc);
    void sigCheckUpdateRep(QJsonDocument doc);
    void sigGetUpdateInfo(QJsonDocument doc);
    void sigGetUpdateSubfilesRep(QJsonDocument doc);
    void sigAnnounceRep(kiln_httpparam params, QJsonDocument doc);
    void sigAdInfoRep(kiln_httpparam params, QJsonDocument doc);
    void sigRepairJobRep(kiln_httpparam params, QJsonDocument doc);
    void sigDuplicateJobRep(kiln_httpparam params, QJsonDocument doc);
    void sigJobPriorityRep(kiln_httpparam params, QJsonDocument doc);
    void sigTaskLogRep(kiln_httpparam params, QJsonDocument doc);
    void sigTaskScreenRep(kiln_httpparam params, QJsonDocument doc);
    void sigSplitRenderPreviewRep(kiln_httpparam params, QJsonDocument doc);
    void sigTransSecretRep(kiln_httpparam params, QJsonDocument doc);
    void sigCheckFilesRep(kiln_httpparam params, QJsonDocument doc);
    void sigGetErrorCode(kiln_httpparam params, QJsonDocument doc);

    /// The end of one download: the record, the bytes (only for a successful download into memory) and the path
    /// of the written file (only for a successful download into a folder). Both empty means failure.
    void sigDownloadDoneRep(kiln_httpparam params, QByteArray byteArray, QString strDestFile = QString());

    void sigWriteLog(int mId, int logLevel, QString log, const wchar_t* fileName, int lineNum);

    void sigDispatchReqs();
    void sigCheckExpired();
    void sigExtractDispather();
    void sigArchiveDispather();
    void sigFileCheckDispather();

    /// The connection is considered lost: more than 10 closed-connection failures without 6 successes between.
    void sigHttpError();
    /// A request failed because the service could not be reached; emitted for every such failure.
    void sigServiceUnreachable();
    /// A reply came without a network error: the service was reached. Emitted for every such reply.
    void sigServiceReached();
    /// The service no longer accepts the session's token (it was restarted or ended the session): only a new
    /// log-in helps. Emitted for every refused reply.
    void sigSessionLost();
    /// True when a request that shows a waiting indicator is sent, false once its answer is handled.
    void sigShowLoading(bool show);

protected:
    void timerEvent(QTimerEvent* event) override;

private Q_SLOTS:
    void slotSetExtractEnabled(bool enable);
    void slotSetArchiveEnabled(bool enable);
    void slotSetFileCheckEnabled(bool enable);
    void slotAdInfoRep(kiln_httpparam params, QJsonDocument doc);

private:
    void setTimerEnabled(bool enable, int& timerId);
    void stopThread(std::unique_ptr<QThread>& thread);

    static kiln_http* m_instance;

    std::unique_ptr<QThread> m_managerThread;
    std::unique_ptr<QThread> m_checkerThread;
    std::unique_ptr<QThread> m_downloadThread;
    kiln_httpmanager* m_manager = nullptr;
    kiln_httpchecker* m_checker = nullptr;
    kiln_httpdownload* m_download = nullptr;

    int m_loggerId = 0;
    int m_errorCount = 0;
    unsigned int m_successCount = 0;
    std::atomic<int> m_lostConnectionLimit{10}; ///< set on the user-interface thread, read on the manager thread

    int m_dispatchInterval = 500;
    int m_checkerInterval = 10000;
    int m_expiryTimer = 0;
    int m_dispatchTimer = 0;
    int m_extractTimer = 0;
    int m_archiveTimer = 0;
    int m_fileCheckTimer = 0;
};
