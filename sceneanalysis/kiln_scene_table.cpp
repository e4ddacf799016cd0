#include "kiln_scene_table.h"

#include <utility>

#include <QEvent>
#include <QLayout>
#include <QListWidget>
#include <QMutexLocker>

#include "kiln_page_bar.h"
#include "kiln_prerender.h"
#include "kiln_scene_headerview.h"
#include "kiln_scene_item.h"
#include "kiln_scene_queues.h"
#include "kiln_scene_texts.h"

using kiln_general_types::GeneralSet;
using kiln_general_types::Project;
using kiln_scene_types::Scene;

namespace {

const int kRowHeight = 30;
const int kStateColumn = 3;
const int kProjectColumn = 1;

QVariant filterEntry(const QString& text, const QVariant& value)
{
    QVariantMap entry;
    entry.insert(text, value);
    return entry;
}

} // namespace

kiln_scene_table::kiln_scene_table(kiln_scene_types::SceneData* data, kiln_cleaned_result_writer& resultWriter,
                                   QWidget* headerHost, QWidget* pageBarHost, QListWidget* list, QWidget* page)
    : QObject(nullptr)
    , m_data(data)
    , m_resultWriter(resultWriter)
    , m_page(page)
    , m_list(list)
{
    m_pageSize = normalisedPageSize(general().countperpage);

    m_header = new kiln_scene_headerview(headerHost);
    m_header->initial({QStringLiteral("project name"), QStringLiteral("scene name"), QStringLiteral("annlysis state"),
                       QStringLiteral("start time"), QStringLiteral("analysis result"), QStringLiteral("operator")});
    m_header->setColumnWidth(6, 100, true, true);
    m_header->setColumnMinWidth(1, 130);
    m_header->setColumnMinWidth(3, 100);
    m_header->setColumnMinWidth(4, 130);
    m_header->setColumnMinWidth(5, 300);
    m_header->setStretchFactor({{0, 4}, {1, 4}, {2, 3}, {3, 5}, {4, 8}});
    resetStateFilter();
    m_scenes.setFilter(kProjectColumn, QString());

    m_pageBar = new kiln_page_bar(pageBarHost);
    m_pageBar->enableClear();
    m_pageBar->setPerPageNum(m_pageSize);
    m_pageBar->setParType(1);
    if (headerHost && headerHost->layout())
        headerHost->layout()->addWidget(m_header);
    if (pageBarHost && pageBarHost->layout())
        pageBarHost->layout()->addWidget(m_pageBar);

    // A scroll area pans on the touch events of its viewport. Rows take no touch events of their own, so the pan
    // gesture starts on the viewport alone: otherwise every event sent to a row's cells (each text, picture and
    // shown or hidden button of a page change) first passes the gesture's recognition over the row's parents.
    m_list->viewport()->grabGesture(Qt::PanGesture, Qt::DontStartGestureOnChildren);
    // The viewport narrows and widens as the vertical scroll bar comes and goes.
    m_list->viewport()->installEventFilter(this);
    ensureRows();

    // The pager's count slot is protected: joined by its signature.
    connect(this, SIGNAL(sigCurrentStateCountChanged(int)), m_pageBar, SLOT(totalChanged(int)));
    connect(m_header, &kiln_scene_headerview::sigSelectFilter, this, &kiln_scene_table::selectProjFilter);
    connect(m_header, &kiln_scene_headerview::sigCheckStateChanged, this, &kiln_scene_table::headerSelectionChanged);
    connect(m_pageBar, &kiln_page_bar::currentPageChanged, this, &kiln_scene_table::currentPage);
    connect(m_pageBar, &kiln_page_bar::clear, this, &kiln_scene_table::clearScenes);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &kiln_scene_table::selectionChanged);
    connect(this, SIGNAL(sigChangedSkin()), m_header, SLOT(onChangedSkin()));
    connect(this, SIGNAL(sigChangedSkin()), m_pageBar, SLOT(onChangedSkin()));
    connect(this, &kiln_scene_table::sigParamSetEnd, this, &kiln_scene_table::paramSetEnd);
}

kiln_scene_table::~kiln_scene_table()
{
    clear();
    delete m_header;
    delete m_pageBar;
}

int kiln_scene_table::normalisedPageSize(int size)
{
    // The pager divides by the page size: a setting below 1 shows one scene per page.
    return size < 1 ? 1 : size;
}

