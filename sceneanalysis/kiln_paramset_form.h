#pragma once

class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class kiln_checkBox;

namespace Ui {

/// The parameter dialog's form: title bar, global bar, the column header (two variants), the rows, the buttons.
class kiln_param_set
{
public:
    QVBoxLayout* outerLayout = nullptr;
    QGroupBox* groupBox_in = nullptr;
    QGroupBox* gbx_title = nullptr;
    QLabel* label_icon = nullptr;
    QLabel* label_23 = nullptr;
    QLabel* label_24 = nullptr;
    QLabel* label_sceneName = nullptr;
    QPushButton* btn_close = nullptr;
    QGroupBox* gbx_global = nullptr;
    QLabel* label_13 = nullptr;
    QComboBox* cmbMaxNodesGlobal = nullptr;
    QLabel* label_9 = nullptr;
    QLineEdit* lneStartFrameGlobal = nullptr;
    QLabel* label_25 = nullptr;
    QLineEdit* lneEndFrameGlobal = nullptr;
    QLabel* label_10 = nullptr;
    QLineEdit* lneStepGlobal = nullptr;
    QGroupBox* groupBox_globalCamera = nullptr;
    QLabel* label_11 = nullptr;
    QComboBox* cmbCameraGlobal = nullptr;
    QLabel* label_12 = nullptr;
    QGroupBox* groupBox_13 = nullptr;
    QLineEdit* lnePrerend1Global = nullptr;
    QLineEdit* lnePrerend2Global = nullptr;
    QLineEdit* lnePrerend3Global = nullptr;
    QPushButton* btnOkGlobal = nullptr;
    QGroupBox* gbx_main = nullptr;
    QGroupBox* groupBox_head = nullptr;
    kiln_checkBox* checkBox_row = nullptr;
    QLabel* label_frameCol = nullptr;
    QLabel* label_cameraCol = nullptr;
    QLabel* label_outfilename = nullptr;
    QLabel* lblGpu = nullptr;
    QLabel* label_format = nullptr;
    QLabel* label_blocks = nullptr;
    QLabel* label_size = nullptr;
    QLabel* label_prerender = nullptr;
    QLabel* label_xgt_frame = nullptr;
    QLabel* label_class = nullptr;
    QLabel* label_priority = nullptr;
    QGroupBox* groupBox_head_clarisse = nullptr;
    kiln_checkBox* checkBox_row_clarisse = nullptr;
    QLabel* label_LayerName = nullptr;
    QLabel* label_SubLayerName = nullptr;
    QLabel* label_RenderOutput = nullptr;
    QLabel* label_CommonOutput = nullptr;
    QLabel* label_OutputName = nullptr;
    QLabel* label_UseDeepOutput = nullptr;
    QLabel* label_DeepOutputName = nullptr;
    QLabel* label_ImageFormat = nullptr;
    QLabel* label_PreRender = nullptr;
    QListWidget* listWidget = nullptr;
    QGroupBox* gbx_btn = nullptr;
    QPushButton* btnVRaySet = nullptr;
    QPushButton* btnSubmit = nullptr;
    QPushButton* btn_ok = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

private:
    void setupTitle();
    void setupGlobalBar();
    void setupHeader();
    void setupClarisseHeader();
    void setupButtons();
};

} // namespace Ui
