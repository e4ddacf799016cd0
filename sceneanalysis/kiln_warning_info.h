#pragma once

#include "kiln_sceneanalysis_export.h"

#include <memory>
#include <optional>

#include <QDialog>
#include <QFutureSynchronizer>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QSet>
#include <QString>

#include "kiln_scene_types.h"

class Ui_kiln_warning_info;
class kiln_cleaned_result_writer;

/**
 * The dialog that explains a scene's analysis warnings: the warning texts (with the analyser's ".err" text), the
 * missing files (copy a path, re-check after the user put files in place), the layers with errors and the files
 * that share a name. Re-check runs on the cleaned result writer's thread, behind the file jobs asked for before: it
 * looks for the missing files, gives the scene's files their destinations again and rewrites its cleaned result
 * file; its answer changes the caller's scene, and a dialog told to end while one is on its way ends once it has
 * come. The duplicate check runs on the global pool and is waited for before the dialog goes.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_warning_info : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_warning_info)

public:
    /// @p resultWriter (the analysis service's) outlives the dialog.
    kiln_warning_info(kiln_cleaned_result_writer& resultWriter, bool uploadSceneOnly, int maxPackageType,
                      QWidget* parent);
    ~kiln_warning_info() override;

    /// Fills the dialog from @p scene (which must outlive the call) and runs it modally: 1 "ok", 0 closed.
    int execScene(kiln_scene_types::Scene* scene);
    /// Ends the dialog, or once the re-checks on their way have come.
    void done(int result) override;

Q_SIGNALS:
    /// A duplicate-file check finished (emitted on the pool thread that ran it).
    void sigCheckDuplicateFilesEnd(QMap<QString, QSet<QString>> files);

public Q_SLOTS:
    void onCheckDuplicateFile(QMap<QString, QSet<QString>> files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fillWarnings(kiln_scene_types::Scene* scene);
    QString warningText(const kiln_scene_types::Scene& scene) const;
    void recheck(kiln_scene_types::Scene* scene);
    void checkDuplicateFiles(kiln_scene_types::Scene scene);
    void onTabChanged(int index);
    void showMissingFileMenu(const QPoint& pos);
    void removeTab(QWidget* tab);

    kiln_cleaned_result_writer& m_resultWriter;
    bool m_uploadSceneOnly = false;
    int m_maxPackageType = 1;
    const std::unique_ptr<Ui_kiln_warning_info> m_ui;
    QList<QWidget*> m_dragBlockers;
    QPoint m_dragOffset;
    QFutureSynchronizer<void> m_checks;
    int m_rechecksOnTheirWay = 0;
    std::optional<int> m_endWhenRechecked;
};