GeneralSet kiln_scene_table::general() const
{
    if (!m_data)
        return {};
    const QMutexLocker lock(&m_data->settingsLock);
    return m_data->general;
}

Project kiln_scene_table::projectById(const QString& id) const
{
    if (m_data) {
        const QMutexLocker lock(&m_data->settingsLock);
        for (const Project& project : m_data->projects) {
            if (project.ProjId == id)
                return project;
        }
    }
    return Project();
}

void kiln_scene_table::resetStateFilter()
{
    QList<QVariant> entries;
    for (int state = 0; state <= 9; ++state)
        entries.append(filterEntry(analysisStatusText(state).text, state));
    m_header->setFilters(kStateColumn, entries, entries.first());
}

void kiln_scene_table::projListChanged()
{
    QVariantList entries{filterEntry(QStringLiteral("all"), QString())};
    if (m_data) {
        const QMutexLocker lock(&m_data->settingsLock);
        for (const Project& project : m_data->projects)
            entries.append(filterEntry(project.ProjName, project.ProjId));
    }
    m_header->setFilters(kProjectColumn, entries, entries.first());
    Q_EMIT sigProjListChanged(entries);
}

void kiln_scene_table::search(QString text)
{
    m_scenes.search(text);
    m_pageBar->setCurrentPage(1, true);
}

void kiln_scene_table::selectProjFilter(int column, QVariant value)
{
    if (column == kProjectColumn || column == kStateColumn)
        m_scenes.setFilter(column, value);
    m_pageBar->setCurrentPage(1, true);
    emitNumChanged();
}

void kiln_scene_table::emitNumChanged()
{
    Q_EMIT sigCurrentStateCountChanged(m_scenes.filteredCount());
}

void kiln_scene_table::currentPage(int page)
{
    clearRowSelection();
    m_header->setCheckState(Qt::Unchecked);
    m_currentPage = page;
    refreshUi(m_scenes.pageOf(m_currentPage, m_pageSize));
    emitNumChanged();
}

void kiln_scene_table::reshowPage()
{
    m_pageBar->setCurrentPage(m_currentPage, true);
}

void kiln_scene_table::showRow(int index, const Scene& scene)
{
    const QString sceneId = scene.SceneId;
    m_rows.at(index)->setScene(scene);
    // Each change of a row's visibility lays the list out again; a page change mostly keeps them. The rows in use
    // are the shown ones (asking an item costs a lookup in the list's hidden rows).
    if (index >= m_rowsInUse)
        m_items.at(index)->setHidden(false);
    m_rowIndex.insert(sceneId, index);
}

void kiln_scene_table::emptyRow(int index)
{
    m_items.at(index)->setSelected(false);
    m_items.at(index)->setHidden(true);
    m_rows.at(index)->setScene(Scene());
}

void kiln_scene_table::refreshUi(const QList<const Scene*>& scenes)
{
    m_rowIndex.clear();
    const int shown = scenes.size();
    int i = 0;
    for (; i < m_rowsInUse && i < shown; ++i)
        showRow(i, *scenes.at(i));
    if (shown < m_rowsInUse) {
        for (int j = shown; j < m_rowsInUse; ++j)
            emptyRow(j);
        m_rowsInUse = shown;
        return;
    }
    for (; i < shown && i < m_pageSize; ++i)
        addRow(*scenes.at(i));
}

void kiln_scene_table::addRow(const Scene& scene)
{
    if (m_rowsInUse >= m_pageSize)
        return;
    showRow(m_rowsInUse, scene);
    ++m_rowsInUse;
}

void kiln_scene_table::rowChanged(const Scene& scene)
{
    const auto it = m_rowIndex.constFind(scene.SceneId);
    if (it != m_rowIndex.constEnd())
        m_rows.at(it.value())->setScene(scene);
}

void kiln_scene_table::removeRow(const Scene& scene)
{
    const auto it = m_rowIndex.constFind(scene.SceneId);
    if (it == m_rowIndex.constEnd())
        return;
    const int removed = it.value();
    for (int i = removed + 1; i < m_rowsInUse; ++i) {
        const Scene moved = m_rows.at(i)->scene();
        m_rows.at(i - 1)->setScene(moved);
        m_rowIndex.insert(moved.SceneId, i - 1);
    }
    m_rowIndex.remove(scene.SceneId);
    m_items.at(removed)->setSelected(false);
    const int last = m_rowsInUse - 1;
    emptyRow(last);
    m_rows.at(last)->setChecked(false);
    --m_rowsInUse;
    const QList<const Scene*> contents = m_scenes.pageOf(m_currentPage, m_pageSize);
    if (m_rowsInUse == m_pageSize - 1 && contents.size() > m_rowsInUse)
        addRow(*contents.at(m_rowsInUse));
}

