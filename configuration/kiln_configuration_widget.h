#pragma once

#include "kiln_configuration_export.h"

#include <QDialog>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "kiln_auth_types.h"
#include "kiln_dcc_discovery.h"
#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_settings_store.h"
#include "kiln_transfer_settings.h"
#include "tarn_types.h"

class kiln_filewatcher;
class kiln_http;
class kiln_pluginoptions;
class QIntValidator;
class QPushButton;
class QTableWidgetItem;
class Ui_wgtConfiguration;

/**
 * The client's settings dialog and, at the same time, its settings store: it reads the per-user and default
 * settings at log-in, answers lookups by key (from any thread), writes back on Apply, builds the transfer
 * configuration of the user's region, finds the installed DCC applications and keeps the project list.
 *
 * Pages: General, Version, Transfer, Personal, Project. The window is frameless, shadowed and modal when shown.
 */
class KILN_CONFIGURATION_EXPORT kiln_configuration_widget : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_configuration_widget)

public:
    /// Chooses a folder: (parent, caption, start folder) -> the folder, empty when cancelled.
    using FolderChooser = std::function<QString(QWidget*, const QString&, const QString&)>;

    kiln_configuration_widget(kiln_general_types::GeneralSet& generalSet, kiln_http* http, QWidget* parent = nullptr);
    ~kiln_configuration_widget() override;

    /// Refreshes every page from the stored values and shows the window modally.
    void ShowConf(bool versionPage);
    QStringList GetCameraList() const;
    /// The value form of the lookup: -1 for an unknown key.
    QVariant GetGeneralOpt(const QString& key) const;
    /// The Aspera account of the transfer-credentials reply; neither the reply nor the account is ever logged.
    void SetTransmissionSecret(const QJsonDocument& reply);

    kiln_dcc_discovery::RenderList GetRenderList(kiln_general_types::RENDERTYPE type) const;
    QStringList GetVersionList() const;
    QStringList GetOldMax() const;
    QMap<QString, QStringList> GetPyVersions() const;
    bool NeedRemindUserToInstallMAXPlugin() const;

    /// Replaces the folder chooser of the pages (tests); an empty function restores QFileDialog.
    static void setFolderChooser(FolderChooser chooser);
    /// The settings store behind the lookups.
    const kiln_settings_store& store() const { return m_store; }
    /// The DCC plug-in installer the window owns.
    kiln_pluginoptions* pluginOptions() const { return m_pluginOptions; }
    /// The watcher of the monitored scene folders.
    kiln_filewatcher* fileWatcher() const { return m_fileWatcher.get(); }

Q_SIGNALS:
    void SigTarnParams(TarnTransConfig config);
    void sigGetProjectList();
    void SigMaxConcurrence(TARNCMDTYPE type, int count);
    void sigCreateProject();
    void sigDeleteProject(kiln_general_types::Project project);
    void sigSetCurrentProject(QString projectId);
    void sigEditProject(kiln_general_types::Project project);
    void sigConfChanged();
    void sigLog(int loggerId, int level, QString text, const wchar_t* file, int line);
    void sigNewProject(kiln_general_types::Project project, bool current);
    void sigCurrentProject(QString projectId);
    void sigUpdatePluginCfg(QVariantMap config);
    void sigUpdatePluginTriggered();
    void sigUpdatePluginStatus(QString strMsg = QString());
    void sigInstallPlugin(int mode);
    void sigCopyC4dPyp(QString folder, QString pyKey);
    void sigUpdateProjectFalsh(QMap<QString, kiln_general_types::Project> projects);
    /// A notice for the user: the per-user settings file was damaged and set aside.
    void sigNotice(QString text);

public Q_SLOTS:
    void SetNewProject(kiln_general_types::Project project, bool current);
    void UpdateProject(kiln_general_types::Project project);
    void DeleteProjectToTab(kiln_general_types::Project project);
    void SetCurrentProjectToTab(QString projectId);
    void SetCurrentUserInfo(kiln_general_types::AuthSet::LoginInfo login);
    void CurrentSubCenterChanged(QVariantMap serverMap);
    /// The reference form of the lookup, for other threads: an unknown key leaves @p value unchanged.
    void GetGeneralOpt(QString key, QVariant& value);
    void SetLogger(int loggerId);
    void SetTransferLink(QVariantMap lines);
    void OnChangeSkin();
    void OnWriteLog(int logLevel, QString strLog, const wchar_t* func, int line);
    void UpdateShowSelectProjDlgValue(QString unused, QVariant value);
    /// One installation run over the DCC table: mode 0 refills it first, mode 1 reports to the user.
    void OnPluginInstall(int mode);

