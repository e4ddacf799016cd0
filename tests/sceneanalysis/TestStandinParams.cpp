// The parameter dialog filled from what each application's analyser stand-in writes for a plain scene: the
// engine runs the stand-in through the build's kiln_process, reads its result, and the dialog's rows show it.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include "DialogFixture.h"
#include "EngineFixture.h"
#include "kiln_paramset.h"
#include "kiln_row_clarisseitem.h"
#include "kiln_row_item.h"
#include "kiln_sceneanalysis.h"
#include "kiln_testmain.h"

using namespace kiln_general_types;
using kiln_scene_types::Scene;

namespace {

/// What one row of the dialog shows.
struct RowView
{
    QString name;
    QString checked; // "on", "off", or "-" where the row shows no check box
    QString frames;
    QStringList cameras;
    QString size;
};

QString text(QWidget* row, const char* name)
{
    auto* edit = row->findChild<QLineEdit*>(QString::fromLatin1(name));
    return edit ? edit->text() : QString();
}

RowView view(kiln_row_item* row)
{
    RowView v;
    auto* box = row->findChild<QCheckBox*>(QStringLiteral("checkBox_row"));
    v.name = box ? box->toolTip() : QString();
    if (box && box->isVisibleTo(row))
        v.checked = row->checkState() == Qt::Checked ? QStringLiteral("on") : QStringLiteral("off");
    else
        v.checked = QStringLiteral("-");
    v.frames = QStringLiteral("%1-%2/%3")
                   .arg(text(row, "lineEdit_startFrame"), text(row, "lineEdit_endFrame"), text(row, "lineEdit_step"));
    if (auto* cameras = row->findChild<QComboBox*>(QStringLiteral("cmbCamera"))) {
        for (int i = 0; i < cameras->count(); ++i)
            v.cameras.append(cameras->itemText(i));
    }
    auto* width = row->findChild<QSpinBox*>(QStringLiteral("spinBox_w"));
    auto* height = row->findChild<QSpinBox*>(QStringLiteral("spinBox_h"));
    if (width && height && width->isVisibleTo(row))
        v.size = QStringLiteral("%1x%2").arg(width->value()).arg(height->value());
    return v;
}

RowView view(kiln_row_clarisseitem* row)
{
    RowView v;
    v.name = row->layerName();
    v.checked = row->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    v.frames = QStringLiteral("%1-%2/%3").arg(row->startFrame(), row->endFrame(), row->frameStep());
    return v;
}

QString describe(const RowView& v)
{
    return QStringLiteral("%1 %2 %3 [%4] %5").arg(v.name, v.checked, v.frames, v.cameras.join(','), v.size);
}

} // namespace

class TestStandinParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogRowsShowTheAnalysis_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("rows");
        QTest::addRow("3ds Max") << int(RENDER_MAX) << "interior.max" << QStringList{"persp on 1-10/1 [] 1920x1080"};
        QTest::addRow("Maya") << int(RENDER_MAYA) << "product.ma"
                              << QStringList{"masterLayer off 1-10/1 [(default),persp] 1920x1080",
                                             "beauty on 1-10/1 [(default),persp] 1920x1080"};
        QTest::addRow("Houdini") << int(RENDER_HOUDINI) << "fx.hip" << QStringList{"/out/mantra1 on 1-10/1 [] "};
        QTest::addRow("Cinema 4D") << int(RENDER_C4D) << "spot.c4d" << QStringList{" - 1-10/1 [] 1920x1080"};
        QTest::addRow("Clarisse") << int(RENDER_CLARISSE) << "city.project" << QStringList{"beauty on 1-10/1 [] "};
    }
    void dialogRowsShowTheAnalysis()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QStringList, rows);
        EngineFixture fixture;
        QVERIFY(fixture.isValid());
        kiln_sceneanalysis& service = fixture.service();
        Scene scene;
        const auto keep = [&scene, file](const Scene& s) {
            if (s.SceneName == QFileInfo(file).completeBaseName())
                scene = s;
        };
        connect(&service, &kiln_sceneanalysis::sigAnalysisEnd, this, keep);
        connect(&service, &kiln_sceneanalysis::sigAnalysisError, this, keep);
        // An empty stand-in object: the stand-in writes its own default result for the application.
        service.onScanDrop({fixture.writeScene(file, QJsonObject{{"mode", "ok"}})},
                           EngineFixture::project(type).ProjId);
        QTRY_VERIFY_WITH_TIMEOUT(scene.AnalysisStatus == 3 || scene.AnalysisStatus == 4, 20000);
        QCOMPARE(scene.AnalysisStatus, 3);

        QStringList shown;
        whileModal("kiln_paramset", [&shown](QWidget* dialog) {
            for (kiln_row_item* row : listRows<kiln_row_item>(dialog))
                shown.append(describe(view(row)));
            for (kiln_row_clarisseitem* row : listRows<kiln_row_clarisseitem>(dialog))
                shown.append(describe(view(row)));
        });
        kiln_paramset dialog(EngineFixture::project(type), &scene, fixture.general(), nullptr);
        dialog.run();
        QCOMPARE(shown, rows);
    }
};

KILN_TEST_MAIN(TestStandinParams)
#include "TestStandinParams.moc"
