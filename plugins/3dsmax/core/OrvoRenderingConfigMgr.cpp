#include "OrvoRenderingConfigMgr.h"

#include "OrvoRenderingUi.h"

namespace orvo {

OrvoRenderingConfigMgr& OrvoRenderingConfigMgr::instance()
{
    static OrvoRenderingConfigMgr manager;
    return manager;
}

int OrvoRenderingConfigMgr::showMainDialog()
{
    return runModalDialog(102, nullptr, renderDialogProc);
}

int OrvoRenderingConfigMgr::showCameraDialog(Dialog& owner)
{
    return runModalDialog(103, &owner, cameraSettingsDialogProc);
}

} // namespace orvo
