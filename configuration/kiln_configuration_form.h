#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "MovableGroupBox.h"

/**
 * The settings window's form, built in code: every control the window and its pages address by object name.
 * Texts are translated in the context "wgtConfiguration".
 */
class Ui_wgtConfiguration
{
    Q_DECLARE_TR_FUNCTIONS(wgtConfiguration)

public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* widget_border = nullptr;
    QWidget* widget_4 = nullptr;
    QLabel* label_left = nullptr;
    QLabel* label_middle = nullptr;
    QLabel* label_right = nullptr;
    MovableGroupBox* Title = nullptr;
    QLabel* label = nullptr;
    QLabel* LinSet = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* widget = nullptr;
    QWidget* lwtConfiguration = nullptr;
    QRadioButton* BtnGeneral = nullptr;
    QRadioButton* BtnVersion = nullptr;
    QRadioButton* BtnTransfer = nullptr;
    QRadioButton* BtnPersional = nullptr;
    QRadioButton* BtnProject = nullptr;
    QWidget* widget_2 = nullptr;
    QStackedWidget* swtConfiguration = nullptr;
    QFrame* line = nullptr;
    QWidget* widget_3 = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnApply = nullptr;

    // General page
    QWidget* wgtGeneral = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QCheckBox* chkShowSelectProjDialog = nullptr;
    QCheckBox* chkAutoDown = nullptr;
    QWidget* widget_compress = nullptr;
    QCheckBox* CompressDownload = nullptr;
    QLabel* compressTips = nullptr;
    QGroupBox* gbxHoudiniCal = nullptr;
    QCheckBox* HoudiniCal = nullptr;
    QLabel* HoudiniCalTips = nullptr;
    QCheckBox* SetArgument = nullptr;
    QCheckBox* CompressScene = nullptr;
    QCheckBox* UploadSenceOnly = nullptr;
    QCheckBox* ReRender = nullptr;
    QGroupBox* gbxPriorityRendering = nullptr;
    QCheckBox* PriorityRendering = nullptr;
    QLabel* PriorityRenderingTips = nullptr;
    QWidget* ReAnalysisWidget = nullptr;
    QCheckBox* ReAnalysis = nullptr;
    QLabel* ReAnalysisText = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QCheckBox* chkLayerOp = nullptr;
    QLabel* lblMergeLayerTips = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QCheckBox* chkLayerOp_clarisse = nullptr;
    QCheckBox* chkFileVersion = nullptr;
    QCheckBox* Analysierror = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QCheckBox* checkBox = nullptr;
    QComboBox* comboBox_pacageMode = nullptr;
    QCheckBox* checkBox_PathSuffix = nullptr;
    QLineEdit* lineEdit_pathSuffix = nullptr;
    QPushButton* btn_editPathSuffix = nullptr;
    QCheckBox* AnalysisTimeout = nullptr;
    QLineEdit* boxAnalysisTimeout = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* AnalysisTops = nullptr;
    QCheckBox* RenderTimeout = nullptr;
    QLineEdit* renderspinbox = nullptr;
    QLabel* RenderTime = nullptr;
    QLabel* RenderTops = nullptr;
    QRadioButton* RadTellme = nullptr;
    QRadioButton* Radstop = nullptr;
    QCheckBox* BalanceInsufficient = nullptr;
    QLineEdit* boxBalanceInsufficient = nullptr;
    QLabel* lblBalanceUnit = nullptr;
    QCheckBox* EnableClipboard = nullptr;
    QGroupBox* horizontalGroupBox = nullptr;
    QLabel* label_defaultDownloadPath = nullptr;
    QLineEdit* lineEdit_defaultDownloadPath = nullptr;
    QPushButton* btn_selectDefaultDownloadPath = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* label_analysisCachePath = nullptr;
    QLineEdit* lineEdit_analysisCachePath = nullptr;
    QPushButton* btn_selectAnalysisCachePath = nullptr;

