// The user's operations on the scene table: the page's buttons, the rows' buttons, the pager's clear button, the
// row context menu, and the duplicate job's hand-over to the parameter dialog.
#include "kiln_scene_table.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QDir>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QUrl>

#include "kiln_messagebox_dialog.h"
#include "kiln_page_bar.h"
#include "kiln_scene_headerview.h"
#include "kiln_scene_item.h"
#include "kiln_opennotice.h"

using kiln_scene_types::Scene;

namespace {

bool isCommittable(const Scene& scene)
{
    return scene.AnalysisStatus == 3 || scene.AnalysisStatus == 7;
}

/// The folder that holds a scene file; empty when the path names none.
QString sceneFolder(const QString& scenePath)
{
    const QString path = QDir::fromNativeSeparators(scenePath);
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? QString() : path.left(cut == 0 ? 1 : cut);
}

} // namespace

bool kiln_scene_table::fromPushButton() const
{
    return qobject_cast<QAbstractButton*>(sender()) != nullptr;
}

bool kiln_scene_table::confirm(const QString& text)
{
    kiln_messagebox_dialog box(m_page);
    box.setText(text);
    return box.exec() == 1;
}

QList<Scene> kiln_scene_table::checkedScenes() const
{
    QList<Scene> scenes;
    for (int i = 0; i < m_rowsInUse; ++i) {
        if (m_rows.at(i)->checkState() == Qt::Checked)
            scenes.append(m_rows.at(i)->scene());
    }
    return scenes;
}

void kiln_scene_table::clearRowSelection()
{
    // One change of the selection, not one per row: each change sets every row's check box again.
    if (m_list->selectionModel()->hasSelection())
        m_list->clearSelection();
}

void kiln_scene_table::start()
{
    const QList<Scene> scenes = checkedScenes();
    if (scenes.isEmpty())
        return;
    if (fromPushButton())
        clearRowSelection();
    Q_EMIT sigStartScene(scenes);
}

void kiln_scene_table::pause()
{
    const QList<Scene> scenes = checkedScenes();
    if (scenes.isEmpty())
        return;
    if (fromPushButton())
        clearRowSelection();
    Q_EMIT sigPauseScene(scenes);
}

void kiln_scene_table::restart()
{
    const QList<Scene> scenes = checkedScenes();
    if (scenes.isEmpty())
        return;
    if (fromPushButton())
        clearRowSelection();
    Q_EMIT sigRestartScene(scenes);
}

void kiln_scene_table::remove()
{
    const QList<Scene> scenes = checkedScenes();
    if (scenes.isEmpty() || !confirm(tr("Are you sure to delete those scene?")))
        return;
    removeChecked(scenes);
}

void kiln_scene_table::removeChecked(const QList<Scene>& scenes)
{
    for (const Scene& scene : scenes)
        m_scenes.remove(scene.SceneId);
    Q_EMIT sigSceneCountChanged(m_scenes.count());
    reshowPage();
    emitNumChanged();
    Q_EMIT sigRemoveScene(scenes);
}

void kiln_scene_table::commit()
{
    const QList<Scene> scenes = checkedScenes();
    if (!scenes.isEmpty())
        commitChecked(scenes);
}

void kiln_scene_table::commitChecked(const QList<Scene>& scenes)
{
    QList<Scene> committable;
    for (const Scene& scene : scenes) {
        if (isCommittable(scene))
            committable.append(scene);
    }
    for (const Scene& scene : qAsConst(committable))
        m_scenes.remove(scene.SceneId);
    Q_EMIT sigSceneCountChanged(m_scenes.count());
    reshowPage();
    emitNumChanged();
    Q_EMIT sigUpload(committable);
}

void kiln_scene_table::priority()
{
    const QList<Scene> scenes = checkedScenes();
    if (!scenes.isEmpty())
        prioritiseChecked(scenes);
}

void kiln_scene_table::prioritiseChecked(const QList<Scene>& scenes)
{
    QList<kiln_scene_list::Entry> moved;
    QList<Scene> movedScenes;
    for (const Scene& scene : scenes) {
        if (scene.AnalysisStatus != 1)
            continue;
        if (kiln_scene_list::Entry entry = m_scenes.takeFromCurrent(scene.SceneId)) {
            moved.append(entry);
            movedScenes.append(scene);
        }
    }
    m_scenes.insertAfterAnalysing(moved);
    reshowPage();
    Q_EMIT sigPriorityScene(movedScenes);
}

void kiln_scene_table::priorityScene(Scene scene)
{
    if (scene.AnalysisStatus != 1)
        return;
    const kiln_scene_list::Entry entry = m_scenes.takeFromCurrent(scene.SceneId);
    if (!entry)
        return;
    m_scenes.insertAfterAnalysing({entry});
    reshowPage();
    Q_EMIT sigPriorityScene({scene});
}

