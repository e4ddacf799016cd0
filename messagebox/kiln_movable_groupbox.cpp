#include "kiln_movable_groupbox.h"

kiln_movable_groupbox::kiln_movable_groupbox(QWidget* parent)
    : MovableGroupBox(parent)
{
    setMoveWhileMaximized(false);
    setStandardReleaseHandling(true);
}

kiln_movable_groupbox::~kiln_movable_groupbox() = default;
