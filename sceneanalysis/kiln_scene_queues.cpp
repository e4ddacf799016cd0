#include "kiln_scene_queues.h"

namespace kiln_scene_types {

int SceneList::indexOf(const QString& sceneId) const
{
    if (!contains(sceneId))
        return -1;
    for (int i = 0; i < m_scenes.size(); ++i) {
        if (m_scenes.at(i).SceneId == sceneId)
            return i;
    }
    return -1;
}

void SceneList::append(const Scene& scene)
{
    m_scenes.append(scene);
    ++m_count[scene.SceneId];
}

void SceneList::append(const QList<Scene>& scenes)
{
    for (const Scene& scene : scenes)
        append(scene);
}

void SceneList::prepend(const QList<Scene>& scenes)
{
    m_scenes = scenes + m_scenes;
    for (const Scene& scene : scenes)
        ++m_count[scene.SceneId];
}

Scene SceneList::takeFirst()
{
    Scene scene = m_scenes.takeFirst();
    if (--m_count[scene.SceneId] <= 0)
        m_count.remove(scene.SceneId);
    return scene;
}

int SceneList::removeAll(const QString& sceneId)
{
    if (!contains(sceneId))
        return 0;
    int removed = 0;
    for (int i = m_scenes.size() - 1; i >= 0; --i) {
        if (m_scenes.at(i).SceneId == sceneId) {
            m_scenes.removeAt(i);
            ++removed;
        }
    }
    m_count.remove(sceneId);
    return removed;
}

void SceneList::clear()
{
    m_scenes.clear();
    m_count.clear();
}

SceneQueue* SceneData::queue(int number)
{
    switch (number) {
    case 0:
        return &waiting;
    case 1:
        return &paused;
    case 2:
        return &ended;
    case 3:
        return &committed;
    case 4:
        return &failed;
    default:
        return nullptr;
    }
}

} // namespace kiln_scene_types
