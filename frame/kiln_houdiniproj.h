#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QWidget>

#include "kiln_gpu_options.h"
#include "kiln_project_types.h"

/// The Houdini options of the project dialog: GPU rendering and the graphics cards per node.
class KILN_AMFCLIENT_FRAME_EXPORT kiln_houdiniproj : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_houdiniproj)

public:
    explicit kiln_houdiniproj(kiln_general_types::Project project, QWidget* parent = nullptr);
    ~kiln_houdiniproj() override;

    void fillProject(kiln_general_types::Project& project) const;
    void setReadOnly();
    /// The GPU choice of the Houdini panel built or changed last.
    static bool gpuEnabled();

Q_SIGNALS:
    /// The GPU box changed: 0 unchecked, 2 checked.
    void sigGpuState(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void onGpuStateChanged(int state);
    void retranslate();

    kiln_gpu_options m_gpu;
};
