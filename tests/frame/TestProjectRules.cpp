// The project dialog's rules without its widgets: the node pools a project may use and the version look-up.
#include <QtTest>

#include "kiln_project_rules.h"
#include "kiln_testmain.h"

using kiln_general_types::GeneralSet;
using kiln_general_types::NodePool;

class TestProjectRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void poolsFor_data()
    {
        QTest::addColumn<QList<NodePool>>("pools");
        QTest::addColumn<bool>("gpu");
        QTest::addColumn<QStringList>("names");
        const NodePool cpuA{"cpu-a", "CPU A", 1, 2};
        const NodePool cpuB{"cpu-b", "CPU B", 2, 0};
        const NodePool gpu3{"gpu-3", "GPU 3", 3, 1};
        const NodePool gpu4{"gpu-4", "GPU 4", 4, 0};
        const NodePool cpu5{"cpu-5", "CPU 5", 5, 1};
        const QList<NodePool> all{cpuA, cpuB, gpu3, gpu4, cpu5};
        QTest::addRow("CPU: every type but 3 and 4, by index")
            << all << false << QStringList{"CPU B", "CPU 5", "CPU A"};
        QTest::addRow("GPU: types 3 and 4, by index") << all << true << QStringList{"GPU 4", "GPU 3"};
        QTest::addRow("GPU wanted, none there") << QList<NodePool>{cpuA, cpuB} << true << QStringList();
        QTest::addRow("no pools") << QList<NodePool>() << false << QStringList();
        // Equal indexes keep the order of the pool ids.
        QTest::addRow("equal index: by id")
            << QList<NodePool>{{"z", "Z", 1, 0}, {"a", "A", 1, 0}} << false << QStringList{"A", "Z"};
    }

    void poolsFor()
    {
        QFETCH(QList<NodePool>, pools);
        QFETCH(bool, gpu);
        QFETCH(QStringList, names);
        QMap<QString, NodePool> byId;
        for (const NodePool& pool : pools)
            byId.insert(pool.pool_id, pool);
        QStringList seen;
        for (const NodePool& pool : kiln_project_rules::poolsFor(byId, gpu))
            seen << pool.pool_name;
        QCOMPARE(seen, names);
    }

    void version_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("id");
        QTest::addRow("Maya, listed") << int(kiln_general_types::RENDER_MAYA) << "Maya 2019"
                                      << "/opt/maya2019"
                                      << "m19";
        QTest::addRow("Maya, not listed") << int(kiln_general_types::RENDER_MAYA) << "Maya 2030"
                                          << ""
                                          << "";
        QTest::addRow("3ds Max, its own list") << int(kiln_general_types::RENDER_MAX) << "3ds Max 2020"
                                               << "/opt/max2020"
                                               << "x20";
        QTest::addRow("Max asks for a Maya name") << int(kiln_general_types::RENDER_MAX) << "Maya 2019"
                                                  << ""
                                                  << "";
        QTest::addRow("Clarisse") << int(kiln_general_types::RENDER_CLARISSE) << "Clarisse 4"
                                  << "/opt/c4"
                                  << "cl4";
        QTest::addRow("empty version") << int(kiln_general_types::RENDER_MAYA) << ""
                                       << ""
                                       << "";
    }

    void version()
    {
        QFETCH(int, type);
        QFETCH(QString, version);
        QFETCH(QString, path);
        QFETCH(QString, id);
        GeneralSet set;
        set.renderListMaya.insert("Maya 2019", {"/opt/maya2019", "m19"});
        set.renderListMax.insert("3ds Max 2020", {"/opt/max2020", "x20"});
        set.renderListClarisse.insert("Clarisse 4", {"/opt/c4", "cl4"});
        const GeneralSet::RenderList* list = kiln_project_rules::versionList(set, type);
        QVERIFY(list);
        kiln_general_types::ProjectSetting setting;
        setting.soft_path = "stale";
        setting.soft_id = "stale";
        kiln_project_rules::applyVersion(setting, *list, version);
        QCOMPARE(setting.soft_version, version);
        QCOMPARE(setting.soft_path, path);
        QCOMPARE(setting.soft_id, id);
    }

    void unknownTypeHasNoVersionList()
    {
        const GeneralSet set;
        QVERIFY(!kiln_project_rules::versionList(set, 0));
        QVERIFY(!kiln_project_rules::versionList(set, 0x7777));
        QCOMPARE(kiln_project_rules::versionList(set, kiln_general_types::RENDER_ELARA), &set.renderListElara);
    }
};

KILN_TEST_GUILESS_MAIN(TestProjectRules)
#include "TestProjectRules.moc"
