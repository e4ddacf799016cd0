// The 3ds Max plug-in's scene checks, its dialog start and its two dialogs, driven through the dialog model.

#include "OrvoFixture.h"
#include "OrvoRenderingConfigMgr.h"
#include "DialogTemplates.h"
#include "OrvoRenderingUi.h"
#include "StringTable.h"

#include "kiln_testmain.h"

using namespace orvo;
using namespace orvo_test;

namespace {

const char* const kBaseResult =
    R"({"name":"D:/scenes/room.max","version":"2.1","app_version":"2014","is_region":"false",
"image_width":"1920","image_height":"1080","start_frame":"0","end_frame":"0","image_format":"jpg","gamma_out":"2.2",
"cameras":[{"name":"Camera001"}],"reference_file":[{"path":"D:/scenes/room.max"},{"path":"D:/maps/wood.jpg"}],
"missing_file":[],"same_file":[]})";

// The base result with some members replaced (a JSON object text of the members to set).
std::wstring resultWith(const QByteArray& members)
{
    QJsonObject result = QJsonDocument::fromJson(kBaseResult).object();
    const QJsonObject changes = QJsonDocument::fromJson(members).object();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isNull())
            result.remove(it.key());
        else
            result.insert(it.key(), it.value());
    }
    return QString::fromUtf8(QJsonDocument(result).toJson()).toStdWString();
}

QStringList lines(const std::list<std::wstring>& warnings)
{
    QStringList out;
    for (const std::wstring& line : warnings)
        out << QString::fromStdWString(line);
    return out;
}

QString text(int id)
{
    return QString::fromStdWString(tableText(id));
}

QStringList rowNames(Dialog& dialog)
{
    QStringList names;
    for (const ListViewRow& row : dialog.control(controls::CameraList).rows)
        names << QString::fromStdWString(row.cells[0]);
    return names;
}

} // namespace