void kiln_scene_table::removeScene(const Scene& scene)
{
    m_scenes.remove(scene.SceneId);
    Q_EMIT sigSceneCountChanged(m_scenes.count());
    Q_EMIT sigCurrentStateCountChanged(m_scenes.currentCount());
    removeRow(scene);
}

void kiln_scene_table::onLoadScene(QList<Scene> scenes)
{
    m_scenes.setAll(scenes);
    Q_EMIT sigSceneCountChanged(scenes.size());
    Q_EMIT sigCurrentStateCountChanged(scenes.size());
    m_pageBar->setCurrentPage(1, true);
}

void kiln_scene_table::addScene(Scene scene)
{
    const bool listed = m_scenes.append(scene);
    Q_EMIT sigSceneCountChanged(m_scenes.count());
    if (!listed || !m_scenes.matchesFilters(scene))
        return;
    emitNumChanged();
    addRow(scene);
}

void kiln_scene_table::sceneChanged(Scene scene)
{
    if (scene.AnalysisStatus == 2)
        m_scenes.setAnalysingId(scene.SceneId);
    m_scenes.replace(scene);
    rowChanged(scene);
}

void kiln_scene_table::progressScene(Scene scene)
{
    if (Scene* held = m_scenes.find(scene.SceneId))
        held->ProgressText = scene.ProgressText;
    const auto it = m_rowIndex.constFind(scene.SceneId);
    if (it != m_rowIndex.constEnd())
        m_rows.at(it.value())->onAnalysisAss(scene.ProgressText);
}

void kiln_scene_table::paramSetEnd(Scene scene)
{
    m_scenes.replace(scene);
}

void kiln_scene_table::sceneEnd(Scene scene)
{
    if (general().setargument) {
        sceneChanged(scene);
        return;
    }
    const auto it = m_rowIndex.constFind(scene.SceneId);
    if (it != m_rowIndex.constEnd()) {
        kiln_scene_item* row = m_rows.at(it.value());
        row->setScene(scene);
        scene = row->scene();
    }
    if (m_endedScenes.isEmpty())
        QMetaObject::invokeMethod(this, &kiln_scene_table::takeEndedScenes, Qt::QueuedConnection);
    m_endedScenes.append(scene);
}

void kiln_scene_table::takeEndedScenes()
{
    QList<Scene> ended;
    ended.swap(m_endedScenes);
    QList<Scene> listed;
    for (const Scene& scene : qAsConst(ended)) {
        if (m_scenes.remove(scene.SceneId))
            listed.append(scene);
        removeRow(scene);
    }
    Q_EMIT sigSceneCountChanged(m_scenes.count());
    Q_EMIT sigCurrentStateCountChanged(m_scenes.currentCount());
    emitNumChanged();
    if (!listed.isEmpty())
        Q_EMIT sigUpload(listed);
}

void kiln_scene_table::sceneError(Scene scene)
{
    if (scene.AnalysisStatus == 7 && !general().analysiserror)
        sceneEnd(scene);
    else
        sceneChanged(scene);
}

void kiln_scene_table::clear()
{
    for (int i = 0; i < m_rowsInUse; ++i)
        emptyRow(i);
    m_rowsInUse = 0;
    m_rowIndex.clear();
}

void kiln_scene_table::resizeSceneItem(QString sceneId, int width)
{
    const auto it = m_rowIndex.constFind(sceneId);
    if (it != m_rowIndex.constEnd())
        setRowWidth(m_items.at(it.value()), width);
}

void kiln_scene_table::setRowWidth(QListWidgetItem* item, int width)
{
    // The list widens each row to its viewport anyway; a row asking for more lets the list scroll sideways.
    item->setSizeHint(QSize(qMin(width, m_list->viewport()->width()), kRowHeight));
}

bool kiln_scene_table::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fitToViewport();
    return QObject::eventFilter(watched, event);
}

void kiln_scene_table::fitToViewport()
{
    // The scroll bar takes the list's right end beyond the frame both sides have: the header leaves that much free,
    // so its columns, and the rows' cells that follow them, end where the viewport does. Row heights are fixed, so
    // the narrower columns and rows bring the bar back or away no further.
    const QRect viewport = m_list->viewport()->geometry();
    m_header->setTrailingRoom(m_list->width() - 1 - viewport.right() - viewport.left());
    for (QListWidgetItem* item : qAsConst(m_items))
        setRowWidth(item, item->sizeHint().width());
}

