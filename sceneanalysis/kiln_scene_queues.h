#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_scene_types.h"

namespace kiln_scene_types {

/**
 * A list of scenes that also knows, by id, which scenes it holds, so that the look-ups of every dropped file stay
 * flat however many scenes there are. Scenes are equal when their ids are; the order is the list's.
 */
class KILN_SCENEANALYSIS_EXPORT SceneList
{
public:
    bool isEmpty() const { return m_scenes.isEmpty(); }
    int size() const { return m_scenes.size(); }
    const Scene& at(int i) const { return m_scenes.at(i); }
    /// An entry for changes that keep its id.
    Scene& operator[](int i) { return m_scenes[i]; }
    const QList<Scene>& toList() const { return m_scenes; }

    bool contains(const QString& sceneId) const { return m_count.contains(sceneId); }
    bool contains(const Scene& scene) const { return contains(scene.SceneId); }
    /// The first entry with this id, or -1.
    int indexOf(const QString& sceneId) const;

    void append(const Scene& scene);
    void append(const QList<Scene>& scenes);
    void prepend(const QList<Scene>& scenes);
    Scene takeFirst();
    Scene takeAt(int i);
    /// Removes every entry with this id; returns how many went.
    int removeAll(const QString& sceneId);
    void clear();

private:
    QList<Scene> m_scenes;
    QHash<QString, int> m_count; ///< id -> entries with it
};

/// The lock, wait condition and loop watcher of one queue.
struct SceneQueueSync
{
    SceneQueueSync() = default;
    SceneQueueSync(const SceneQueueSync&) = delete;
    SceneQueueSync& operator=(const SceneQueueSync&) = delete;

    QMutex mutex;
    QWaitCondition condition;
    QFutureWatcher<int> watcher;
};

struct SceneQueue
{
    SceneQueueSync sync;
    SceneList scenes;
};

/// One drop of files with the project chosen for them.
struct ScanRequest
{
    ScanRequest() = default;
    ScanRequest(const QStringList& f, const QString& p, const QList<Scene>& s)
        : files(f)
        , projId(p)
        , scenes(s)
    {
    }
    QStringList files;
    QString projId;
    /// One per file, taken in (and stored) as the drop arrived; an empty SceneId where the file was refused.
    QList<Scene> scenes;
};

struct SceneScan
{
    SceneQueueSync sync;
    QList<ScanRequest> requests;
};

/**
 * The general settings, the projects and the five scene queues. `general`, `projects` and `current` are written on
 * the user-interface thread and read by the engine's loops as well, so both sides hold `settingsLock` for them.
 */
struct SceneData
{
    mutable QMutex settingsLock;
    kiln_general_types::GeneralSet general;
    QList<kiln_general_types::Project> projects;
    kiln_general_types::Project current;
    SceneQueue waiting;   ///< A, number 0
    SceneQueue ended;     ///< B, number 2
    SceneQueue failed;    ///< C, number 4
    SceneQueue paused;    ///< D, number 1
    SceneQueue committed; ///< E, number 3

    /// The queue of a queue number, or nullptr for an unknown number.
    KILN_SCENEANALYSIS_EXPORT SceneQueue* queue(int number);
};

struct SceneCompress
{
    SceneQueueSync pendingSync;
    SceneList pending;
    SceneQueueSync packingSync;
    SceneList packing;
};

} // namespace kiln_scene_types
