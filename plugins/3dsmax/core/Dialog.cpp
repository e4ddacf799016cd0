#include "Dialog.h"

namespace orvo {

Dialog::Dialog(int templateId, Dialog* owner, DialogProc procedure)
    : m_templateId(templateId)
    , m_owner(owner)
    , m_procedure(procedure)
{
    // Labels without a number are the resource's alone: no procedure addresses them.
    for (const ControlTemplate& t : dialogTemplate(templateId).controls) {
        if (t.id == kStatic)
            continue;
        Control& c = m_controls[t.id];
        c.kind = t.kind;
        c.text = t.text;
        c.rect = t.rect;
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