void kiln_scene_table::onRefresh()
{
    Q_EMIT m_header->sigColumnWidthChanged();
}

void kiln_scene_table::ensureRows()
{
    for (int i = 0; i < m_rows.size() && i < m_items.size(); ++i) {
        m_rows.at(i)->setScene(Scene());
        m_items.at(i)->setHidden(true);
        m_items.at(i)->setSelected(false);
    }
    while (m_rows.size() < m_pageSize) {
        auto* row = new kiln_scene_item(this, Scene(), m_data, m_resultWriter, m_header, m_page);
        connect(row, &kiln_scene_item::sigRemoveFromTable, this, &kiln_scene_table::removeFromTable);
        connect(row, &kiln_scene_item::sigPrority, this, &kiln_scene_table::priorityScene);
        connect(row, &kiln_scene_item::sigResizeItem, this, &kiln_scene_table::resizeSceneItem);
        connect(row, &kiln_scene_item::sigCommit, this, &kiln_scene_table::commitScene);
        connect(row, &QWidget::customContextMenuRequested, this, &kiln_scene_table::contextMenu);
        connect(row, &kiln_scene_item::sigRestart, this, &kiln_scene_table::sigRestartScene);
        connect(row, &kiln_scene_item::sigParamSetEnd, this, &kiln_scene_table::sigParamSetEnd);
        connect(row, &kiln_scene_item::sigNomoreWarning, this, &kiln_scene_table::sigNomoreWarning);
        connect(this, &kiln_scene_table::sigResize, row, &kiln_scene_item::resizeItem);
        auto* item = new QListWidgetItem(m_list);
        setRowWidth(item, m_list->width());
        m_list->setItemWidget(item, row);
        item->setHidden(true);
        m_rows.append(row);
        m_items.append(item);
    }
    m_rowsInUse = 0;
    m_rowIndex.clear();
}

void kiln_scene_table::generalSetChanged(GeneralSet settings)
{
    const int size = normalisedPageSize(settings.countperpage);
    if (size != m_pageSize) {
        m_pageSize = size;
        m_pageBar->setPerPageNum(m_pageSize);
        ensureRows();
        m_pageBar->setCurrentPage(1, true);
    }
    Q_EMIT sigGeneralSetChanged();
    if (settings.setargument) {
        for (int i = 0; i < m_rowsInUse; ++i)
            m_rows.at(i)->updateView();
        return;
    }
    if (m_scenes.isEmpty())
        return;
    QList<Scene> committed;
    const QList<Scene> scenes = m_scenes.all();
    for (Scene scene : scenes) {
        const auto it = m_rowIndex.constFind(scene.SceneId);
        if (it != m_rowIndex.constEnd()) {
            kiln_scene_item* row = m_rows.at(it.value());
            if (!row->scene().SetParam)
                row->onUpdateResult();
            scene = row->scene();
        } else {
            fillPreRenderFrames(scene, settings.prerender ? 1 : 0);
        }
        m_scenes.replace(scene);
        if (scene.AnalysisStatus == 7 && settings.analysiserror)
            rowChanged(scene);
        else if (scene.AnalysisStatus == 3 || scene.AnalysisStatus == 7)
            committed.append(scene);
    }
    for (const Scene& scene : qAsConst(committed)) {
        m_scenes.remove(scene.SceneId, true);
    }
    Q_EMIT sigUpload(committed);
    emitNumChanged();
    Q_EMIT sigSceneCountChanged(m_scenes.count());
    m_pageBar->setCurrentPage(1, true);
}

void kiln_scene_table::selectionChanged()
{
    for (int i = 0; i < m_rowsInUse; ++i)
        m_rows.at(i)->setChecked(m_items.at(i)->isSelected());
    setHeaderCheckFromSelection();
}

void kiln_scene_table::setHeaderCheckFromSelection()
{
    const int selected = m_list->selectedItems().size();
    const int state = selected >= m_rowsInUse ? Qt::Checked : selected == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
    m_header->setCheckState(state);
}

void kiln_scene_table::headerSelectionChanged(int state)
{
    for (QListWidgetItem* item : qAsConst(m_items))
        item->setSelected(state == Qt::Checked);
}
