#include "DialogTemplates.h"

#include "StringTable.h"

namespace orvo {
namespace {

using K = ControlKind;

DialogTemplate renderDialog()
{
    DialogTemplate d{404, 314, L"MS Sans Serif", 11, tableText(strings::AboutCaption), {}};
    d.controls = {
        {kStatic, K::Static, L"作业名称：", {9, 6, 36, 8}},
        {1036, K::Edit, L"", {47, 4, 90, 12}},
        {kStatic, K::Static, L".max", {138, 6, 23, 9}},
        {1027, K::GroupBox, L"请选择渲染的相机：", {14, 18, 375, 101}},
        {1006, K::ListView, L"", {18, 27, 366, 70}},
        {1029, K::Button, L"全选相机", {18, 102, 67, 14}},
        {1028, K::Button, L"反选相机", {106, 102, 60, 14}},
        {1013, K::Button, L"相机设置", {323, 102, 62, 14}},
        {1450, K::GroupBox, L"渲染模式（1元=1渲染币）", {14, 120, 375, 25}},
        {1030, K::Radio, L"32线程·【免费模式】", {18, 130, 84, 9}},
        {1031, K::Radio, L"320线程·【标准模式】", {106, 130, 89, 9}},
        {1032, K::Radio, L"2048线程·【极速模式】", {199, 130, 94, 9}},
        {1050, K::Link, L"<a href=\"http://127.0.0.1/price\">计费规则说明(?)</a>", {296, 131, 60, 13}},
        {kStatic, K::GroupBox, L"渲染设置", {14, 148, 375, 44}},
        {kStatic, K::Static, L"渲染元素/通道:", {24, 161, 59, 8}},
        {1043, K::CheckBox, L"颜色通道", {81, 160, 46, 10}},
        {1044, K::CheckBox, L"AO通道", {132, 160, 39, 10}},
        {kStatic, K::Static, L"AO半径:", {172, 161, 28, 8}},
        {1040, K::Edit, L"", {200, 158, 45, 12}},
        {1049, K::UpDown, L"", {246, 158, 9, 14}},
        {kStatic, K::Static, L"mm", {246, 161, 13, 8}},
        {kStatic, K::Static, L"细分:", {277, 161, 20, 8}},
        {1037, K::Edit, L"", {298, 158, 31, 12}, true},
        {1046, K::UpDown, L"", {330, 158, 9, 14}},
        {kStatic, K::Static, L"输出Gamma值:", {27, 177, 52, 8}},
        {1039, K::Edit, L"", {81, 174, 31, 12}},
        {1048, K::UpDown, L"", {113, 172, 9, 14}},
        {1035,
         K::GroupBox,
         L"分析警告：（请检查以下警告内容，如果可以忽略，请直接点击“保存并提交\"）",
         {14, 196, 375, 88}},
        {1019, K::ListBox, L"", {18, 209, 366, 71}},
        {1000, K::CheckBox, L"提交时检测病毒", {19, 294, 69, 10}},
        {1004, K::Button, L"重新分析", {151, 289, 113, 19}},
        {1005, K::Button, L"保存并提交", {277, 289, 113, 19}},
    };
    return d;
}

DialogTemplate cameraDialog()
{
    DialogTemplate d{131, 161, L"MS Sans Serif", 11, L"相机设置", {}};
    d.controls = {
        {kStatic, K::Static, L"输出图像宽度：", {0, 15, 52, 10}},
        {1015, K::Edit, L"", {54, 13, 62, 12}, true},
        {kStatic, K::Static, L"输出图像高度：", {0, 32, 52, 10}},
        {1016, K::Edit, L"", {54, 31, 62, 12}, true},
        {kStatic, K::Static, L"锁定像素比：", {0, 49, 52, 10}},
        {1040, K::Edit, L"Output Image Aspect", {54, 49, 53, 9}},
        {1041, K::Spinner, L"Aspect Spinner", {108, 49, 6, 9}},
        {1042, K::CheckBox, L"", {117, 49, 8, 10}},
        {kStatic, K::Static, L"渲染帧序号：", {1, 66, 51, 10}},
        {1017, K::Edit, L"", {54, 63, 62, 12}, true},
        {kStatic, K::Static, L"全景模式：", {0, 83, 52, 10}},
        {1019, K::ComboBox, L"", {54, 81, 62, 30}},
        {kStatic, K::Static, L"输出图像格式：", {0, 100, 52, 10}},
        {1018, K::ComboBox, L"", {54, 98, 62, 30}},
        {kStatic, K::Static, L"输出图像名称：", {0, 118, 52, 10}},
        {1020, K::Edit, L"", {54, 116, 62, 12}},
        {1014, K::Button, L"确定", {26, 137, 76, 15}},
    };
    return d;
}

} // namespace

const DialogTemplate& dialogTemplate(int templateId)
{
    static const DialogTemplate render = renderDialog();
    static const DialogTemplate camera = cameraDialog();
    static const DialogTemplate none;
    return templateId == templates::RenderDialog ? render : templateId == templates::CameraDialog ? camera : none;
}

} // namespace orvo
