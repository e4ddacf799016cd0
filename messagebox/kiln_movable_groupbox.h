#pragma once

#include "MovableGroupBox.h"
#include "kiln_messagebox_export.h"

/**
 * The title bar as the login, update and main window forms name it: a MovableGroupBox that leaves a maximised
 * target where it is and keeps QGroupBox's release and double-click handling. The main window turns on
 * setForwardToTarget() and turns off setStandardReleaseHandling().
 */
class KILN_MESSAGEBOX_EXPORT kiln_movable_groupbox : public MovableGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_movable_groupbox)

public:
    explicit kiln_movable_groupbox(QWidget* parent = nullptr);
    ~kiln_movable_groupbox() override;
};