protected Q_SLOTS:
    void EnableApply();
    void TriggerApply();
    void TriggerCancel();
    void HandleTransferModeChanged(int index);
    void HandleRadioButtonChanged();
    void SpeedTest();
    void InsertRenderPath();
    void InsertNewItemToTable(kiln_general_types::Project project, bool current);
    void DeleteProject();
    void EditProject();
    void SetCurrentProject();
    void SetProjectToCurrent(QString projectId);
    void setTransferCurrentIndex();
    void DeleteCamera();
    void AddMonitorItem();
    void DeleteMonitorPath();
    void CreateCamera();
    /// Stores @p entries joined by "&" under @p key of the per-user file, or removes the key when there are none.
    void storeList(const QString& key, const QStringList& entries);
    void UpdateCamera();
    void InsertItemToCamera(QString name);
    void OnPluginInstallmanually();
    void SelectPathSuffix();
    void OnSelectDefaultDownloadPath();
    void OnSelectAnalysisCachePath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Shell
    void InitElements();
    void InitUiElements();
    void InitlwtConfiguration();
    void RetranslateUi();
    void fitToPages();
    void ChangeLanguage();
    void CreateAction();
    void InitUiSettings();
    void log(int level, const QString& text, const wchar_t* file, int line);
    QString chooseFolder(const QString& caption, const QString& start);

    // Store
    void GetConfSettings();
    void InitSettingsFile();
    void ReadGeneralSettings();
    void ReadTransferSettings();
    void ReadPersionalSettings();
    void ShowGeneralSettings();
    /// Applies and stores what the pages hold, the window staying open.
    void applyPending();
    void applyGeneralPage();

    // Transfer
    bool SetTransferParam();
    void SetTransferSettings();
    void ShowTransferSettings();
    void ShowTransferLine();
    void ShowUDTSettings();
    void ShowAsperaSettings();
    void applyTransferPage();
    QString currentMethod() const;
    QString markerPrefix() const;

    // Discovery and Version page
    void ReadSoftVersion();
    void GetAppVersion();
    void ShowSoftwareVersion();
    QString analyzerFileName(const QString& application) const;

    // Project page
    void ShowProjectList();
    QString nodePoolName(const QString& poolId) const;
    int rowOfProject(const QString& projectId) const;
    /// The name column as wide as its longest name, within the room the table has beside its other columns.
    void fitProjectNames();
    void writeCurrentProject(const QString& projectId);

    // Personal page
    void ShowPersionSettings();
    void InsertItemToMonitor(const QString& folder);
    void UpdateMonitor();

    std::unique_ptr<Ui_wgtConfiguration> ui;
    kiln_general_types::GeneralSet& m_generalSet;
    kiln_http* m_http = nullptr;
    int m_loggerId = -1;

    kiln_settings_store m_store;
    std::unique_ptr<QSettings> m_userSettings;
    std::unique_ptr<QSettings> m_defaultSettings;
    kiln_general_types::AuthSet::LoginInfo m_login;
    QString m_userName;
    QString m_serverId;
    bool m_installing = false;
    bool m_built = false;

    // Transfer
    kiln_transfer_settings m_transfer;
    kiln_transfer_lines m_lines;
    QVariantMap m_serverMap;
    kiln_transfer_limits m_limits;
    QMap<int, QString> m_allowed;
    kiln_aspera_account m_aspera;
    bool m_asperaAnswered = false; ///< the service's transfer-credentials reply has come
    bool m_asperaAwaited = false;  ///< the stored Aspera method waits for that reply; FTP in the meantime
    bool m_populated = false;

    // Discovery
    kiln_dcc_discovery m_discovery;

    // Projects
    QMap<QString, kiln_general_types::Project> m_projects;
    QPointer<QPushButton> m_currentSetButton;
    QPointer<QPushButton> m_currentDeleteButton;

    // Plug-ins, monitored folders
    kiln_pluginoptions* m_pluginOptions = nullptr;
    std::unique_ptr<kiln_filewatcher> m_fileWatcher;

    // Personal
    QStringList m_monitorPaths;
    QStringList m_cameras;

    QIntValidator* m_analysisValidator = nullptr;
    QIntValidator* m_balanceValidator = nullptr;
    QIntValidator* m_renderValidator = nullptr;
};
