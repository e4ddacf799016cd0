#pragma once

#include "kiln_general_set.h"
#include "kiln_httpparam.h"
#include "kiln_rendercore_export.h"
#include "kiln_rendercore_types.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

class kiln_model;
class kiln_ui;

/**
 * Turns what the render-job page asks for into service requests and hands the answers back: the job, task and
 * job-information lists with their paging, search, filter and sort; the job and task operations on the checked
 * rows, with their confirmations and replies; the download hand-over; and the data of the two previews.
 *
 * Lives on the user-interface thread; requests are queued to the HTTP engine and answered through the controller.
 */
class KILN_RENDERCORE_EXPORT kiln_rendercore_services : public QObject
{
    Q_OBJECT

public:
    kiln_rendercore_services(const kiln_general_types::GeneralSet* generalSet, kiln_ui* page,
                             QObject* parent = nullptr);
    ~kiln_rendercore_services() override;

    void setModels(const QMap<K_TYPE, kiln_model*>& models);
    QVariant currentJob() const { return m_currentJob; }
    int jobPage() const { return m_jobPage; }
    int taskPage() const { return m_taskPage; }
    int countPerPage() const { return m_countPerPage; }
    bool inArrears() const { return m_arrears; }

    /// The user-data key of a child-list request: the job id of the parent whose children it asks for.
    static QString parentJobKey() { return QStringLiteral("parent_job_id"); }

public Q_SLOTS:
    // Lists.
    void slotSearcReturnPressed(QString strName);
    void slotCurrentFilterChanged(K_TYPE type);
    void slotCurrentSortOrderChanged(K_TYPE type);
    void slotCountPerPageChanged(int count);
    void slotRefreshFrames();
    void slotRefreshJobs();
    void slotJobCurrentPageChanged(int page);
    void slotTaskCurrentPageChanged(int page);
    void slotParentJobs(QModelIndex index);
    void slotCurrentJob(int nReq, QModelIndex index);
    void slotCurrentJob(int nReq);

    // Operations.
    void slotCheckedJobs(int nReq);
    void slotCheckedFrames(int nReq);
    void slotResetFailedFrames();
    void slotResetFailedFrames(QString strJobId);
    void slotDuplicateJob(QString strJobId);
    void slotSetAutodownload(QString strJobId, QVariantList list);
    void slotRemoveAutodownload(QString strJobId, QVariantList list);
    void slotJobOperations(kiln_httpparam params, QJsonDocument doc);
    void slotFrameOperations(kiln_httpparam params, QJsonDocument doc);
    void slotJobDeleted(QString strJobId);
    void slotTaskLog(kiln_httpparam params, QJsonDocument doc);
    void slotOverDue();
    void slotReNew();

    // Previews.
    void slotGetFrames(QVariantMap mapData);
    void slotFramesRep(kiln_httpparam params, QJsonDocument doc);
    void slotGetRTPreviewInfo(QString strTaskId);
    void slotRTPreviewInfo(kiln_httpparam params, QJsonDocument doc);
    void slotGetSRPreviewInfo(QString strJobId);
    void slotSRPreviewInfo(kiln_httpparam params, QJsonDocument doc);
    void slotGetRTPreviewData(QString strTaskId, QString url, QString fileName, int index);
    void slotGetSRPreviewData(QString strJobId, QString url, QString fileName, int index);
    void slotPreviewData(kiln_httpparam params, QByteArray data, QString fileName);

Q_SIGNALS:
    void sigCurrentJobChanged(QVariant data);
    void sigJobCurrentPageChanged(int page);
    void sigTaskCurrentPageChanged(int page);
    void sigTotalJobChanged(int total);
    void sigTotalTaskChanged(int total);
    void sigRTImagePreview(QString strTaskId, QString strJobName, QVariantMap frames);
    void sigRTPreviewInfo(int code, QVariantMap info);
    void sigRTPreviewData(QByteArray data, QString fileName, QVariantMap userData);
    void sigSRPreviewInfo(int code, QVariantMap info);
    void sigSRPreviewData(QByteArray data, QString fileName, QVariantMap userData);

private:
    void requestJobList(bool refresh);
    void requestTaskList();
    void sendJobList(int page, const QVariant& userData, QVariantMap conditions, const QPair<QString, QString>& sort);
    void sendTaskList(int page, int pageSize, const QString& jobId, QVariantMap conditions,
                      const QPair<QString, QString>& sort, const QVariant& userData);
    void sendJobInfo(const QString& jobId, const QString& jobType);
    void send(const kiln_httpparam& params);
    void setJobPage(int page);
    void setTaskPage(int page);
    QSet<QString> checkedIds(K_TYPE type) const;
    QVariantList checkedJobs() const;
    QVariantMap conditionsOf(K_TYPE type) const;
    QPair<QString, QString> sortOf(K_TYPE type) const;
    void doJobOperation(const QStringList& ids, int nReq);
    void handOverJobDownload();
    void setPriority();
    void clearLowerTables();
    void emptyModel(K_TYPE type);
    bool confirm(const QString& text);
    void showFailure(int nReq, int kind);
    QString previewFolder() const;
    void downloadPreviewFile(const QString& url, const QString& destination, const QVariant& userData);

    const kiln_general_types::GeneralSet* m_generalSet;
    kiln_ui* m_page;
    QMap<K_TYPE, kiln_model*> m_models;
    int m_jobPage = 1;
    int m_taskPage = 1;
    int m_countPerPage = 10;
    QPair<QString, QString> m_searchCondition{QStringLiteral("key"), QString()};
    QVariant m_currentJob;
    bool m_arrears = false;
};
