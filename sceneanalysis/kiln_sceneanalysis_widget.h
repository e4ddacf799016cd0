#pragma once

#include "kiln_sceneanalysis_export.h"

#include <memory>

#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "kiln_project_types.h"

class QClipboard;
class kiln_messagebox_dialog;
class kiln_scene_table;
class kiln_sceneanalysis;
class Ui_wgtSceneAnalysis;

/**
 * The scene page in the main window's first tab and the one place where scene files enter the client: files
 * dropped on it, handed over from the command line, or copied to the clipboard as file URLs. Every batch goes
 * through the project choice and then to the analysis service it owns. Beyond that it only joins its toolbar, the
 * scene table and the service.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_sceneanalysis_widget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_sceneanalysis_widget)

public:
    /// @p parent is kept as the parent of the page's dialogs; the page itself has no Qt parent.
    explicit kiln_sceneanalysis_widget(QWidget* parent);
    ~kiln_sceneanalysis_widget() override;

    kiln_sceneanalysis* service() const { return m_service; }
    kiln_scene_table* table() const { return m_table; }
    /// Hands scene files (the command line's) to the project choice and the scan, as if dropped.
    void handleInputFiles(QStringList files);

Q_SIGNALS:
    void sigScanDrop(QStringList files, QString projId);
    void sigResize(int width);
    void sigProjectChanged();
    void sigSearchScene(QString text);
    void sigShowProjectInfo(kiln_general_types::Project project);
    void sigCurrentProjChangedEnd(QString id);
    void sigAddExtendedAnalysis(int number, QString body);
    void sigExtendedAnalysisReply(int number, QString reply);
    void sigChangeSkin();
    /// The user asked not to be asked for the project again ("ShowSelectProjDialog", false).
    void sigDonotShowSelectProjDlg(QString key, QVariant value);

protected Q_SLOTS:
    void setCurrentProj(QString id);
    void onSearchScene();
    void onRaiseErrorMsgBox(QString text);
    void onChangedSkin();
    void updateClipboard();
    /// The main window became active: the next clipboard change may bring scene files.
    void onActiveStateChange();
    /// The user minimised the main window.
    void onMinimizedStateChange();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    /// Shows a notice that waited for the main window once that window is shown.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Shows the notice above the main window.
    void showNotice();
    void connectToolbar();
    void connectService();
    void connectTable();
    /// Asks for the project when the settings want it and hands the batch to the service.
    void chooseProjectAndScan(const QStringList& files, bool dropped);
    static QStringList localFiles(const QList<QUrl>& urls);

    const std::unique_ptr<Ui_wgtSceneAnalysis> m_ui;
    kiln_scene_table* m_table = nullptr;
    kiln_sceneanalysis* m_service = nullptr;
    QWidget* m_parentWidget = nullptr;
    kiln_messagebox_dialog* m_messageBox = nullptr;
    QClipboard* m_clipboard = nullptr;
    bool m_clipboardArmed = false;
    QStringList m_enteredFiles;          ///< the paths of the drag over the page, read as it entered
    bool m_noticeWaitsForWindow = false; ///< a notice came while the main window was not shown yet
};
