#pragma once

#include "kiln_auth_types.h"
#include "kiln_general_set.h"
#include "kiln_httpparam.h"
#include "kiln_project_types.h"
#include "kiln_rendercore_export.h"
#include "kiln_rendercore_types.h"

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <atomic>

class QTableView;
class QTimer;
class kiln_data;
class kiln_http;
class kiln_model;
class kiln_rendercore_services;
class kiln_ui;

/**
 * The render-job page's controller and the library's only door: it owns the page, the data feed and the request
 * services and joins them; the main window feeds its relay signals with the service's replies, the log-in record,
 * the watched jobs and the pushed job events, and listens to its outgoing signals (downloads, output folders, the
 * job count, log lines).
 *
 * One per main window, reachable through getInstance() from the start of its constructor until its destructor
 * starts. The two push slots run on the push channel's delivery thread: they only decode and emit.
 */
class KILN_RENDERCORE_EXPORT kiln_rendercore : public QObject
{
    Q_OBJECT

public:
    explicit kiln_rendercore(const kiln_general_types::GeneralSet& generalSet);
    ~kiln_rendercore() override;

    static kiln_rendercore* getInstance();
    kiln_ui* Widget() const { return m_page; }
    kiln_data* data() const { return m_data; }
    kiln_rendercore_services* services() const { return m_services; }

    void setLogger(int id) { m_loggerId = id; }
    int getLoggerId() const { return m_loggerId; }
    kiln_general_types::AuthSet::LoginInfo getLoginInfo() const;

    /// True when the push channel watches @p jobId.
    bool isWatched(const QString& jobId) const;
    /// True when the push channel watches @p jobId and its automatic download is not removed (state 2).
    bool isAutoDownloadWatched(const QString& jobId) const;
    /**
     * Feeds the relay signals from the HTTP engine's replies (lists, operations, task logs, previews, downloads)
     * and sends sigHttpReq through it. The one place where the engine and this library meet.
     */
    void connectService(kiln_http* engine);

    /// The shortest time between two refreshes that pushed events cause (the engine's dispatch tick, 500 ms).
    void setPushRefreshInterval(int ms);

public Q_SLOTS:
    void slotLogin(kiln_general_types::AuthSet::LoginInfo loginInfo);
    void slotJobStatusChanged(const QString& strData);
    void slotWebsocketStatusChanged(const QString& strData);
    void slotLatestWebInfo(QList<kiln_general_types::WebInfo> lstWebInfo);
    void setCountPerPage(int count);
    void slotGetJobList(kiln_httpparam params, QJsonDocument doc);

private Q_SLOTS:
    void slotChangeModel(K_TYPE type);

Q_SIGNALS:
    void sigChangedSkin();
    void sigOpenDir(QString strTagId, QString strPath, QString strRenderPath);
    void sigRefreshJobs();
    void sigJobs(kiln_httpparam params, QJsonDocument doc);
    void sigFrames(kiln_httpparam params, QJsonDocument doc);
    void sigJobInfo(kiln_httpparam params, QJsonDocument doc);
    void sigJobOperations(kiln_httpparam params, QJsonDocument doc);
    void sigRepairJob(kiln_httpparam params, QJsonDocument doc);
    void sigFrameOperations(kiln_httpparam params, QJsonDocument doc);
    void sigLogin(kiln_httpparam params, QJsonDocument doc);
    void sigTags(kiln_httpparam params, QJsonDocument doc);
    void sigTaskLog(kiln_httpparam params, QJsonDocument doc);
    void sigDownloadJobs(kiln_general_types::AuthSet::LoginInfo loginInfo, QVariantList lstJobs,
                         bool bFrameRequest = false);
    void sigGetDownloadFiles(QString strJobId, QVariant userData);
    void sigGetDownloadFiles(QStringList lstJobIds, QVariant userData);
    void sigHttpReq(kiln_httpparam params, bool& bAdded);
    void sigTotalJobs(int total);
    void sigRealTotalJobs(int total, QPrivateSignal);
    void sigWriteLog(int mId, int logLevel, QString log, const wchar_t* fileName, int lineNum);
    void sigRemoveProjectEnd(kiln_general_types::Project project);
    void sigCreateProjectEnd(kiln_general_types::Project project, bool current);
    void sigRTPreviewInfo(kiln_httpparam params, QJsonDocument doc);
    void sigRTPreviewData(kiln_httpparam params, QByteArray data, QString fileName);
    void sigSRPreviewInfo(kiln_httpparam params, QJsonDocument doc);
    void sigSRPreviewData(kiln_httpparam params, QByteArray data, QString fileName);
    void sigJobList(kiln_httpparam params, QJsonDocument doc, QModelIndex parentIndex);
    void sigOverDue();
    void sigReNew();
    void sigAutoRefresh();
    void sigTransErrorInfo(const QMap<int, QStringList>& errorInfo);
    void sigRemoveAutodownload(QString strJobId, QVariantList list);
    void sigGetTasksDownloadFiles(QString strJobId, QString strDownloadId, QVariant userData);

private:
    friend class kiln_data; // emits sigRealTotalJobs

    void init();
    void connectSigSlot();
    /// Keeps each table's current row on its job or task through the refreshes of its list.
    void keepCurrentRows();
    void refreshFromPush();

    static kiln_rendercore* m_instance;

    kiln_ui* m_page = nullptr;
    kiln_data* m_data = nullptr;
    kiln_rendercore_services* m_services = nullptr;
    int m_loggerId = 0;
    QMap<K_TYPE, kiln_model*> m_models;
    QMap<K_TYPE, QTableView*> m_views;
    mutable QMutex m_loginLock; // written on the user-interface thread, read on the push thread too
    kiln_general_types::AuthSet::LoginInfo m_loginInfo;
    QList<kiln_general_types::WebInfo> m_webInfos;
    QHash<QString, int> m_webStates; ///< job id -> automatic-download state of the watched jobs
    const kiln_general_types::GeneralSet* m_generalSet;

    QTimer* m_pushRefreshTimer = nullptr;
    bool m_pushRefreshPending = false;
    std::atomic<bool> m_pushRefreshQueued{false};
};
