#pragma once

// The plug-in's two dialog resources, as the resource compiler would take them: each dialog's size, font and
// caption, and every control with its number (kStatic for a label without one), kind, text, place and size in
// dialog units. Dialog builds its model from the numbered controls; the Windows build creates them all.

#include <string>
#include <vector>

namespace orvo {

enum class ControlKind {
    Static,
    Edit,
    Button,
    CheckBox,
    Radio,
    ListView,
    ListBox,
    ComboBox,
    UpDown,
    Spinner,
    Link,
    GroupBox
};

namespace templates {
enum : int { RenderDialog = 102, CameraDialog = 103 };
}

// The number of a label that the dialog procedures never address.
const int kStatic = -1;

struct DialogRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlTemplate
{
    int id;
    ControlKind kind;
    std::wstring text;
    DialogRect rect;
    bool digitsOnly = false;
};

struct DialogTemplate
{
    int width = 0;
    int height = 0;
    std::wstring font;
    int pointSize = 0;
    std::wstring caption;
    std::vector<ControlTemplate> controls;
};

// The resource of dialog template 102 or 103; an empty template for any other number.
const DialogTemplate& dialogTemplate(int templateId);

} // namespace orvo