void kiln_scene_table::commitScene(Scene scene)
{
    if (!isCommittable(scene))
        return;
    removeScene(scene);
    emitNumChanged();
    Q_EMIT sigUpload({scene});
}

void kiln_scene_table::removeFromTable(Scene scene)
{
    if (!confirm(tr("Are you sure to delete those scene?")))
        return;
    removeScene(scene);
    emitNumChanged();
    Q_EMIT sigRemoveScene({scene});
    setHeaderCheckFromSelection();
}

void kiln_scene_table::clearScenes()
{
    if (m_scenes.isEmpty() || !confirm(tr("Are you sure to clear all scenes?")))
        return;
    clear();
    m_scenes.clear();
    Q_EMIT sigSceneCountChanged(0);
    Q_EMIT sigCurrentStateCountChanged(0);
    Q_EMIT sigClear();
}

void kiln_scene_table::slotAnalysisPath()
{
    const QList<Scene> scenes = checkedScenes();
    if (scenes.size() != 1)
        return;
    const QString folder = sceneFolder(scenes.first().SceneFile.path);
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // The one opener of the client, given the folder as a local file URL: no command line is built from the path.
    kiln_opennotice::openFolder(m_page, folder);
}

void kiln_scene_table::copyCmdline()
{
    const QList<Scene> scenes = checkedScenes();
    if (scenes.size() == 1)
        Q_EMIT sigCopyCmdline(scenes.first());
}

void kiln_scene_table::contextMenu(const QPoint& /*pos*/)
{
    struct Entry
    {
        const char* icon;
        const char* text;
        void (kiln_scene_table::*slot)();
    };
    static const Entry entries[] = {
        {":/menu-icon/start.png", QT_TR_NOOP("start analysis"), &kiln_scene_table::start},
        {":/menu-icon/pause.png", QT_TR_NOOP("stop analysis"), &kiln_scene_table::pause},
        {":/menu-icon/restart.png", QT_TR_NOOP("re-analysis"), &kiln_scene_table::restart},
        {":/menu-icon/delete.png", QT_TR_NOOP("delete"), &kiln_scene_table::remove},
        {":/menu-icon/submit.png", QT_TR_NOOP("commit"), &kiln_scene_table::commit},
        {":/menu-icon/priority.png", QT_TR_NOOP("priority"), &kiln_scene_table::priority},
        {":/menu-icon/open-dir.png", QT_TR_NOOP("path"), &kiln_scene_table::slotAnalysisPath},
    };
    enum { Start, Stop, Reanalyse, Delete, Commit, Priority, Path };

    auto* row = qobject_cast<kiln_scene_item*>(sender());
    if (!row)
        return;
    QMenu menu(m_list);
    menu.setObjectName(QStringLiteral("sceneAnalysisListMenu"));
    QList<QAction*> actions;
    for (const Entry& entry : entries) {
        QAction* action = menu.addAction(QIcon(QLatin1String(entry.icon)), tr(entry.text));
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, entry.slot);
        actions.append(action);
    }
    if (row->checkState() != Qt::Checked) {
        // The menu then acts on this row alone.
        clearRowSelection();
        row->setChecked(true);
    }
    const QList<Scene> scenes = checkedScenes();
    actions[Delete]->setEnabled(!scenes.isEmpty());
    actions[Path]->setEnabled(scenes.size() == 1);
    for (const Scene& scene : scenes) {
        switch (scene.AnalysisStatus) {
        case 1:
            actions[Stop]->setEnabled(true);
            actions[Priority]->setEnabled(true);
            break;
        case 2:
        case 8:
        case 9:
            actions[Stop]->setEnabled(true);
            break;
        case 3:
        case 7:
            actions[Commit]->setEnabled(true);
            actions[Reanalyse]->setEnabled(true);
            break;
        case 4:
        case 5:
            actions[Reanalyse]->setEnabled(true);
            break;
        case 6:
            actions[Start]->setEnabled(true);
            actions[Reanalyse]->setEnabled(true);
            break;
        default:
            break;
        }
    }
    menu.exec(QCursor::pos());
}

void kiln_scene_table::onDuplicateJobRep2ParamSetST(Scene scene, kiln_scene_types::Project project)
{
    // A row of its own for the copy, never shown in the list; it lives for this hand-over only.
    kiln_scene_item row(this, scene, m_data, m_resultWriter, m_header, m_page);
    const auto asked = connect(this, &kiln_scene_table::sigDuplicateJobRep2ParamSetST, &row,
                               &kiln_scene_item::onDuplicateJobRep2ParamSet);
    connect(&row, &kiln_scene_item::sigCommit, this, &kiln_scene_table::commitCopyScene);
    Q_EMIT sigDuplicateJobRep2ParamSetST(scene, project);
    disconnect(asked);
}

void kiln_scene_table::commitCopyScene(Scene scene)
{
    Q_EMIT sigCommitCopyScene(scene);
}
