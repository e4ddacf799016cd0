#pragma once

// A model of one of the plug-in's dialogs, kept by control number: texts, ticks, radio groups, the list view's
// rows, the warning list box, up-down ranges and the host's float spinner. The dialog procedures work on it; the
// 3ds Max build mirrors it onto the Windows controls, tests operate it directly.

#include "DialogTemplates.h"
#include "Host.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvo {

enum class MessageKind {
    InitDialog,
    Command,    // id = control, code = notification (kEditChange, kButtonClicked, ...)
    Notify,     // id = control, code = kDoubleClick / kDeltaPos / kLinkClick; item, delta, link
    RedrawRows, // the private message the camera dialog sends its owner after OK
    Close,
    Destroy,
    MouseMove,
};

enum : int {
    kButtonClicked = 0,
    kEditChange = 0x300,
    kSelectionChange = 1,
    kDoubleClick = -3,
    kDeltaPos = -722,
    kLinkClick = -2
};
enum : int { kIdOk = 1, kIdCancel = 2 };

struct DialogMessage
{
    DialogMessage(MessageKind messageKind = MessageKind::Command, int control = 0, int notification = 0)
        : kind(messageKind)
        , id(control)
        , code(notification)
    {
    }
    MessageKind kind = MessageKind::Command;
    int id = 0;
    int code = 0;
    int item = -1;
    int delta = 0;
    std::wstring link;
};

struct ListViewRow
{
    std::vector<std::wstring> cells;
    bool checked = false;
    bool selected = false;
    bool focused = false;
};

struct ListViewColumn
{
    std::wstring title;
    int width = 0;
};

struct Spinner
{
    float value = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float scale = 0.0f;
    bool enabled = true;
    bool setUp = false;
};

struct Control
{
    ControlKind kind = ControlKind::Static;
    std::wstring text;
    DialogRect rect;
    bool checked = false;
    bool digitsOnly = false;
    // List view
    std::vector<ListViewColumn> columns;
    std::vector<ListViewRow> rows;
    bool fullRowSelect = false;
    bool checkBoxes = false;
    bool gridLines = false;
    // List box and combo box
    std::vector<std::wstring> items;
    int currentItem = -1;
    int horizontalExtent = 0;
    // Up-down
    int rangeLow = 0;
    int rangeHigh = 0;
    int position = 0;
    int buddy = 0;
    // Host spinner
    Spinner spinner;
    int caret = 0;
};

class Dialog
{
public:
    Dialog(int templateId, Dialog* owner, DialogProc procedure);

    int templateId() const { return m_templateId; }
    Dialog* owner() const { return m_owner; }
    bool hasControl(int id) const { return m_controls.count(id) != 0; }
    Control& control(int id);

    // Delivers a message to the dialog's procedure, as the window system would.
    long send(const DialogMessage& message);
    void command(int id, int code = kButtonClicked) { send({MessageKind::Command, id, code}); }

    std::wstring text(int id) { return control(id).text; }
    // Sets a control's text; an edit control then reports its change, as Windows does.
    void setText(int id, const std::wstring& text);
    bool isChecked(int id) { return control(id).checked; }
    void setChecked(int id, bool checked) { control(id).checked = checked; }
    void checkRadio(int first, int last, int id);
    // A user's click: toggles an automatic check box, selects an automatic radio button, then reports it.
    void click(int id);

    void end(int code);
    bool ended() const { return m_ended; }
    int endCode() const { return m_endCode; }
    void setFocus(int id) { m_focus = id; }
    int focus() const { return m_focus; }

    // The width in pixels of a text in the list box's font.
    std::function<int(const std::wstring&)> textWidth = [](const std::wstring& text) {
        return static_cast<int>(text.size()) * 7;
    };

private:
    int m_templateId;
    Dialog* m_owner;
    DialogProc m_procedure;
    std::map<int, Control> m_controls;
    bool m_ended = false;
    int m_endCode = 0;
    int m_focus = 0;
};

// Runs a dialog through the host and returns its end code.
int runModalDialog(int templateId, Dialog* owner, DialogProc procedure);

} // namespace orvo