    // Version page
    QWidget* wgtSoftwareVersion = nullptr;
    QLabel* lblTips = nullptr;
    QPushButton* btnPluginInstall = nullptr;
    QTableWidget* twtSoftwareVersion = nullptr;

    // Transfer page
    QWidget* wgtUDTTransfer = nullptr;
    QLabel* lblTransmissonTips = nullptr;
    QWidget* layoutWidget = nullptr;
    QLabel* lblTransferType = nullptr;
    QComboBox* cmbTransferType = nullptr;
    QLabel* TransferLine = nullptr;
    QComboBox* comTransferLine = nullptr;
    QPushButton* BtnSpeedTest = nullptr;
    QStackedWidget* swtTransmisson = nullptr;
    QWidget* page = nullptr;
    QWidget* page_2 = nullptr;
    QGroupBox* gbxTARNUpload = nullptr;
    QGroupBox* gbxTARNDownload = nullptr;
    QGroupBox* gbxAsperaUpload = nullptr;
    QGroupBox* gbxAsperaDownload = nullptr;
    QLabel* lblTipsU = nullptr;
    QLabel* lblTipsA = nullptr;
    QRadioButton* radUploadDefaultU = nullptr;
    QRadioButton* radUploadHighU = nullptr;
    QRadioButton* radDownloadDefaultU = nullptr;
    QRadioButton* radDownloadHighU = nullptr;
    QRadioButton* radUploadDefaultA = nullptr;
    QRadioButton* radUploadHighA = nullptr;
    QRadioButton* radDownloadDefaultA = nullptr;
    QRadioButton* radDownloadHighA = nullptr;
    QLabel* lblUploadMaxSpeedU = nullptr;
    QLabel* lblDonwloadMaxSpeedU = nullptr;
    QLabel* lblUploadMaxSpeedA = nullptr;
    QLabel* lblDonwloadMaxSpeedA = nullptr;
    QDoubleSpinBox* spbUploadSpeedU = nullptr;
    QDoubleSpinBox* spbDownloadSpeedU = nullptr;
    QDoubleSpinBox* spbUploadSpeedA = nullptr;
    QDoubleSpinBox* spbDownloadSpeedA = nullptr;
    QLabel* SFXUploadSpeedU = nullptr;
    QLabel* SFXDownloadSpeedU = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* lblUploadTipsU = nullptr;
    QLabel* lblDownloadTipsU = nullptr;
    QLabel* lblUploadTipsA = nullptr;
    QLabel* lblDownloadTipsA = nullptr;

    // Personal page
    QWidget* Persional = nullptr;
    QCheckBox* ChkCancel = nullptr;
    QLabel* ChkCancel2 = nullptr;
    QLabel* ListMonitor = nullptr;
    QListWidget* WgtMonitor = nullptr;
    QWidget* WgtAdd = nullptr;
    QPushButton* BtnAddMonitor = nullptr;
    QLabel* ListCamera = nullptr;
    QListWidget* WgtCamera = nullptr;
    QWidget* WgtCamera_2 = nullptr;
    QPushButton* BtnAddCamera = nullptr;

    // Project page
    QWidget* wgtProject = nullptr;
    QLabel* CurrentItem = nullptr;
    QPushButton* BntAddItem = nullptr;
    QTableWidget* WgtItem = nullptr;

    void setupUi(QWidget* top);
    void retranslateUi(QWidget* top);
    /// The page buttons' column as wide as their longest title in the current language and skin.
    void fitPageButtons();
    /// Number fields and the General page as wide as their numbers and texts need in the current language and skin.
    void fitToTexts();

private:
    void setupFrame(QWidget* top);
    void setupGeneralPage();
    void setupGeneralOptions(QVBoxLayout* rows, QWidget* c);
    void setupGeneralLimits(QVBoxLayout* rows, QWidget* c);
    void setupGeneralPaths(QVBoxLayout* rows, QWidget* c);
    void setupVersionPage();
    void setupTransferPage();
    void setupPersonalPage();
    void setupProjectPage();
};

namespace Ui {
class wgtConfiguration : public Ui_wgtConfiguration
{
};
} // namespace Ui
