#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include "kiln_general_set.h"
#include "kiln_project_types.h"

#include <memory>

namespace Ui {
class wgtProject;
}

/**
 * The current-project bar in the corner of the main window's page tabs. It holds the client's projects by id and
 * the current project, shows the current project's name, lists all projects in a drop-down and offers
 * "New Project". Creating, editing and showing a project run the project dialog; the dialog's results go to the
 * HTTP bridge, reached by signature ("createProject(kiln_general_types::Project,bool)",
 * "updateProject(kiln_general_types::Project)", and its reply "sigCreateProjectEnd(kiln_general_types::Project,bool)").
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_project : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_project)

public:
    /// None of the pointers is owned; @p dialogParent is the parent of every project dialog.
    kiln_project(kiln_general_types::GeneralSet* generalSet, QWidget* settingsWindow, QObject* httpProxy,
                 QWidget* dialogParent);
    ~kiln_project() override;

    QMap<QString, kiln_general_types::Project> projects() const { return m_projects; }
    QString currentProjectId() const { return m_currentId; }

Q_SIGNALS:
    /// A project has just been made current (its id).
    void sigCurrentProjectChanged(QString id);

public Q_SLOTS:
    void onLoadProject(QList<kiln_general_types::Project> projList, QString strCurrentId);
    void onSetCurrent(QString id);
    void onCreateProject();
    void onEditProject(kiln_general_types::Project project);
    void onShowProject(kiln_general_types::Project project);
    void onSelectProject();
    void onChangedSkin();
    void onUpdateProjectFlash(QMap<QString, kiln_general_types::Project> projects);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void onCreateProjectEnd(kiln_general_types::Project project, bool setCurrent);
    void onProjectEdited(kiln_general_types::Project project);

private:
    void showCurrentName();
    void setButtonState(const QString& state);

    kiln_general_types::GeneralSet* m_generalSet = nullptr;
    QPointer<QWidget> m_settingsWindow;
    QPointer<QObject> m_httpProxy;
    QPointer<QWidget> m_dialogParent;
    const std::unique_ptr<Ui::wgtProject> ui;
    QMap<QString, kiln_general_types::Project> m_projects;
    QString m_currentId;
};
