#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QWidget>

#include "kiln_gpu_options.h"
#include "kiln_project_types.h"

class QGroupBox;
class QLabel;

/**
 * The Cinema 4D options of the project dialog: GPU rendering and, with it on, the GPU renderer and the graphics
 * cards per node. The GPU choice of the panel built or changed last is kept process-wide for the node-pool list.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_c4dproj : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_c4dproj)

public:
    explicit kiln_c4dproj(kiln_general_types::Project project, QWidget* parent = nullptr);
    ~kiln_c4dproj() override;

    /// Writes graphics, renderer and the GPU flag into @p project (both texts whether GPU is on or not).
    void fillProject(kiln_general_types::Project& project) const;
    /// Locks the GPU box and the graphics choice; the renderer stays selectable.
    void lockGpuSettings();
    static bool isGpuEnabled();

Q_SIGNALS:
    /// The GPU box changed: 0 unchecked, 2 checked.
    void sigGpuState(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void onGpuStateChanged(int state);
    void setGpuWidgetsVisible(bool visible);
    void retranslate();

    kiln_gpu_options m_gpu;
    QLabel* m_labelRenderer = nullptr;
    QGroupBox* m_gbxRenderer = nullptr;
    QComboBox* m_comboRenderer = nullptr;
};
