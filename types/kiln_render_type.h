#pragma once

#include <QMetaType>

namespace kiln_general_types {

/// The DCC application that a project or scene belongs to, stored as an int. The first five are single bits;
/// Clarisse is the Elara bit plus one.
enum RENDERTYPE {
    RENDER_UNKNOWN = 0,
    RENDER_MAX = 0x1000,
    RENDER_MAYA = 0x2000,
    RENDER_HOUDINI = 0x4000,
    RENDER_C4D = 0x8000,
    RENDER_ELARA = 0x10000,
    RENDER_CLARISSE = 0x10001,
};

} // namespace kiln_general_types

Q_DECLARE_METATYPE(kiln_general_types::RENDERTYPE)