class TestOrvoScene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { SceneInfo::instance().reset(); }

    void checks_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("corona");
        QTest::addColumn<QStringList>("warnings");
        const QString serious = text(78);
        QTest::newRow("plain") << QByteArray("{}") << 0 << 0 << QStringList();
        QTest::newRow("corona unlimited")
            << QByteArray(R"({"corona_setting":{"pass_limit":"0","time_limit":"0","noise_level_limit":"0"}})") << 2 << 1
            << QStringList();
        QTest::newRow("corona time only")
            << QByteArray(R"({"corona_setting":{"pass_limit":"0","time_limit":"30","noise_level_limit":"0"}})") << 0
            << 2 << QStringList{serious, text(73)};
        QTest::newRow("corona and region, one heading") << QByteArray(R"({"is_region":"true",
                "corona_setting":{"pass_limit":"0","time_limit":"30","noise_level_limit":"0"}})")
                                                        << 0 << 2 << QStringList{serious, text(73), text(75)};
        QTest::newRow("limits 0.0 and 00 count as set")
            << QByteArray(R"({"corona_setting":{"pass_limit":"0.0","time_limit":"0","noise_level_limit":"00"}})") << 0
            << 3 << QStringList();
        QTest::newRow("two cyrillic paths, one warning")
            << QByteArray(R"({"reference_file":[{"path":"D:/Текстура.jpg"},{"path":"D:/дерево.jpg"}]})") << 0 << 0
            << QStringList{serious, text(80)};
        QTest::newRow("greek is no cyrillic")
            << QByteArray(R"({"reference_file":[{"path":"D:/λ.jpg"}]})") << 0 << 0 << QStringList();
        QTest::newRow("frame buffer errors")
            << QByteArray(R"({"errors":{"error_code":[{"code":"107"},{"code":"108"},{"code":"107"}]}})") << 0 << 0
            << QStringList{serious, text(77), text(77)};
        QTest::newRow("missing then same files")
            << QByteArray(R"({"missing_file":[{"path":"a.jpg"},{"path":"b.jpg"}],"same_file":[{"path":"c.jpg"}],
                "is_region":"true"})")
            << 0 << 0 << QStringList{serious,  text(75),          text(62), text(60) + "a.jpg", text(60) + "b.jpg",
                                     text(63), text(61) + "c.jpg"};
        QTest::newRow("no cameras") << QByteArray(R"({"cameras":[]})") << 1 << 0 << QStringList();
        QTest::newRow("camera name ends in a dot")
            << QByteArray(R"({"cameras":[{"name":"Cam."}]})") << 3 << 0 << QStringList();
        QTest::newRow("not json") << QByteArray() << 4 << 0 << QStringList();
    }

    void checks()
    {
        QFETCH(QByteArray, members);
        QFETCH(int, code);
        QFETCH(int, corona);
        QFETCH(QStringList, warnings);
        PluginRootFixture root;
        SceneInfo& scene = SceneInfo::instance();
        scene.setResultText(members.isEmpty() ? L"{not json" : resultWith(members));
        QCOMPARE(scene.checkAnalysisResult(), code);
        QCOMPARE(scene.coronaState, corona);
        if (code != 4)
            QCOMPARE(lines(scene.warnings()), warnings);
    }

    void cameraTable()
    {
        PluginRootFixture root;
        SceneInfo& scene = SceneInfo::instance();
        scene.setResultText(resultWith(R"({"cameras":[{"name":"b"},{"name":" A:1"},{"name":"a"},{"name":"  A:1"}],
            "vray_setting":{"camera_override_fov":true,"camera_fov":"360","is_spherical":"true"},"gamma_out":"1.8"})"));
        QCOMPARE(scene.checkAnalysisResult(), 0);
        QStringList keys;
        for (const auto& entry : scene.cameras())
            keys << QString::fromStdWString(entry.first);
        // Keys are trimmed, later duplicates replace earlier ones, order is by code unit.
        QCOMPARE(keys, (QStringList{"A:1", "a", "b"}));
        const CameraInfo& colon = scene.cameras().at(L"A:1");
        QCOMPARE(QString::fromStdWString(colon.imageName), QStringLiteral("  A1"));
        QCOMPARE(colon.imageWidth, 1920);
        QCOMPARE(colon.imageHeight, 1080);
        QCOMPARE(QString::fromStdWString(colon.imageFormat), QStringLiteral("JPG"));
        QVERIFY(colon.panorama);
        QVERIFY(!colon.selected);
        QCOMPARE(scene.outputGamma, 1.8f);

        // A field of view of 180 is no panorama.
        scene.setResultText(resultWith(R"({"vray_setting":{"camera_override_fov":1,"camera_fov":"180",
            "is_spherical":"true"}})"));
        QCOMPARE(scene.checkAnalysisResult(), 0);
        QVERIFY(!scene.cameras().at(L"Camera001").panorama);

        // A new analysis without cameras leaves no camera of the previous scene to submit.
        scene.setResultText(resultWith(R"({"cameras":null})"));
        QCOMPARE(scene.checkAnalysisResult(), 1);
        QVERIFY(scene.cameras().empty());
    }

    void sceneName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("slashes") << "D:/scenes/room.max"
                                 << "room.max";
        QTest::newRow("backslashes") << "D:\\scenes\\room.max"
                                     << "room.max";
        QTest::newRow("a backslash after the last slash") << "D:/scenes\\night\\room.max"
                                                          << "room.max";
        QTest::newRow("no separator") << "room.max"
                                      << "";
        QTest::newRow("posix") << "/home/user/scenes/room.max"
                               << "room.max";
    }

    void sceneName()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        PluginRootFixture root;
        SceneInfo& scene = SceneInfo::instance();
        scene.setResultText(QString::fromUtf8(QJsonDocument(QJsonObject{{"name", name}}).toJson()).toStdWString());
        QCOMPARE(QString::fromStdString(scene.initSceneName()), fileName);
    }

    void dialogStart_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("sceneFile");
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("message");
        const QByteArray good = "[general]\nlowerversion=1.3.5\n";
        QTest::newRow("no lowest version")
            << QByteArray("[general]\nip=127.0.0.1\n") << "room.max" << QByteArray("{}") << -1 << 81;
        QTest::newRow("1.3.4 passes") << QByteArray("[General]\nlowerversion=1.3.4\n") << "room.max" << QByteArray("{}")
                                      << 1 << 0;
        QTest::newRow("1.3.6 is newer") << QByteArray("[general]\nlowerversion=1.3.6\n") << "room.max"
                                        << QByteArray("{}") << -1 << 58;
        QTest::newRow("1.3.10 is newer by number")
            << QByteArray("[general]\nlowerversion=1.3.10\n") << "room.max" << QByteArray("{}") << -1 << 58;
        QTest::newRow("base ends in a blank") << good << "room .max" << QByteArray("{}") << -1 << 79;
        QTest::newRow("base ends in a dot") << good << "room..max" << QByteArray("{}") << -1 << 79;
        QTest::newRow("inner dot is fine") << good << "room.night.max" << QByteArray("{}") << 1 << 0;
        QTest::newRow("cyrillic name") << good << "комната.max" << QByteArray("{}") << -1 << 79;
        QTest::newRow("never saved") << good << "" << QByteArray("{}") << 1 << 0;
        QTest::newRow("no cameras, yes") << good << "room.max" << QByteArray(R"({"cameras":[]})") << 1 << 59;
        QTest::newRow("corona unlimited")
            << good << "room.max" << QByteArray(R"({"corona_setting":{"pass_limit":"0","time_limit":"0",
                                                "noise_level_limit":"0"}})")
            << -1 << 74;
        QTest::newRow("camera name ends")
            << good << "room.max" << QByteArray(R"({"cameras":[{"name":"c "}]})") << -1 << 82;
        QTest::newRow("unreadable result") << good << "room.max" << QByteArray() << 0 << 37;
    }

    void dialogStart()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, sceneFile);
        QFETCH(QByteArray, members);
        QFETCH(int, outcome);
        QFETCH(int, message);
        PluginRootFixture root;
        root.writeSettings(settings);
        FakeHost host;
        host.fileName = wide(sceneFile);
        host.analysisResult = members.isEmpty() ? L"garbage" : resultWith(members);
        Dialog dialog(102, nullptr, renderDialogProc);
        QCOMPARE(static_cast<int>(dialog.send({MessageKind::InitDialog})), outcome);
        QCOMPARE(dialog.ended(), outcome != 1);
        if (message)
            QVERIFY(!host.boxes.empty() && host.boxes.front().text == tableText(message));
        else
            QVERIFY(host.boxes.empty());
        if (outcome == 1) {
            QVERIFY(dialog.isChecked(controls::Mode32));
            QCOMPARE(dialog.text(controls::Gamma), std::wstring(L"2.2"));
            QCOMPARE(dialog.text(controls::AoRadius), std::wstring(L"1000.0"));
            QCOMPARE(dialog.control(controls::CameraList).columns.size(), size_t(7));
        }
    }

    void analysisScriptText()
    {
        PluginRootFixture root;
        FakeHost host;
        std::wstring value;
        Dialog dialog(102, nullptr, renderDialogProc);
        const std::wstring path = L"C:\\Data\\a\"b.mse";
        // The path is escaped for the MAXScript string literal; an untrusted path is never run.
        QVERIFY(runAnalysisScript(dialog, value, wide(root.root()) + L"/script/MaxRenderGlobalsParser.mse"));
        QCOMPARE(QString::fromStdWString(host.scripts.back()),
                 QStringLiteral("fileIn \"%1/script/MaxRenderGlobalsParser.mse\"\ngMax.analysis \"\" \"\"")
                     .arg(root.root()));
        QCOMPARE(QString::fromStdWString(maxScriptString(path)), QStringLiteral("C:\\\\Data\\\\a\\\"b.mse"));
        QFile(root.root() + "/script/MaxRenderGlobalsParser.mse")
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteOther);
        host.scripts.clear();
        QVERIFY(!runAnalysisScript(dialog, value, wide(root.root()) + L"/script/MaxRenderGlobalsParser.mse"));
        QVERIFY(host.scripts.empty());
        QCOMPARE(host.boxes.back().text, tableText(37));
    }

    // Every control of both dialog resources, in resource order: its number (-1: an unnumbered label), kind, text
    // and place and size in dialog units.
    void dialogResources_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("rect");
        using K = ControlKind;
        struct Row
        {
            int id;
            K kind;
            const char* text; // nullptr: no text of its own
            QRect rect;
        };
        const std::vector<Row> render = {
            {-1, K::Static, "作业名称：", {9, 6, 36, 8}},
            {1036, K::Edit, nullptr, {47, 4, 90, 12}},
            {-1, K::Static, ".max", {138, 6, 23, 9}},
            {1027, K::GroupBox, "请选择渲染的相机：", {14, 18, 375, 101}},
            {1006, K::ListView, nullptr, {18, 27, 366, 70}},
            {1029, K::Button, "全选相机", {18, 102, 67, 14}},
            {1028, K::Button, "反选相机", {106, 102, 60, 14}},
            {1013, K::Button, "相机设置", {323, 102, 62, 14}},
            {1450, K::GroupBox, "渲染模式（1元=1渲染币）", {14, 120, 375, 25}},
            {1030, K::Radio, "32线程·【免费模式】", {18, 130, 84, 9}},
            {1031, K::Radio, "320线程·【标准模式】", {106, 130, 89, 9}},
            {1032, K::Radio, "2048线程·【极速模式】", {199, 130, 94, 9}},
            {1050, K::Link, "<a href=\"http://127.0.0.1/price\">计费规则说明(?)</a>", {296, 131, 60, 13}},
            {-1, K::GroupBox, "渲染设置", {14, 148, 375, 44}},
            {-1, K::Static, "渲染元素/通道:", {24, 161, 59, 8}},
            {1043, K::CheckBox, "颜色通道", {81, 160, 46, 10}},
            {1044, K::CheckBox, "AO通道", {132, 160, 39, 10}},
            {-1, K::Static, "AO半径:", {172, 161, 28, 8}},
            {1040, K::Edit, nullptr, {200, 158, 45, 12}},
            {1049, K::UpDown, nullptr, {246, 158, 9, 14}},
            {-1, K::Static, "mm", {246, 161, 13, 8}},
            {-1, K::Static, "细分:", {277, 161, 20, 8}},
            {1037, K::Edit, nullptr, {298, 158, 31, 12}},
            {1046, K::UpDown, nullptr, {330, 158, 9, 14}},
            {-1, K::Static, "输出Gamma值:", {27, 177, 52, 8}},
            {1039, K::Edit, nullptr, {81, 174, 31, 12}},
            {1048, K::UpDown, nullptr, {113, 172, 9, 14}},
            {1035,
             K::GroupBox,
             "分析警告：（请检查以下警告内容，如果可以忽略，请直接点击“保存并提交\"）",
             {14, 196, 375, 88}},
            {1019, K::ListBox, nullptr, {18, 209, 366, 71}},
            {1000, K::CheckBox, "提交时检测病毒", {19, 294, 69, 10}},
            {1004, K::Button, "重新分析", {151, 289, 113, 19}},
            {1005, K::Button, "保存并提交", {277, 289, 113, 19}},
        };
        const std::vector<Row> camera = {
            {-1, K::Static, "输出图像宽度：", {0, 15, 52, 10}},
            {1015, K::Edit, nullptr, {54, 13, 62, 12}},
            {-1, K::Static, "输出图像高度：", {0, 32, 52, 10}},
            {1016, K::Edit, nullptr, {54, 31, 62, 12}},
            {-1, K::Static, "锁定像素比：", {0, 49, 52, 10}},
            {1040, K::Edit, "Output Image Aspect", {54, 49, 53, 9}},
            {1041, K::Spinner, "Aspect Spinner", {108, 49, 6, 9}},
            {1042, K::CheckBox, nullptr, {117, 49, 8, 10}},
            {-1, K::Static, "渲染帧序号：", {1, 66, 51, 10}},
            {1017, K::Edit, nullptr, {54, 63, 62, 12}},
            {-1, K::Static, "全景模式：", {0, 83, 52, 10}},
            {1019, K::ComboBox, nullptr, {54, 81, 62, 30}},
            {-1, K::Static, "输出图像格式：", {0, 100, 52, 10}},
            {1018, K::ComboBox, nullptr, {54, 98, 62, 30}},
            {-1, K::Static, "输出图像名称：", {0, 118, 52, 10}},
            {1020, K::Edit, nullptr, {54, 116, 62, 12}},
            {1014, K::Button, "确定", {26, 137, 76, 15}},
        };
        for (const auto& [dialog, rows] : {std::pair{102, render}, std::pair{103, camera}}) {
            for (size_t i = 0; i < rows.size(); ++i) {
                const Row& row = rows[i];
                const QString text = row.text ? QString::fromUtf8(row.text) : QString();
                QTest::addRow("%d %s", dialog, row.id < 0 ? qPrintable(text) : qPrintable(QString::number(row.id)))
                    << dialog << int(i) << row.id << int(row.kind) << text << row.rect;
            }
            QTest::addRow("%d: no further control", dialog)
                << dialog << int(rows.size()) << 0 << 0 << QString() << QRect();
        }
    }

    void dialogResources()
    {
        QFETCH(int, dialog);
        QFETCH(int, index);
        QFETCH(int, id);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QRect, rect);
        const std::vector<ControlTemplate>& controls = dialogTemplate(dialog).controls;
        if (id == 0) {
            QCOMPARE(int(controls.size()), index);
            return;
        }
        QVERIFY(index < int(controls.size()));
        const ControlTemplate& control = controls[size_t(index)];
        QCOMPARE(control.id, id);
        QCOMPARE(int(control.kind), kind);
        QCOMPARE(QString::fromStdWString(control.text), text);
        QCOMPARE(QRect(control.rect.x, control.rect.y, control.rect.width, control.rect.height), rect);
        if (id > 0) {
            // The dialog's model takes its numbered controls from the resource.
            Dialog model(dialog, nullptr, nullptr);
            QCOMPARE(int(model.control(id).kind), kind);
            QCOMPARE(QString::fromStdWString(model.text(id)), text);
        }
    }

    // How each dialog answers the window system's messages that end it, or must not.
    void dialogEndings_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<long>("handled");
        QTest::addColumn<bool>("ended");
        const int command = int(MessageKind::Command);
        QTest::newRow("render: Escape") << 102 << command << int(kIdCancel) << 1L << true;
        QTest::newRow("render: close box") << 102 << int(MessageKind::Close) << 0 << 1L << true;
        QTest::newRow("render: mouse move") << 102 << int(MessageKind::MouseMove) << 0 << 1L << false;
        QTest::newRow("render: destroy") << 102 << int(MessageKind::Destroy) << 0 << 1L << false;
        QTest::newRow("render: another command") << 102 << command << 4242 << 1L << false;
        QTest::newRow("camera: Escape") << 103 << command << int(kIdCancel) << 0L << false;
        QTest::newRow("camera: close box") << 103 << int(MessageKind::Close) << 0 << 1L << true;
        QTest::newRow("camera: destroy") << 103 << int(MessageKind::Destroy) << 0 << 1L << false;
    }

    void dialogEndings()
    {
        QFETCH(int, dialog);
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(long, handled);
        QFETCH(bool, ended);
        FakeHost host;
        Dialog window(dialog, nullptr, dialog == 102 ? renderDialogProc : cameraSettingsDialogProc);
        QCOMPARE(window.send({MessageKind(kind), command}), handled);
        QCOMPARE(window.ended(), ended);
        if (ended)
            QCOMPARE(window.endCode(), 0);
    }

    void dialogFrames_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("caption");
        QTest::newRow("render") << 102 << QSize(404, 314) << text(30);
        QTest::newRow("camera settings") << 103 << QSize(131, 161) << QStringLiteral("相机设置");
    }

    void dialogFrames()
    {
        QFETCH(int, dialog);
        QFETCH(QSize, size);
        QFETCH(QString, caption);
        const DialogTemplate& resource = dialogTemplate(dialog);
        QCOMPARE(QSize(resource.width, resource.height), size);
        QCOMPARE(QString::fromStdWString(resource.font), QStringLiteral("MS Sans Serif"));
        QCOMPARE(resource.pointSize, 11);
        QCOMPARE(QString::fromStdWString(resource.caption), caption);
    }

    void renderDialog()
    {
        PluginRootFixture root;
        FakeHost host;
        host.fileName = L"room.max";
        host.analysisResult = resultWith(R"({"cameras":[{"name":"b"},{"name":"A"},{"name":"a"},{"name":"d"},
            {"name":"e"}]})");
        Dialog dialog(102, nullptr, renderDialogProc);
        QCOMPARE(static_cast<int>(dialog.send({MessageKind::InitDialog})), 1);
        QCOMPARE(rowNames(dialog), (QStringList{"A", "a", "b", "d", "e"}));
        QCOMPARE(dialog.text(controls::JobName), std::wstring(L"room"));

        auto& rows = dialog.control(controls::CameraList).rows;
        rows[0].checked = rows[2].checked = true;
        dialog.command(controls::InvertSelection);
        QCOMPARE((QList<bool>{rows[0].checked, rows[1].checked, rows[2].checked, rows[3].checked, rows[4].checked}),
                 (QList<bool>{false, true, false, true, true}));
        dialog.command(controls::SelectAll);
        for (const ListViewRow& row : rows)
            QVERIFY(row.checked);

        // Render modes: the speed mode advises, and stays.
        dialog.click(controls::Mode2048);
        QCOMPARE(host.boxes.back().text, tableText(86));
        QCOMPARE(SceneInfo::instance().blocks(), 64);
        dialog.click(controls::Mode32);
        QCOMPARE(SceneInfo::instance().blocks(), 1);

        // Gamma and AO radius arrows.
        const struct
        {
            int field;
            int arrows;
            const wchar_t* start;
            int delta;
            const wchar_t* expected;
        } steps[] = {{controls::Gamma, controls::GammaArrows, L"2.2", 1, L"2.3"},
                     {controls::Gamma, controls::GammaArrows, L"5.0", 1, L"5.0"},
                     {controls::Gamma, controls::GammaArrows, L"0.1", -1, L"0.1"},
                     {controls::Gamma, controls::GammaArrows, L"abc", 1, L"0.1"},
                     {controls::AoRadius, controls::AoRadiusArrows, L"10.0", -1, L"10.0"}};
        for (const auto& step : steps) {
            dialog.setText(step.field, step.start);
            DialogMessage message(MessageKind::Notify, step.arrows, kDeltaPos);
            message.delta = step.delta;
            dialog.send(message);
            QCOMPARE(dialog.text(step.field), std::wstring(step.expected));
        }

        // The price link opens through the host.
        DialogMessage link(MessageKind::Notify, controls::PriceLink, kLinkClick);
        link.link = L"https://example.invalid/price";
        dialog.send(link);
        QCOMPARE(host.urls, std::vector<std::wstring>{L"https://example.invalid/price"});
    }

    void renderModesOnRegionAndCorona()
    {
        PluginRootFixture root;
        FakeHost host;
        host.fileName = L"room.max";
        host.analysisResult = resultWith(R"({"is_region":"true"})");
        Dialog dialog(102, nullptr, renderDialogProc);
        dialog.send({MessageKind::InitDialog});
        dialog.click(controls::Mode320);
        QCOMPARE(host.boxes.back().text, tableText(76));
        QVERIFY(dialog.isChecked(controls::Mode32));
        QCOMPARE(SceneInfo::instance().blocks(), 1);

        host.analysisResult =
            resultWith(R"({"corona_setting":{"pass_limit":"0","time_limit":"30","noise_level_limit":"0"}})");
        dialog.command(controls::Reanalyse);
        dialog.click(controls::Mode2048);
        QCOMPARE(host.boxes.back().text, tableText(87));
        QCOMPARE(SceneInfo::instance().blocks(), 64);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("result");
        QTest::newRow("valid") << "Cam" << true << 0 << 0;
        QTest::newRow("negative frame") << "Cam" << true << -1 << 1;
        QTest::newRow("colon, ticked") << "Ca:m" << true << 0 << 2;
        QTest::newRow("colon, not ticked") << "Ca:m" << false << 0 << 3;
    }

    void validation()
    {
        QFETCH(QString, camera);
        QFETCH(bool, tick);
        QFETCH(int, frame);
        QFETCH(int, result);
        PluginRootFixture root;
        FakeHost host;
        Dialog dialog(102, nullptr, renderDialogProc);
        CameraTable cameras;
        cameras[wide(camera)].frame = frame;
        OrvoRenderingUi::instance().createCameraRows(dialog, controls::CameraList, cameras);
        dialog.control(controls::CameraList).rows[0].checked = tick;
        QCOMPARE(OrvoRenderingUi::instance().validateCheckedCameras(dialog, cameras), result);
        QCOMPARE(cameras[wide(camera)].selected, tick);
    }

    void cameraDialog()
    {
        PluginRootFixture root;
        FakeHost host;
        SceneInfo& scene = SceneInfo::instance();
        scene.cameras()[L"Cam"] = CameraInfo{1920, 1080, 3, L"IFF", true, L"shot", false};
        scene.cameras()[L"Other"] = CameraInfo{};
        OrvoRenderingUi& ui = OrvoRenderingUi::instance();
        ui.clearSelectedCameras();
        ui.addSelectedCamera(L"Cam");
        ui.addSelectedCamera(L"Other");

        Dialog owner(102, nullptr, renderDialogProc);
        host.users[103] = [&](Dialog& dialog) {
            // Locked at 1920 x 1080, an unknown format shows TGA.
            QVERIFY(dialog.isChecked(controls::AspectLock));
            QVERIFY(!dialog.control(controls::AspectSpinner).spinner.enabled);
            QCOMPARE(dialog.control(controls::Format).currentItem, 0);
            dialog.setText(controls::Width, L"3840");
            QCOMPARE(dialog.text(controls::Height), std::wstring(L"2160"));
            dialog.setText(controls::Height, L"540");
            QCOMPARE(dialog.text(controls::Width), std::wstring(L"960"));
            dialog.setText(controls::Width, L"40000");
            QCOMPARE(dialog.text(controls::Width), std::wstring(L"32768"));
            dialog.setText(controls::Width, L"960");

            // Free aspect: width and height set it.
            dialog.click(controls::AspectLock);
            QVERIFY(dialog.control(controls::AspectSpinner).spinner.enabled);
            dialog.setText(controls::Width, L"1000");
            dialog.setText(controls::Height, L"500");
            QCOMPARE(dialog.control(controls::AspectSpinner).spinner.value, 2.0f);

            // A colon disappears while typed, the caret at the end.
            dialog.setText(controls::ImageName, L"sh:ot");
            QCOMPARE(dialog.text(controls::ImageName), std::wstring(L"shot"));
            QCOMPARE(dialog.control(controls::ImageName).caret, 4);
            QCOMPARE(host.boxes.back().text, tableText(67));

            // A negative frame keeps the dialog open and stores nothing.
            dialog.setText(controls::Frame, L"-2");
            dialog.command(controls::CameraOk);
            QVERIFY(!dialog.ended());
            QCOMPARE(host.boxes.back().text, tableText(41));
            QCOMPARE(SceneInfo::instance().cameras()[L"Cam"].imageWidth, 1920);

            // Blanks only: warned twice, stays open with the field focused.
            dialog.setText(controls::Frame, L"7");
            dialog.setText(controls::ImageName, L"   ");
            dialog.command(controls::CameraOk);
            QVERIFY(!dialog.ended());
            QCOMPARE(host.boxes.back().text, tableText(69));
            QCOMPARE(dialog.focus(), static_cast<int>(controls::ImageName));

            dialog.setText(controls::ImageName, L"final ");
            dialog.control(controls::Panorama).currentItem = 1;
            dialog.command(controls::CameraOk);
            QVERIFY(dialog.ended());
        };
        QCOMPARE(OrvoRenderingConfigMgr::instance().showCameraDialog(owner), static_cast<int>(kIdOk));
        for (const wchar_t* name : {L"Cam", L"Other"}) {
            const CameraInfo& camera = scene.cameras()[name];
            QCOMPARE(camera.imageWidth, 1000);
            QCOMPARE(camera.imageHeight, 500);
            QCOMPARE(camera.frame, 7);
            QVERIFY(camera.panorama);
            QCOMPARE(camera.imageFormat, std::wstring(L"TGA"));
            QCOMPARE(camera.imageName, std::wstring(L"final"));
        }
        // The owner redrew its rows from the cameras.
        QCOMPARE(rowNames(owner), (QStringList{"Cam", "Other"}));
    }

    void longImageNameWarns()
    {
        PluginRootFixture root;
        FakeHost host;
        SceneInfo::instance().cameras()[L"Cam"] = CameraInfo{};
        OrvoRenderingUi::instance().clearSelectedCameras();
        OrvoRenderingUi::instance().addSelectedCamera(L"Cam");
        Dialog dialog(103, nullptr, cameraSettingsDialogProc);
        dialog.send({MessageKind::InitDialog});
        QVERIFY(!dialog.isChecked(controls::AspectLock)); // height 0
        dialog.setText(controls::ImageName, std::wstring(101, L'x'));
        QCOMPARE(host.boxes.back().text, tableText(71));
        QCOMPARE(dialog.text(controls::ImageName).size(), size_t(101));
    }
};

KILN_TEST_GUILESS_MAIN(TestOrvoScene)
#include "TestOrvoScene.moc"
