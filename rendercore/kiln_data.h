#pragma once

#include "kiln_httpparam.h"
#include "kiln_project_types.h"
#include "kiln_rendercore_export.h"
#include "kiln_rendercore_types.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QStringList>

class kiln_model;
class kiln_ui;

/**
 * The data feed of the render-job page: owns the job, task and job-information models, gives them their columns,
 * filter choices and sortable columns, and fills them from the service's list replies. It also turns a job's
 * information into the two-pairs-per-row detail table and keeps the project choices in step with the projects.
 */
class KILN_RENDERCORE_EXPORT kiln_data : public QObject
{
    Q_OBJECT

public:
    explicit kiln_data(kiln_ui* page, QObject* parent = nullptr);
    ~kiln_data() override;

    kiln_ui* page() const { return m_page; }
    QMap<K_TYPE, kiln_model*> getModels() const { return m_models; }
    /// Rebuilds the detail rows from the last job information kept, in the current language.
    void refreshJobInfo();

    // Texts, public for the tests.
    static QString trimStudioPath(const QString& path);
    static QString formatDuration(double seconds);
    /// The information keys of a job of @p jobType.
    static QStringList infoKeys(const QString& jobType);
    QVariantList buildInfoRows(const QJsonObject& info) const;

public Q_SLOTS:
    /// A job list; with a valid @p parentIndex the jobs are the children of that row.
    void slotJobList(kiln_httpparam params, QJsonDocument doc, QModelIndex parentIndex);
    void slotFrameList(kiln_httpparam params, QJsonDocument doc);
    void slotJobInfo(kiln_httpparam params, QJsonDocument doc);
    void slotTagList(kiln_httpparam params, QJsonDocument doc);
    void slotRemoveProjectEnd(kiln_general_types::Project project);
    void slotCreateProjectEnd(kiln_general_types::Project project, bool current);

Q_SIGNALS:
    void sigModelDataChanged(K_TYPE type);
    void sigCurrentFilterChanged(K_TYPE type);
    void sigCurrentSortChanged(K_TYPE type);
    void sigStateSingleChanged(K_TYPE type);
    void sigTotalTaskChanged(int total);
    void sigJobDeleted(QString strJobId);

private:
    void init();
    void initJobModel();
    void initTaskModel();
    void initInfoModel();
    void setInfoKeys(const QString& jobType);
    void fitJobInfo();
    void connectModel(kiln_model* model);

    kiln_ui* m_page = nullptr;
    QMap<K_TYPE, kiln_model*> m_models;
    QStringList m_infoKeys;
};
