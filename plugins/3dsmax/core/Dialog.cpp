#include "Dialog.h"

#include "StringTable.h"

namespace orvo {
namespace {

struct ControlTemplate
{
    int id;
    ControlKind kind;
    const wchar_t* text;
    bool digitsOnly;
};

// The numbered controls of the render dialog (102) and the camera settings dialog (103).
const std::vector<ControlTemplate>& controlsOf(int templateId)
{
    static const std::vector<ControlTemplate> renderDialog = {
        {1036, ControlKind::Edit, L"", false},
        {1027, ControlKind::GroupBox, L"请选择渲染的相机：", false},
        {1006, ControlKind::ListView, L"", false},
        {1029, ControlKind::Button, L"全选相机", false},
        {1028, ControlKind::Button, L"反选相机", false},
        {1013, ControlKind::Button, L"相机设置", false},
        {1450, ControlKind::GroupBox, L"渲染模式（1元=1渲染币）", false},
        {1030, ControlKind::Radio, L"32线程·【免费模式】", false},
        {1031, ControlKind::Radio, L"320线程·【标准模式】", false},
        {1032, ControlKind::Radio, L"2048线程·【极速模式】", false},
        {1050, ControlKind::Link, L"<a href=\"http://127.0.0.1/price\">计费规则说明(?)</a>", false},
        {1043, ControlKind::CheckBox, L"颜色通道", false},
        {1044, ControlKind::CheckBox, L"AO通道", false},
        {1040, ControlKind::Edit, L"", false},
        {1049, ControlKind::UpDown, L"", false},
        {1037, ControlKind::Edit, L"", true},
        {1046, ControlKind::UpDown, L"", false},
        {1039, ControlKind::Edit, L"", false},
        {1048, ControlKind::UpDown, L"", false},
        {1035, ControlKind::GroupBox, L"分析警告：（请检查以下警告内容，如果可以忽略，请直接点击“保存并提交\"）",
         false},
        {1019, ControlKind::ListBox, L"", false},
        {1000, ControlKind::CheckBox, L"提交时检测病毒", false},
        {1004, ControlKind::Button, L"重新分析", false},
        {1005, ControlKind::Button, L"保存并提交", false},
    };
    static const std::vector<ControlTemplate> cameraDialog = {
        {1015, ControlKind::Edit, L"", true},      {1016, ControlKind::Edit, L"", true},
        {1040, ControlKind::Edit, L"", false},     {1041, ControlKind::Spinner, L"Aspect Spinner", false},
        {1042, ControlKind::CheckBox, L"", false}, {1017, ControlKind::Edit, L"", true},
        {1019, ControlKind::ComboBox, L"", false}, {1018, ControlKind::ComboBox, L"", false},
        {1020, ControlKind::Edit, L"", false},     {1014, ControlKind::Button, L"确定", false},
    };
    static const std::vector<ControlTemplate> none;
    return templateId == 102 ? renderDialog : templateId == 103 ? cameraDialog : none;
}

} // namespace

Dialog::Dialog(int templateId, Dialog* owner, DialogProc procedure)
    : m_templateId(templateId)
    , m_owner(owner)
    , m_procedure(procedure)
{
    for (const ControlTemplate& t : controlsOf(templateId)) {
        Control& c = m_controls[t.id];
        c.kind = t.kind;
        c.text = t.text;
        c.digitsOnly = t.digitsOnly;
    }
    if (templateId == 102) {
        m_controls[1049].buddy = 1040;
        m_controls[1046].buddy = 1037;
        m_controls[1048].buddy = 1039;
    }
}

Control& Dialog::control(int id)
{
    return m_controls[id];
}

long Dialog::send(const DialogMessage& message)
{
    return m_procedure ? m_procedure(*this, message) : 0;
}

void Dialog::setText(int id, const std::wstring& text)
{
    Control& c = control(id);
    c.text = text;
    if (c.kind == ControlKind::Edit)
        send({MessageKind::Command, id, kEditChange});
}

void Dialog::checkRadio(int first, int last, int id)
{
    for (int i = first; i <= last; ++i) {
        if (hasControl(i))
            control(i).checked = i == id;
    }
}

void Dialog::click(int id)
{
    Control& c = control(id);
    if (c.kind == ControlKind::CheckBox)
        c.checked = !c.checked;
    else if (c.kind == ControlKind::Radio)
        checkRadio(1030, 1033, id);
    command(id, kButtonClicked);
}

void Dialog::end(int code)
{
    m_ended = true;
    m_endCode = code;
}

int runModalDialog(int templateId, Dialog* owner, DialogProc procedure)
{
    return host().showDialog(templateId, owner, procedure);
}

} // namespace orvo
