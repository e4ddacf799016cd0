#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QWidget>

#include "kiln_gpu_options.h"
#include "kiln_project_types.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

/**
 * The 3ds Max options of the project dialog: design sketch, split render with its block count (kept hidden: the
 * values travel with the project), GPU rendering and the graphics cards per node.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_maxproj : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_maxproj)

public:
    explicit kiln_maxproj(kiln_general_types::Project project, QWidget* parent = nullptr);
    ~kiln_maxproj() override;

    /// Fills the block counts (setting "kiln.general/splitcount") and shows the project's design-sketch and split
    /// choices. Connect sigDesignSketchState() first: a design-sketch project reports its state once more here.
    void initSplitRender(kiln_general_types::Project project);
    void fillProject(kiln_general_types::Project& project) const;
    void setReadOnly();
    /// The GPU choice of the 3ds Max panel built or changed last.
    static bool gpuEnabled();

Q_SIGNALS:
    /// The GPU box changed: 0 unchecked, 2 checked.
    void sigGpuState(int state);
    /// The design-sketch box changed (Qt::CheckState as int); the dialog locks frames per task and pools on 2.
    void sigDesignSketchState(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void onGpuStateChanged(int state);
    void onDesignSketchChanged(int state);
    void onSplitChanged(int state);
    void retranslate();

    QCheckBox* m_chkDesignSketch = nullptr;
    QGroupBox* m_gbxSplitRender = nullptr;
    QCheckBox* m_chkSplitRender = nullptr;
    QLabel* m_lblTip = nullptr;
    QComboBox* m_cmbSplitBlocks = nullptr;
    kiln_gpu_options m_gpu;
};
