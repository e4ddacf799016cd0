#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_render_type.h"

class QGroupBox;
class QRegularExpressionValidator;

namespace Ui {
class kiln_newproject;
class kiln_proj;
} // namespace Ui

/**
 * The project dialog: creates a project (a type page with name and application, then the details page), edits
 * one (the details page) or shows one read-only. Both pages are frameless modal windows. Lists come from the
 * general settings; each details page asks the HTTP bridge for the node pools again (sigReloadPool) and follows
 * its sigPoolChanged(). The result leaves as the edited project record in a signal: the dialog sends no request.
 *
 * The HTTP bridge is reached by signature ("reLoadPool()", "sigPoolChanged()"), so any bridge object with them
 * serves; none leaves the pool list as the general settings hold it.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_create_project : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_create_project)

public:
    using DirectoryChooser = std::function<QString(QWidget* parent, const QString& title)>;

    kiln_create_project(kiln_general_types::GeneralSet* generalSet, QObject* httpProxy, QWidget* parent = nullptr);
    ~kiln_create_project() override;

    /// The create flow; @p currentSelectable false keeps "set current" checked (a user's first project).
    void execCreate(bool currentSelectable);
    /// The edit flow on a copy of @p project; a project of an unknown application chooses one first.
    void execEdit(kiln_general_types::Project project);
    /// The details page; true with @p project updated when accepted. With @p editable false a read-only view.
    bool execDetails(kiln_general_types::Project& project, bool editable);

    /// Replaces the folder chooser of every dialog (tests); an empty function restores the standard chooser.
    static void setDirectoryChooser(DirectoryChooser chooser);

Q_SIGNALS:
    void sigCreateProject(kiln_general_types::Project project, bool setCurrent);
    /// A project was edited; id and name are those it had.
    void sigEditProject(kiln_general_types::Project project);
    /// A details page opened: the bridge fetches the node pools again.
    void sigReloadPool();

public Q_SLOTS:
    void onApply();
    void onSelectDir();
    void onInitSoftVersion(kiln_general_types::Project proj);
    void onInitNodePool(kiln_general_types::Project& proj);
    void onUpdateNodePool(kiln_general_types::RENDERTYPE type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onPoolChanged();

private:
    bool runTypePage(const QString& name, bool currentSelectable, bool* setCurrent,
                     kiln_general_types::RENDERTYPE* type);
    bool runDetails(kiln_general_types::Project& project, bool editable);
    void setupTypeForm();
    void setupDetailsForm();
    void retranslateForms();
    /// The window's title: the type page's own title, or the project settings for the details page.
    void showWindowTitle();
    void setMargin(int margin);
    void blockDrag(QWidget* widget);
    void onDesignSketchState(int state);
    // The details page's rows and option panel for the project's application, and reading them back.
    void showRows(kiln_general_types::RENDERTYPE type);
    void addPanel(QGroupBox* box, const kiln_general_types::Project& project, bool editable);
    template <typename Panel>
    QWidget* addReadOnlyPanel(const kiln_general_types::Project& project, bool editable,
                              const std::function<void(int)>& gpuChanged);
    void readDetails(kiln_general_types::Project& project) const;

    kiln_general_types::GeneralSet* m_generalSet = nullptr;
    QPointer<QObject> m_httpProxy;
    std::unique_ptr<Ui::kiln_newproject> m_type;
    std::unique_ptr<Ui::kiln_proj> m_details;
    std::function<void(kiln_general_types::Project&)> m_fillPanel; ///< reads the open page's option panel back
    const std::unique_ptr<QRegularExpressionValidator> m_nameValidator;
    const std::unique_ptr<QRegularExpressionValidator> m_frameValidator;
    QList<QWidget*> m_dragBlocked;
    QPoint m_dragOffset;
    kiln_general_types::Project m_poolProject; ///< the project whose pools the open details page lists
};
