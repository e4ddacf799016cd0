// The scene table with 10,000 scenes and a page of 20 rows (the settings' default): changing the page, searching and
// removing a scene, per operation, each against the same operation on a plain QList of the scene records (the slice of
// one page, a filtered copy, a removal by id) without any row widget. A page change gives every row another scene in
// another state; beside it, a page change whose scenes are in the states of the rows' last ones (other names, the
// same looks) shows what the states' pictures, colours and buttons cost.

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QListWidget>
#include <cstdio>

#include <algorithm>
#include <functional>

#include "kiln_cleaned_result.h"
#include "kiln_page_bar.h"
#include "kiln_scene_item.h"
#include "kiln_scene_queues.h"
#include "kiln_scene_table.h"

using kiln_scene_types::Scene;

namespace {

const int kScenes = 10000;
const int kPageSize = 20; // the settings' built-in rows per page

Scene makeScene(int i)
{
    Scene scene;
    scene.SceneId = QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0'));
    scene.SceneName = QStringLiteral("shot_%1_v%2").arg(i).arg(i % 7);
    scene.ProjId = i % 2 ? QStringLiteral("p1") : QStringLiteral("p2");
    scene.ProjName = i % 2 ? QStringLiteral("Forest") : QStringLiteral("Harbour");
    scene.SceneType = 0x1000;
    scene.AnalysisStatus = 1 + i % 9;
    scene.SceneFile.path = QStringLiteral("/projects/forest/scenes/%1.max").arg(scene.SceneName);
    return scene;
}

/// Microseconds per call of @p op over @p runs calls.
double perOperation(int runs, const std::function<void(int)>& op)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        op(i);
    return double(timer.nsecsElapsed()) / 1000.0 / runs;
}

void report(const char* name, double table, double plain)
{
    std::printf("%-28s scene table %9.1f us/op   plain QList %9.1f us/op   ratio %6.1f\n", name, table, plain,
                plain > 0 ? table / plain : 0.0);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* headerHost = new QWidget(&page);
    new QHBoxLayout(headerHost);
    auto* barHost = new QWidget(&page);
    new QHBoxLayout(barHost);
    auto* list = new QListWidget(&page);
    layout->addWidget(headerHost);
    layout->addWidget(list);
    layout->addWidget(barHost);
    page.resize(1200, 800);
    page.show();

    kiln_scene_types::SceneData data;
    data.general.countperpage = kPageSize;
    data.general.setargument = true;
    kiln_cleaned_result_writer resultWriter;
    kiln_scene_table table(&data, resultWriter, headerHost, barHost, list, &page);
    QList<Scene> scenes;
    for (int i = 0; i < kScenes; ++i)
        scenes.append(makeScene(i));
    table.onLoadScene(scenes);
    QList<Scene> plain = scenes;
    const int pages = kScenes / kPageSize;
    std::printf("%d scenes, %d per page, offscreen rows\n", kScenes, kPageSize);

    const int runs = 200;
    QList<Scene> shown;
    const double pageTable = perOperation(runs, [&](int i) { table.pageBar()->setCurrentPage(1 + (i * 37) % pages); });
    const double pagePlain =
        perOperation(runs, [&](int i) { shown = plain.mid(((i * 37) % pages) * kPageSize, kPageSize); });
    report("change page", pageTable, pagePlain);
    // The states repeat every nine scenes: pages nine apart start in the same state.
    const int statePeriod = 9;
    const int samePages = pages - pages % statePeriod;
    const auto sameStatePage = [&](int i) { return (i * statePeriod * 7) % samePages; };
    const double sameTable = perOperation(runs, [&](int i) { table.pageBar()->setCurrentPage(1 + sameStatePage(i)); });
    const double samePlain =
        perOperation(runs, [&](int i) { shown = plain.mid(sameStatePage(i) * kPageSize, kPageSize); });
    report("change page, same states", sameTable, samePlain);

    const QStringList texts{QStringLiteral("shot_12"), QStringLiteral("harbour"), QStringLiteral("_v3, _v5"),
                            QStringLiteral("nothing like it"), QString()};
    const double searchTable = perOperation(runs, [&](int i) { table.search(texts.at(i % texts.size())); });
    const double searchPlain = perOperation(runs, [&](int i) {
        const QString text = texts.at(i % texts.size());
        QList<Scene> found;
        for (const Scene& scene : qAsConst(plain)) {
            if (text.isEmpty() || scene.SceneName.contains(text, Qt::CaseInsensitive)
                || scene.ProjName.contains(text, Qt::CaseInsensitive))
                found.append(scene);
        }
        shown = found.mid(0, kPageSize);
    });
    report("search", searchTable, searchPlain);
    table.search(QString());

    // Removal: a scene of the page shown (the row's commit button takes it out of the list without a question).
    table.pageBar()->setCurrentPage(pages / 2);
    const double removeTable = perOperation(runs, [&](int) {
        Scene scene = table.row(0)->scene();
        scene.AnalysisStatus = 3;
        table.commitScene(scene);
    });
    const double removePlain = perOperation(runs, [&](int i) {
        const QString id = plain.at((pages / 2) * kPageSize + i % kPageSize).SceneId;
        plain.erase(std::remove_if(plain.begin(), plain.end(), [&id](const Scene& s) { return s.SceneId == id; }),
                    plain.end());
        shown = plain.mid((pages / 2) * kPageSize, kPageSize);
    });
    report("remove", removeTable, removePlain);
    std::printf("scenes left: table %d, plain %d\n", int(table.scenes().all().size()), int(plain.size()));
    return 0;
}
