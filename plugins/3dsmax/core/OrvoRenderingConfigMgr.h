#pragma once

// The plug-in's single object through which its two modal dialogs are opened.

namespace orvo {

class Dialog;

class OrvoRenderingConfigMgr
{
public:
    static OrvoRenderingConfigMgr& instance();
    virtual ~OrvoRenderingConfigMgr() = default;
    OrvoRenderingConfigMgr(const OrvoRenderingConfigMgr&) = delete;
    OrvoRenderingConfigMgr& operator=(const OrvoRenderingConfigMgr&) = delete;

    // The render dialog over the 3ds Max main window; its end code, or -1 when it cannot show.
    int showMainDialog();
    // The camera settings dialog over the render dialog.
    int showCameraDialog(Dialog& owner);

private:
    OrvoRenderingConfigMgr() = default;
};

} // namespace orvo
