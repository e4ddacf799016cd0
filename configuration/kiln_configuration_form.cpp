#include "kiln_configuration_form.h"

#include <QCoreApplication>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpacerItem>

#include "kiln_form_make.h"
#include "kiln_numberfield.h"

namespace {

/// The page buttons' column at its designed width; a language with longer titles widens it.
const int kPageButtonsWidth = 137;

using kiln_form::make;

QHBoxLayout* hbox(QWidget* parent, const char* name, int spacing = -1)
{
    auto* layout = new QHBoxLayout(parent);
    layout->setObjectName(QString::fromLatin1(name));
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* hbox(const char* name, int spacing = -1)
{
    return hbox(nullptr, name, spacing);
}

/// The form's "微软雅黑" font at normal weight, neither bold nor italic, on @p widget.
void formFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setWeight(QFont::Normal);
    font.setBold(false);
    font.setItalic(false);
    widget->setFont(font);
}

/// A named column on @p parent without spacing or margins.
QVBoxLayout* tightColumn(QWidget* parent, const char* name)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

void stretch(QBoxLayout* layout)
{
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

const QString kTipStyle = QStringLiteral("font: 14px \"微软雅黑\"; color: red;");

/// One fair/fixed group box of the Transfer page.
struct RatePage
{
    QGroupBox* box;
    QRadioButton* fair;
    QRadioButton* fixed;
    QLabel* speedLabel;
    QDoubleSpinBox* spin;
    QLabel* unit;
    QLabel* tip;
};

/// The name and spacing (-1: the style's) of one speed row's layout on the Transfer page.
struct RateRow
{
    const char* layout;
    int spacing;
};

// The form's boxes (241 and 251 x 151 at x 20 and 275), speed rows (221 wide), fixed 72 px spin boxes and one-line
// tips (21 high) cut "Target Speed", the unit and "Maximum target speed: 8000.00 Mbps" in this platform's fonts:
// each box is 290 x 166, its spin box at least 72 wide, its tip two lines high.
RatePage ratePage(QWidget* page, const char* box, QRect geometry, const RateRow& rowLayout, const char* fair,
                  const char* fixed, const char* row, const char* label, const char* spin, double maximum,
                  const char* unit, const char* tip)
{
    RatePage p{};
    p.box = make<QGroupBox>(page, box);
    p.box->setGeometry(geometry);
    p.fair = make<QRadioButton>(p.box, fair);
    p.fair->setGeometry(18, 25, 110, 20);
    p.fixed = make<QRadioButton>(p.box, fixed);
    p.fixed->setGeometry(18, 50, 110, 20);
    auto* rowWidget = make<QWidget>(p.box, row);
    rowWidget->setGeometry(17, 80, geometry.width() - 18, 31);
    auto* layout = hbox(rowWidget, rowLayout.layout, rowLayout.spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    p.speedLabel = make<QLabel>(rowWidget, label);
    p.spin = make<QDoubleSpinBox>(rowWidget, spin);
    // As wide as the limit of the service asks, which comes later.
    p.spin->setMinimumWidth(72);
    p.spin->setMaximum(maximum);
    p.unit = make<QLabel>(rowWidget, unit);
    layout->addWidget(p.speedLabel);
    layout->addWidget(p.spin);
    layout->addWidget(p.unit);
    stretch(layout);
    p.tip = make<QLabel>(p.box, tip);
    p.tip->setGeometry(17, 111, geometry.width() - 20, 46);
    p.tip->setWordWrap(true);
    p.tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return p;
}

} // namespace

void Ui_wgtConfiguration::setupUi(QWidget* top)
{
    if (top->objectName().isEmpty())
        top->setObjectName(QStringLiteral("wgtConfiguration"));
    top->resize(781, 556);
    top->setMinimumSize(700, 513);
    top->setStyleSheet(QString());
    setupFrame(top);
    setupGeneralPage();
    setupVersionPage();
    setupTransferPage();
    setupPersonalPage();
    setupProjectPage();
    retranslateUi(top);
    swtConfiguration->setCurrentIndex(0);
    comboBox_pacageMode->setCurrentIndex(0);
    swtTransmisson->setCurrentIndex(0);
}

void Ui_wgtConfiguration::setupFrame(QWidget* top)
{
    verticalLayout_2 = new QVBoxLayout(top);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    widget_border = make<QWidget>(top, "widget_border");
    verticalLayout_2->addWidget(widget_border);
    auto* borderLayout = new QVBoxLayout(widget_border);
    borderLayout->setObjectName(QStringLiteral("verticalLayout_15"));
    borderLayout->setSpacing(0);
    borderLayout->setContentsMargins(0, 0, 0, 0);

    widget_4 = make<QWidget>(widget_border, "widget_4");
    widget_4->setMaximumHeight(6);
    auto* strip = hbox(widget_4, "horizontalLayout", 0);
    strip->setContentsMargins(0, 0, 0, 0);
    label_left = make<QLabel>(widget_4, "label_left");
    label_left->setFixedSize(10, 4);
    label_middle = make<QLabel>(widget_4, "label_middle");
    label_middle->setFixedHeight(4);
    label_right = make<QLabel>(widget_4, "label_right");
    label_right->setFixedSize(10, 4);
    strip->addWidget(label_left);
    strip->addWidget(label_middle);
    strip->addWidget(label_right);
    borderLayout->addWidget(widget_4);

    Title = make<MovableGroupBox>(widget_border, "Title");
    Title->setFixedHeight(40);
    auto* titleLayout = hbox(Title, "horizontalLayout_4", 2);
    titleLayout->setContentsMargins(11, 0, 5, 0);
    label = make<QLabel>(Title, "label");
    label->setMinimumWidth(15);
    LinSet = make<QLabel>(Title, "LinSet");
    btnClose = make<QPushButton>(Title, "btnClose");
    titleLayout->addWidget(label);
    titleLayout->addWidget(LinSet);
    stretch(titleLayout);
    titleLayout->addWidget(btnClose);
    borderLayout->addWidget(Title);

    widget = make<QWidget>(widget_border, "widget");
    auto* body = hbox(widget, "horizontalLayout_2", 0);
    body->setContentsMargins(0, 0, 0, 0);
    lwtConfiguration = make<QWidget>(widget, "lwtConfiguration");
    lwtConfiguration->setMaximumWidth(kPageButtonsWidth);
    auto* pageButtons = new QVBoxLayout(lwtConfiguration);
    pageButtons->setObjectName(QStringLiteral("verticalLayout_7"));
    pageButtons->setSpacing(0);
    pageButtons->setContentsMargins(0, 0, 0, 5);
    for (auto [button, name] : {std::pair<QRadioButton**, const char*>{&BtnGeneral, "BtnGeneral"},
                                {&BtnVersion, "BtnVersion"},
                                {&BtnTransfer, "BtnTransfer"},
                                {&BtnPersional, "BtnPersional"},
                                {&BtnProject, "BtnProject"}}) {
        *button = make<QRadioButton>(lwtConfiguration, name);
        (*button)->setMinimumHeight(35);
        (*button)->setMaximumHeight(42);
        pageButtons->addWidget(*button);
    }
    BtnGeneral->setChecked(true);
    pageButtons->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    body->addWidget(lwtConfiguration, 2);

    widget_2 = make<QWidget>(widget, "widget_2");
    auto* right = new QVBoxLayout(widget_2);
    right->setObjectName(QStringLiteral("verticalLayout"));
    right->setSpacing(10);
    right->setContentsMargins(10, 10, 5, 0);
    swtConfiguration = make<QStackedWidget>(widget_2, "swtConfiguration");
    line = make<QFrame>(widget_2, "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    widget_3 = make<QWidget>(widget_2, "widget_3");
    widget_3->setFixedHeight(60);
    auto* footer = new QVBoxLayout(widget_3);
    footer->setObjectName(QStringLiteral("verticalLayout_8"));
    auto* buttons = hbox("horizontalLayout_6");
    stretch(buttons);
    btnCancel = make<QPushButton>(widget_3, "btnCancel");
    btnApply = make<QPushButton>(widget_3, "btnApply");
    btnApply->setFixedSize(90, 24);
    btnApply->setEnabled(false);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnApply);
    footer->addLayout(buttons);
    footer->addItem(new QSpacerItem(20, 35, QSizePolicy::Minimum, QSizePolicy::Expanding));
    right->addWidget(swtConfiguration);
    right->addWidget(line);
    right->addWidget(widget_3);
    body->addWidget(widget_2, 0);
    borderLayout->addWidget(widget);
}

void Ui_wgtConfiguration::setupGeneralPage()
{
    wgtGeneral = make<QWidget>(nullptr, "wgtGeneral");
    auto* pageLayout = new QVBoxLayout(wgtGeneral);
    pageLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(10, 0, 10, 0);
    scrollArea = make<QScrollArea>(wgtGeneral, "scrollArea");
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = make<QWidget>(nullptr, "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(0, 0, 592, 724);
    auto* rows = new QVBoxLayout(scrollAreaWidgetContents);
    rows->setObjectName(QStringLiteral("verticalLayout_13"));
    QWidget* c = scrollAreaWidgetContents;
    setupGeneralOptions(rows, c);
    setupGeneralLimits(rows, c);
    setupGeneralPaths(rows, c);
    scrollArea->setWidget(scrollAreaWidgetContents);
    pageLayout->addWidget(scrollArea);
    swtConfiguration->addWidget(wgtGeneral);
}

void Ui_wgtConfiguration::setupGeneralOptions(QVBoxLayout* rows, QWidget* c)
{
    chkShowSelectProjDialog = make<QCheckBox>(c, "chkShowSelectProjDialog");
    rows->addWidget(chkShowSelectProjDialog);
    chkAutoDown = make<QCheckBox>(c, "chkAutoDown");
    chkAutoDown->setMinimumSize(20, 20);
    chkAutoDown->setMaximumSize(150, 20);
    rows->addWidget(chkAutoDown);

    widget_compress = make<QWidget>(c, "widget_compress");
    auto* compressRow = hbox("horizontalLayout_18", 0);
    compressRow->setContentsMargins(20, -1, -1, -1);
    tightColumn(widget_compress, "verticalLayout_6")->addLayout(compressRow);
    CompressDownload = make<QCheckBox>(widget_compress, "CompressDownload");
    CompressDownload->setMinimumHeight(20);
    compressTips = make<QLabel>(widget_compress, "compressTips");
    compressTips->setStyleSheet(kTipStyle);
    compressRow->addWidget(CompressDownload);
    compressRow->addWidget(compressTips);
    rows->addWidget(widget_compress);

    gbxHoudiniCal = make<QGroupBox>(c, "gbxHoudiniCal");
    auto* houdiniRow = hbox(gbxHoudiniCal, "horizontalLayout_27");
    houdiniRow->setContentsMargins(20, 0, 0, 0);
    HoudiniCal = make<QCheckBox>(gbxHoudiniCal, "HoudiniCal");
    HoudiniCalTips = make<QLabel>(gbxHoudiniCal, "HoudiniCalTips");
    HoudiniCalTips->setStyleSheet(kTipStyle);
    houdiniRow->addWidget(HoudiniCal);
    houdiniRow->addWidget(HoudiniCalTips);
    rows->addWidget(gbxHoudiniCal);

    SetArgument = make<QCheckBox>(c, "SetArgument");
    CompressScene = make<QCheckBox>(c, "CompressScene");
    UploadSenceOnly = make<QCheckBox>(c, "UploadSenceOnly");
    ReRender = make<QCheckBox>(c, "ReRender");
    ReRender->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    for (QWidget* w : {static_cast<QWidget*>(SetArgument), static_cast<QWidget*>(CompressScene),
                       static_cast<QWidget*>(UploadSenceOnly), static_cast<QWidget*>(ReRender)})
        rows->addWidget(w);

    gbxPriorityRendering = make<QGroupBox>(c, "gbxPriorityRendering");
    auto* priorityRow = hbox(gbxPriorityRendering, "horizontalLayout_22");
    priorityRow->setContentsMargins(20, 0, 0, 0);
    PriorityRendering = make<QCheckBox>(gbxPriorityRendering, "PriorityRendering");
    PriorityRenderingTips = make<QLabel>(gbxPriorityRendering, "PriorityRenderingTips");
    PriorityRenderingTips->setStyleSheet(kTipStyle);
    priorityRow->addWidget(PriorityRendering);
    priorityRow->addWidget(PriorityRenderingTips);
    rows->addWidget(gbxPriorityRendering);

    ReAnalysisWidget = make<QWidget>(c, "ReAnalysisWidget");
    auto* reanalysisRow = hbox("horizontalLayout_19", 6);
    reanalysisRow->setContentsMargins(0, -1, -1, -1);
    tightColumn(ReAnalysisWidget, "verticalLayout_14")->addLayout(reanalysisRow);
    ReAnalysis = make<QCheckBox>(ReAnalysisWidget, "ReAnalysis");
    ReAnalysis->setMinimumHeight(20);
    ReAnalysisText = make<QLabel>(ReAnalysisWidget, "ReAnalysisText");
    ReAnalysisText->setFixedHeight(20);
    ReAnalysisText->setStyleSheet(QStringLiteral("color: red; padding-top: 2px;"));
    reanalysisRow->addWidget(ReAnalysis);
    reanalysisRow->addWidget(ReAnalysisText);
    stretch(reanalysisRow);
    rows->addWidget(ReAnalysisWidget);

    groupBox_2 = make<QGroupBox>(c, "groupBox_2");
    auto* layerRow = hbox(groupBox_2, "horizontalLayout_21", 10);
    layerRow->setContentsMargins(0, 0, 0, 0);
    chkLayerOp = make<QCheckBox>(groupBox_2, "chkLayerOp");
    chkLayerOp->setMinimumHeight(20);
    chkLayerOp->setMaximumWidth(100);
    lblMergeLayerTips = make<QLabel>(groupBox_2, "lblMergeLayerTips");
    lblMergeLayerTips->setWordWrap(true);
    layerRow->addWidget(chkLayerOp);
    layerRow->addWidget(lblMergeLayerTips);
    stretch(layerRow);
    rows->addWidget(groupBox_2);

    groupBox_4 = make<QGroupBox>(c, "groupBox_4");
    auto* clarisseRow = hbox(groupBox_4, "horizontalLayout_28", 10);
    clarisseRow->setContentsMargins(0, 0, 0, 0);
    chkLayerOp_clarisse = make<QCheckBox>(groupBox_4, "chkLayerOp_clarisse");
    chkLayerOp_clarisse->setMinimumSize(150, 20);
    chkLayerOp_clarisse->setMaximumWidth(100);
    clarisseRow->addWidget(chkLayerOp_clarisse);
    stretch(clarisseRow);
    rows->addWidget(groupBox_4);

    chkFileVersion = make<QCheckBox>(c, "chkFileVersion");
    Analysierror = make<QCheckBox>(c, "Analysierror");
    rows->addWidget(chkFileVersion);
    rows->addWidget(Analysierror);

    groupBox_3 = make<QGroupBox>(c, "groupBox_3");
    groupBox_3->setFixedHeight(25);
    auto* packageRow = hbox(groupBox_3, "horizontalLayout_24", 0);
    packageRow->setContentsMargins(0, 0, 0, 0);
    checkBox = make<QCheckBox>(groupBox_3, "checkBox");
    checkBox->setChecked(true);
    comboBox_pacageMode = make<QComboBox>(groupBox_3, "comboBox_pacageMode");
    comboBox_pacageMode->setFixedWidth(125);
    packageRow->addWidget(checkBox);
    packageRow->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    packageRow->addWidget(comboBox_pacageMode);
    stretch(packageRow);
    rows->addWidget(groupBox_3);
}

void Ui_wgtConfiguration::setupGeneralLimits(QVBoxLayout* rows, QWidget* c)
{
    auto* suffixRow = hbox("horizontalLayout_25", 0);
    checkBox_PathSuffix = make<QCheckBox>(c, "checkBox_PathSuffix");
    checkBox_PathSuffix->setMinimumHeight(25);
    lineEdit_pathSuffix = make<QLineEdit>(c, "lineEdit_pathSuffix");
    lineEdit_pathSuffix->setFixedHeight(25);
    lineEdit_pathSuffix->setReadOnly(true);
    btn_editPathSuffix = make<QPushButton>(c, "btn_editPathSuffix");
    btn_editPathSuffix->setFixedSize(25, 25);
    suffixRow->addWidget(checkBox_PathSuffix);
    suffixRow->addWidget(lineEdit_pathSuffix);
    suffixRow->addWidget(btn_editPathSuffix);
    rows->addLayout(suffixRow);

    auto* analysisRow = hbox("horizontalLayout_9", 6);
    AnalysisTimeout = make<QCheckBox>(c, "AnalysisTimeout");
    boxAnalysisTimeout = make<QLineEdit>(c, "boxAnalysisTimeout");
    boxAnalysisTimeout->setFixedWidth(40);
    lblTime = make<QLabel>(c, "lblTime");
    lblTime->setMaximumHeight(20);
    AnalysisTops = make<QLabel>(c, "AnalysisTops");
    AnalysisTops->setMaximumHeight(20);
    analysisRow->addWidget(AnalysisTimeout);
    analysisRow->addWidget(boxAnalysisTimeout);
    analysisRow->addWidget(lblTime);
    analysisRow->addWidget(AnalysisTops);
    stretch(analysisRow);
    rows->addLayout(analysisRow);

    auto* renderBlock = new QVBoxLayout;
    renderBlock->setObjectName(QStringLiteral("verticalLayout_3"));
    renderBlock->setSpacing(5);
    auto* renderRow = hbox("horizontalLayout_10", 6);
    RenderTimeout = make<QCheckBox>(c, "RenderTimeout");
    renderspinbox = make<QLineEdit>(c, "renderspinbox");
    renderspinbox->setMaximumWidth(40);
    RenderTime = make<QLabel>(c, "RenderTime");
    RenderTime->setMaximumHeight(20);
    RenderTops = make<QLabel>(c, "RenderTops");
    RenderTops->setMaximumHeight(20);
    renderRow->addWidget(RenderTimeout);
    renderRow->addWidget(renderspinbox);
    renderRow->addWidget(RenderTime);
    renderRow->addWidget(RenderTops);
    stretch(renderRow);
    renderBlock->addLayout(renderRow);
    RadTellme = make<QRadioButton>(c, "RadTellme");
    RadTellme->setMaximumWidth(120);
    RadTellme->setStyleSheet(QStringLiteral("padding-left: 20px;"));
    Radstop = make<QRadioButton>(c, "Radstop");
    Radstop->setMaximumWidth(120);
    Radstop->setStyleSheet(QStringLiteral("margin-left: 20px; font-size: 13px;"));
    renderBlock->addWidget(RadTellme);
    renderBlock->addWidget(Radstop);
    rows->addLayout(renderBlock);

    auto* balanceRow = hbox("horizontalLayout_26", 6);
    BalanceInsufficient = make<QCheckBox>(c, "BalanceInsufficient");
    boxBalanceInsufficient = make<QLineEdit>(c, "boxBalanceInsufficient");
    boxBalanceInsufficient->setFixedWidth(40);
    boxBalanceInsufficient->setText(QStringLiteral("100"));
    lblBalanceUnit = make<QLabel>(c, "lblBalanceUnit");
    lblBalanceUnit->setMaximumHeight(20);
    balanceRow->addWidget(BalanceInsufficient);
    balanceRow->addWidget(boxBalanceInsufficient);
    balanceRow->addWidget(lblBalanceUnit);
    stretch(balanceRow);
    rows->addLayout(balanceRow);

    EnableClipboard = make<QCheckBox>(c, "EnableClipboard");
    rows->addWidget(EnableClipboard);
    auto* gap = new QVBoxLayout;
    gap->setObjectName(QStringLiteral("verticalLayout_5"));
    gap->setSpacing(5);
    gap->setContentsMargins(-1, -1, 0, -1);
    gap->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    rows->addLayout(gap);
}

void Ui_wgtConfiguration::setupGeneralPaths(QVBoxLayout* rows, QWidget* c)
{
    auto pathBox = [&](QGroupBox*& box, const char* boxName, const char* columnName, const char* rowName,
                       QLabel*& caption, const char* captionName, QLineEdit*& edit, const char* editName,
                       QPushButton*& button, const char* buttonName) {
        box = make<QGroupBox>(c, boxName);
        auto* column = new QVBoxLayout(box);
        column->setObjectName(QString::fromLatin1(columnName));
        column->setSpacing(8);
        column->setContentsMargins(0, 10, 0, -1);
        caption = make<QLabel>(box, captionName);
        auto* row = hbox(rowName, 0);
        row->setContentsMargins(-1, 0, -1, -1);
        edit = make<QLineEdit>(box, editName);
        edit->setFixedHeight(25);
        edit->setReadOnly(true);
        button = make<QPushButton>(box, buttonName);
        button->setFixedSize(25, 25);
        row->addWidget(edit);
        row->addWidget(button);
        column->addWidget(caption);
        column->addLayout(row);
        rows->addWidget(box);
    };
    pathBox(horizontalGroupBox, "horizontalGroupBox", "verticalLayout_12", "horizontalLayout_20",
            label_defaultDownloadPath, "label_defaultDownloadPath", lineEdit_defaultDownloadPath,
            "lineEdit_defaultDownloadPath", btn_selectDefaultDownloadPath, "btn_selectDefaultDownloadPath");
    pathBox(groupBox, "groupBox", "verticalLayout_17", "horizontalLayout_23", label_analysisCachePath,
            "label_analysisCachePath", lineEdit_analysisCachePath, "lineEdit_analysisCachePath",
            btn_selectAnalysisCachePath, "btn_selectAnalysisCachePath");
}

void Ui_wgtConfiguration::setupVersionPage()
{
    wgtSoftwareVersion = make<QWidget>(nullptr, "wgtSoftwareVersion");
    auto* column = new QVBoxLayout(wgtSoftwareVersion);
    column->setObjectName(QStringLiteral("verticalLayout_11"));
    column->setSpacing(6);
    column->setContentsMargins(10, -1, 32, -1);
    auto* top = hbox("horizontalLayout_7", 0);
    lblTips = make<QLabel>(wgtSoftwareVersion, "lblTips");
    lblTips->setMinimumSize(365, 24);
    lblTips->setMaximumHeight(48);
    lblTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTips->setWordWrap(true);
    btnPluginInstall = make<QPushButton>(wgtSoftwareVersion, "btnPluginInstall");
    btnPluginInstall->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnPluginInstall->setMinimumHeight(24);
    btnPluginInstall->setMaximumSize(140, 24);
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->setObjectName(QStringLiteral("verticalLayout_16"));
    buttonColumn->setSpacing(0);
    buttonColumn->addWidget(btnPluginInstall);
    buttonColumn->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    top->addWidget(lblTips);
    top->addLayout(buttonColumn);
    column->addLayout(top);
    twtSoftwareVersion = make<QTableWidget>(wgtSoftwareVersion, "twtSoftwareVersion");
    twtSoftwareVersion->setMinimumSize(507, 310);
    QFont font = twtSoftwareVersion->font();
    font.setPointSize(9);
    twtSoftwareVersion->setFont(font);
    twtSoftwareVersion->setFocusPolicy(Qt::NoFocus);
    twtSoftwareVersion->setFrameShadow(QFrame::Plain);
    twtSoftwareVersion->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twtSoftwareVersion->setSelectionMode(QAbstractItemView::NoSelection);
    twtSoftwareVersion->setSelectionBehavior(QAbstractItemView::SelectRows);
    twtSoftwareVersion->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    twtSoftwareVersion->setShowGrid(false);
    twtSoftwareVersion->horizontalHeader()->setMinimumSectionSize(100);
    twtSoftwareVersion->horizontalHeader()->setDefaultSectionSize(100);
    twtSoftwareVersion->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(twtSoftwareVersion);
    swtConfiguration->addWidget(wgtSoftwareVersion);
}

void Ui_wgtConfiguration::setupTransferPage()
{
    wgtUDTTransfer = make<QWidget>(nullptr, "wgtUDTTransfer");
    lblTransmissonTips = make<QLabel>(wgtUDTTransfer, "lblTransmissonTips");
    lblTransmissonTips->setGeometry(10, 12, 511, 81);
    lblTransmissonTips->setWordWrap(true);
    lblTransmissonTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layoutWidget = make<QWidget>(wgtUDTTransfer, "layoutWidget");
    layoutWidget->setGeometry(13, 120, 451, 27);
    auto* row = hbox(layoutWidget, "horizontalLayout_17", 7);
    row->setContentsMargins(0, 0, 0, 0);
    lblTransferType = make<QLabel>(layoutWidget, "lblTransferType");
    cmbTransferType = make<QComboBox>(layoutWidget, "cmbTransferType");
    TransferLine = make<QLabel>(layoutWidget, "TransferLine");
    comTransferLine = make<QComboBox>(layoutWidget, "comTransferLine");
    comTransferLine->setMinimumWidth(88);
    BtnSpeedTest = make<QPushButton>(layoutWidget, "BtnSpeedTest");
    for (QWidget* w : {static_cast<QWidget*>(lblTransferType), static_cast<QWidget*>(cmbTransferType),
                       static_cast<QWidget*>(TransferLine), static_cast<QWidget*>(comTransferLine),
                       static_cast<QWidget*>(BtnSpeedTest)}) {
        w->setFixedHeight(21);
        row->addWidget(w);
    }
    stretch(row);

    swtTransmisson = make<QStackedWidget>(wgtUDTTransfer, "swtTransmisson");
    // The form's 541 px hold boxes of its own width only: 622 hold the wider ones.
    swtTransmisson->setGeometry(-10, 145, 622, 231);
    swtTransmisson->setStyleSheet(QStringLiteral(
        "QStackedWidget{font: 14px \"微软雅黑\"; color: rgb(52, 52, 52); height: 16px;}"
        "QGroupBox{font: 13px \"微软雅黑\"; color: rgb(52, 52, 52); height: 16px; border: 1px solid rgb(220, 220, "
        "220); border: 1px solid rgb(192, 192, 192); border-radius: 5px; margin-top: 8px;}"
        "QGroupBox::title{top: -10px; left: 15px;}"));
    page = make<QWidget>(nullptr, "page");
    page_2 = make<QWidget>(nullptr, "page_2");
    const QRect upload(12, 10, 290, 166);
    const QRect download(312, 10, 290, 166);
    const RatePage tu = ratePage(page, "gbxTARNUpload", upload, {"horizontalLayout_11", 6}, "radUploadDefaultU",
                                 "radUploadHighU", "wgtUploadSpeedU", "lblUploadMaxSpeedU", "spbUploadSpeedU", 100000,
                                 "SFXUploadSpeedU", "lblUploadTipsU");
    const RatePage td = ratePage(page, "gbxTARNDownload", download, {"horizontalLayout_13", 6}, "radDownloadDefaultU",
                                 "radDownloadHighU", "wgtDownloadSpeedU", "lblDonwloadMaxSpeedU", "spbDownloadSpeedU",
                                 100000, "SFXDownloadSpeedU", "lblDownloadTipsU");
    const RatePage au =
        ratePage(page_2, "gbxAsperaUpload", upload, {"horizontalLayout_15", -1}, "radUploadDefaultA", "radUploadHighA",
                 "wgtUploadSpeedA", "lblUploadMaxSpeedA", "spbUploadSpeedA", 10000000, "label_2", "lblUploadTipsA");
    const RatePage ad = ratePage(page_2, "gbxAsperaDownload", download, {"horizontalLayout_14", 6},
                                 "radDownloadDefaultA", "radDownloadHighA", "wgtDownloadSpeedA", "lblDonwloadMaxSpeedA",
                                 "spbDownloadSpeedA", 1000000, "label_4", "lblDownloadTipsA");
    gbxTARNUpload = tu.box;
    radUploadDefaultU = tu.fair;
    radUploadHighU = tu.fixed;
    lblUploadMaxSpeedU = tu.speedLabel;
    spbUploadSpeedU = tu.spin;
    SFXUploadSpeedU = tu.unit;
    lblUploadTipsU = tu.tip;
    gbxTARNDownload = td.box;
    radDownloadDefaultU = td.fair;
    radDownloadHighU = td.fixed;
    lblDonwloadMaxSpeedU = td.speedLabel;
    spbDownloadSpeedU = td.spin;
    SFXDownloadSpeedU = td.unit;
    lblDownloadTipsU = td.tip;
    gbxAsperaUpload = au.box;
    radUploadDefaultA = au.fair;
    radUploadHighA = au.fixed;
    lblUploadMaxSpeedA = au.speedLabel;
    spbUploadSpeedA = au.spin;
    label_2 = au.unit;
    lblUploadTipsA = au.tip;
    gbxAsperaDownload = ad.box;
    radDownloadDefaultA = ad.fair;
    radDownloadHighA = ad.fixed;
    lblDonwloadMaxSpeedA = ad.speedLabel;
    spbDownloadSpeedA = ad.spin;
    label_4 = ad.unit;
    lblDownloadTipsA = ad.tip;
    lblTipsU = make<QLabel>(page, "lblTipsU");
    lblTipsA = make<QLabel>(page_2, "lblTipsA");
    // Below the taller boxes: at the form's y 166 they would cover the boxes' foot.
    for (QLabel* tips : {lblTipsU, lblTipsA}) {
        tips->setGeometry(20, 180, 511, 51);
        tips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        tips->setWordWrap(true);
    }
    lblTipsA->setMinimumSize(0, 0);
    swtTransmisson->addWidget(page);
    swtTransmisson->addWidget(page_2);
    swtConfiguration->addWidget(wgtUDTTransfer);
}

void Ui_wgtConfiguration::setupPersonalPage()
{
    Persional = make<QWidget>(nullptr, "Persional");
    ChkCancel = make<QCheckBox>(Persional, "ChkCancel");
    ChkCancel->setGeometry(14, 10, 561, 20);
    ChkCancel2 = make<QLabel>(Persional, "ChkCancel2");
    ChkCancel2->setGeometry(14, 30, 421, 21);

    // The framed foot closes the list above it; the two feet's layouts differ as their form gives them.
    struct ListForm
    {
        const char* holder;
        QRect geometry;
        const char* column;
        const char* foot;
        const char* footLayout;
        int footSpacing;
        QMargins footMargins;
    };
    auto list = [this](const ListForm& form, QLabel*& caption, const char* captionName, QListWidget*& listWidget,
                       const char* listName, QWidget*& foot, QPushButton*& button, const char* buttonName) {
        auto* holder = make<QWidget>(Persional, form.holder);
        holder->setGeometry(form.geometry);
        auto* column = tightColumn(holder, form.column);
        column->setContentsMargins(0, 0, 5, 0);
        caption = make<QLabel>(holder, captionName);
        listWidget = make<QListWidget>(holder, listName);
        listWidget->setResizeMode(QListView::Adjust);
        foot = make<QWidget>(holder, form.foot);
        foot->setMinimumHeight(42);
        foot->setStyleSheet(QStringLiteral("#%1{border: 1px solid rgb(220, 220, 220); border-top: none; "
                                           "border-bottom-left-radius: 5px; border-bottom-right-radius: 5px;}")
                                .arg(QString::fromLatin1(form.foot)));
        auto* row = hbox(foot, form.footLayout, form.footSpacing);
        row->setContentsMargins(form.footMargins);
        button = make<QPushButton>(foot, buttonName);
        button->setMinimumSize(120, 25);
        button->setIconSize({10, 10});
        row->addWidget(button);
        stretch(row);
        column->addWidget(caption);
        column->addWidget(listWidget);
        column->addWidget(foot);
    };
    list({"layoutWidget_3", {12, 60, 511, 151}, "verticalLayout_9", "WgtAdd", "horizontalLayout_3", 0, {2, 0, 0, 0}},
         ListMonitor, "ListMonitor", WgtMonitor, "WgtMonitor", WgtAdd, BtnAddMonitor, "BtnAddMonitor");
    WgtMonitor->setFixedHeight(86);
    formFont(BtnAddMonitor);
    list({"layoutWidget_4",
          {10, 221, 511, 149},
          "verticalLayout_10",
          "WgtCamera_2",
          "horizontalLayout_12",
          -1,
          {2, 2, 3, 3}},
         ListCamera, "ListCamera", WgtCamera, "WgtCamera", WgtCamera_2, BtnAddCamera, "BtnAddCamera");
    WgtCamera->setMinimumHeight(86);
    swtConfiguration->addWidget(Persional);
}

void Ui_wgtConfiguration::setupProjectPage()
{
    wgtProject = make<QWidget>(nullptr, "wgtProject");
    auto* holder = make<QWidget>(wgtProject, "layoutWidget_2");
    holder->setGeometry(0, 4, 531, 31);
    auto* row = hbox(holder, "horizontalLayout_5", 0);
    row->setContentsMargins(0, 0, 0, 0);
    CurrentItem = make<QLabel>(holder, "CurrentItem");
    BntAddItem = make<QPushButton>(holder, "BntAddItem");
    BntAddItem->setFixedSize(110, 24);
    row->addWidget(CurrentItem);
    row->addWidget(BntAddItem);
    WgtItem = make<QTableWidget>(wgtProject, "WgtItem");
    WgtItem->setGeometry(1, 39, 531, 321);
    WgtItem->setMinimumHeight(150);
    WgtItem->setMaximumHeight(361);
    WgtItem->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    WgtItem->setAlternatingRowColors(true);
    WgtItem->setSelectionMode(QAbstractItemView::NoSelection);
    WgtItem->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    WgtItem->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    WgtItem->setShowGrid(false);
    WgtItem->setGridStyle(Qt::NoPen);
    WgtItem->setTabKeyNavigation(false);
    formFont(WgtItem);
    WgtItem->horizontalHeader()->setVisible(false);
    WgtItem->horizontalHeader()->setHighlightSections(false);
    WgtItem->horizontalHeader()->setMinimumSectionSize(90);
    WgtItem->horizontalHeader()->setStretchLastSection(true);
    WgtItem->verticalHeader()->setVisible(false);
    swtConfiguration->addWidget(wgtProject);
}

void Ui_wgtConfiguration::fitPageButtons()
{
    int widest = 0;
    for (QRadioButton* button : {BtnGeneral, BtnVersion, BtnTransfer, BtnPersional, BtnProject})
        widest = qMax(widest, button->sizeHint().width());
    lwtConfiguration->setMinimumWidth(widest);
    lwtConfiguration->setMaximumWidth(qMax(kPageButtonsWidth, widest));
}

void Ui_wgtConfiguration::fitToTexts()
{
    kiln_numberfield::fitDigits(boxAnalysisTimeout, 3);
    kiln_numberfield::fitDigits(renderspinbox, 4);
    // The Transfer page places its rows itself: the window keeps room for them.
    const int transferRight = qMax(layoutWidget->geometry().right(), swtTransmisson->geometry().right());
    wgtUDTTransfer->setMinimumWidth(transferRight + 10);
    // The General page scrolls down, never sideways.
    scrollArea->setMinimumWidth(scrollAreaWidgetContents->minimumSizeHint().width()
                                + scrollArea->verticalScrollBar()->sizeHint().width());
}

void Ui_wgtConfiguration::retranslateUi(QWidget* top)
{
    top->setWindowTitle(tr("Form"));
    LinSet->setText(tr("Settings"));
    btnClose->setToolTip(tr("Close"));
    btn_selectDefaultDownloadPath->setToolTip(tr("Choose a folder"));
    btn_selectAnalysisCachePath->setToolTip(tr("Choose a folder"));
    BtnGeneral->setText(tr("General Settings"));
    BtnVersion->setText(tr("Version Settings"));
    BtnTransfer->setText(tr("Transfer Settings"));
    BtnPersional->setText(tr("Persion Settings"));
    BtnProject->setText(tr("Project Settings"));
    fitPageButtons();
    btnCancel->setText(tr("cancel"));
    btnApply->setText(tr("apply"));
    chkShowSelectProjDialog->setText(tr("show project select dialog, when drag scene into client"));
    chkAutoDown->setText(tr("auto download"));
    CompressDownload->setText(tr("compress download"));
    HoudiniCal->setText(tr("houdini calculate"));
    SetArgument->setText(tr("set argument"));
    CompressScene->setText(tr("compress scene"));
    UploadSenceOnly->setText(tr("upload scene only"));
    ReRender->setText(tr("prereander"));
    PriorityRendering->setText(tr("The pre rendered frame priority rendering"));
    ReAnalysis->setText(tr("reanalysis"));
    chkLayerOp->setText(tr("Merge layers"));
    lblMergeLayerTips->setText(tr("if you set arguments for scene, it will not use default camera"));
    chkLayerOp_clarisse->setText(tr("Clarisse Merge layers"));
    // At most 100 wide, unless a language's text needs more.
    for (QCheckBox* box : {chkLayerOp, chkLayerOp_clarisse})
        box->setMaximumWidth(qMax(100, box->sizeHint().width()));
    chkFileVersion->setText(tr("scene file version missing warning"));
    Analysierror->setText(tr("stop commit when anaysis faild"));
    checkBox->setText(tr("3ds Max package mode"));
    comboBox_pacageMode->clear();
    comboBox_pacageMode->insertItems(0, {tr("Project mode"), tr("Archive mode")});
    // As wide as its longest choice in this language, never narrower than designed.
    comboBox_pacageMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    comboBox_pacageMode->setFixedWidth(qMax(125, comboBox_pacageMode->sizeHint().width()));
    checkBox_PathSuffix->setText(tr("Append download path"));
    AnalysisTimeout->setText(tr("Auto fail when analysis timeout"));
    lblTime->setText(tr("time "));
    AnalysisTops->setText(tr("*Set between 30 and 300 "));
    RenderTimeout->setText(tr("render timeout"));
    RenderTime->setText(tr("Minutes"));
    RenderTops->setText(tr("*Set between 1 and 9000"));
    RadTellme->setText(tr("warnning"));
    Radstop->setText(tr("stop task"));
    BalanceInsufficient->setText(tr("Remind me when my balance is less than"));
    lblBalanceUnit->setText(tr("yuan "));
    EnableClipboard->setText(tr("Enable clipboard submit"));
    label_defaultDownloadPath->setText(tr("default download path"));
    label_analysisCachePath->setText(tr("analysis cache path"));
    lblTips->setText(tr("node"));
    btnPluginInstall->setText(tr("plugin install"));
    lblTransmissonTips->setText(
        tr("Transfer methods available: FTP and TARN. TARN is a transfer solution of our own design; by a large "
           "number of test results, it can raise the speed 3 to 5 times in some Internet environments."));
    lblTransferType->setText(tr("Transfer Type："));
    TransferLine->setText(tr("TransferLine:"));
    for (QGroupBox* box : {gbxTARNUpload, gbxAsperaUpload})
        box->setTitle(tr("Upload Settings"));
    for (QGroupBox* box : {gbxTARNDownload, gbxAsperaDownload})
        box->setTitle(tr("Download Settings"));
    for (QRadioButton* b : {radUploadDefaultU, radDownloadDefaultU, radUploadDefaultA, radDownloadDefaultA})
        b->setText(tr("fair"));
    for (QRadioButton* b : {radUploadHighU, radDownloadHighU, radUploadHighA, radDownloadHighA})
        b->setText(tr("fixed"));
    for (QLabel* l : {lblUploadMaxSpeedU, lblDonwloadMaxSpeedU, lblUploadMaxSpeedA, lblDonwloadMaxSpeedA})
        l->setText(tr("Target Speed"));
    for (QLabel* l : {SFXUploadSpeedU, SFXDownloadSpeedU, label_2, label_4})
        l->setText(tr("Mbps"));
    lblUploadTipsU->setText(tr("Maximum target "));
    lblDownloadTipsU->setText(tr("Maximum target speed"));
    lblUploadTipsA->setText(tr("Maximum target speed: 5120 KB/s"));
    lblDownloadTipsA->setText(tr("Maximum target speed: 5120 KB/s"));
    const QString tips = tr("If you need to modify the parameter to Constant Speed Mode,please contact our technical "
                            "support. Modify without permission may slow down the speed.");
    lblTipsU->setText(tips);
    lblTipsA->setText(tips);
    ChkCancel->setText(tr("cencal the foler named \"Job_Sence name\"when download"));
    ChkCancel2->setText(tr("*no have Sence Level Folder"));
    ListMonitor->setText(tr("Render Sence Monitor Path"));
    BtnAddMonitor->setText(tr("Add Monitor path"));
    ListCamera->setText(tr("Camera List"));
    BtnAddCamera->setText(tr("Add Camera"));
    CurrentItem->setText(tr("item list"));
    BntAddItem->setText(tr("add item"));
}
