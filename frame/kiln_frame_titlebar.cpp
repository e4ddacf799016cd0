#include "kiln_frame_titlebar.h"

#include <QWidget>

#include "MovableGroupBox.h"

namespace kiln_frame_titlebar {

void setTargetWindow(MovableGroupBox* box, QWidget* window)
{
    if (!box)
        return;
    box->setTargetWindow(window);
    box->setMoveWhileMaximized(false);
    box->setStandardReleaseHandling(false);
    box->setDoubleClickMaximizes(false);
    box->setForwardToTarget(window && window->inherits("kiln_amfclient_frame"));
}

} // namespace kiln_frame_titlebar
