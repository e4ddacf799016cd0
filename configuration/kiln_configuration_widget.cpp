#include "kiln_configuration_widget.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QIntValidator>
#include <QScrollBar>

#include "kiln_controls.h"
#include "kiln_filewatcher.h"
#include "kiln_log.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_metatypes.h"
#include "kiln_paths.h"
#include "kiln_pluginoptions.h"
#include "kiln_titlebar.h"
#include "kiln_windowshadow.h"
#include "kiln_configuration_form.h"

namespace {

/// The translucent margin that holds the frame's drop shadow.
const int kShadowMargin = 9;

kiln_configuration_widget::FolderChooser& folderChooser()
{
    static kiln_configuration_widget::FolderChooser chooser;
    return chooser;
}

} // namespace

kiln_configuration_widget::kiln_configuration_widget(kiln_general_types::GeneralSet& generalSet, kiln_http* http,
                                                     QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_wgtConfiguration>())
    , m_generalSet(generalSet)
    , m_http(http)
{
    qRegisterMetaType<TarnTransConfig>("TarnTransConfig");
    qRegisterMetaType<TARNCMDTYPE>("TARNCMDTYPE");
    qRegisterMetaType<kiln_general_types::Project>("kiln_general_types::Project");
    qRegisterMetaType<QMap<QString, kiln_general_types::Project>>("QMap<QString,kiln_general_types::Project>");
    qRegisterMetaType<kiln_general_types::AuthSet::LoginInfo>("kiln_general_types::AuthSet::LoginInfo");
    kiln_log::registerMetaTypes();

    ui->setupUi(this);
    const int margin = kiln_windowshadow::margin(kShadowMargin);
    layout()->setContentsMargins(margin, margin, margin, margin);
    fitToPages();
    kiln_windowshadow::apply(this, ui->widget_border);
    kiln_titlebar::apply(ui->Title, {ui->LinSet}, ui->btnClose);
    kiln_controls::apply({ui->comboBox_pacageMode, ui->cmbTransferType, ui->comTransferLine, ui->BtnSpeedTest,
                          ui->BntAddItem, ui->btnPluginInstall});

    ui->btnClose->installEventFilter(this);
    ui->chkFileVersion->hide();
    ui->widget_compress->hide();
    ui->CompressDownload->hide();
    setAutoFillBackground(true);

    connect(this, &kiln_configuration_widget::sigNewProject, this, &kiln_configuration_widget::InsertNewItemToTable);
    connect(this, &kiln_configuration_widget::sigCurrentProject, this, &kiln_configuration_widget::SetProjectToCurrent);

    m_pluginOptions = new kiln_pluginoptions(http, this);
    connect(this, &kiln_configuration_widget::sigUpdatePluginCfg, m_pluginOptions,
            &kiln_pluginoptions::onUpdateMaxPluginCfg);
    connect(this, &kiln_configuration_widget::sigUpdatePluginTriggered, m_pluginOptions,
            &kiln_pluginoptions::onUpdateAllPluginsScripts);
    connect(this, &kiln_configuration_widget::sigCopyC4dPyp, m_pluginOptions, &kiln_pluginoptions::onCopyC4dPyp);
    connect(m_pluginOptions, &kiln_pluginoptions::sigLog, this, &kiln_configuration_widget::OnWriteLog);
    connect(m_pluginOptions, &kiln_pluginoptions::sigDownloadPluginScriptFinish, this,
            &kiln_configuration_widget::OnPluginInstallmanually);
    connect(this, &kiln_configuration_widget::sigInstallPlugin, this, &kiln_configuration_widget::OnPluginInstall);
    connect(m_pluginOptions, &kiln_pluginoptions::sigUpdateStatus, this,
            &kiln_configuration_widget::sigUpdatePluginStatus);
    InitElements();
}

kiln_configuration_widget::~kiln_configuration_widget() = default;

void kiln_configuration_widget::setFolderChooser(FolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}

QString kiln_configuration_widget::chooseFolder(const QString& caption, const QString& start)
{
    if (folderChooser())
        return folderChooser()(this, caption, start);
    return QFileDialog::getExistingDirectory(this, caption, start, QFileDialog::ShowDirsOnly);
}

void kiln_configuration_widget::InitElements()
{
    InitUiElements();
    RetranslateUi();
    CreateAction();
    GetAppVersion();
}

void kiln_configuration_widget::InitUiElements()
{
    ui->Title->setTargetWidget(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    InitlwtConfiguration();

    QTableWidget* versions = ui->twtSoftwareVersion;
    versions->setMouseTracking(true);
    versions->horizontalHeader()->setSectionsClickable(false);
    versions->setColumnCount(3);
    versions->setShowGrid(true);
    versions->verticalHeader()->setDefaultSectionSize(40);
    versions->horizontalHeader()->setFixedHeight(40);
    ui->lwtConfiguration->setFocusPolicy(Qt::NoFocus);
    ui->swtConfiguration->setCurrentIndex(0);
    ui->btnCancel->hide();

    m_analysisValidator = new QIntValidator(1, 300, this);
    m_balanceValidator = new QIntValidator(1, 10000, this);
    m_renderValidator = new QIntValidator(1, 9000, this);
    ui->boxAnalysisTimeout->setValidator(m_analysisValidator);
    ui->boxBalanceInsufficient->setValidator(m_balanceValidator);
    ui->renderspinbox->setValidator(m_renderValidator);

    m_currentSetButton.clear();
    m_currentDeleteButton.clear();
    m_userSettings.reset();
    m_built = true;
    m_limits = kiln_transfer_limits();

    m_fileWatcher = std::make_unique<kiln_filewatcher>();
    ui->swtTransmisson->hide();
    ui->BtnPersional->hide();
    ui->Radstop->hide();
}

void kiln_configuration_widget::InitlwtConfiguration()
{
    const QList<QRadioButton*> buttons = {ui->BtnGeneral, ui->BtnVersion, ui->BtnTransfer, ui->BtnPersional,
                                          ui->BtnProject};
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setProperty("ListNum", i);
}

void kiln_configuration_widget::CreateAction()
{
    connect(ui->btnApply, &QPushButton::clicked, this, &kiln_configuration_widget::TriggerApply);
    connect(ui->btnCancel, &QPushButton::clicked, this, &kiln_configuration_widget::TriggerCancel);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    for (QCheckBox* box :
         {ui->chkShowSelectProjDialog, ui->chkAutoDown, ui->checkBox_PathSuffix, ui->chkLayerOp,
          ui->chkLayerOp_clarisse, ui->chkFileVersion, ui->ReRender, ui->UploadSenceOnly, ui->CompressScene,
          ui->CompressDownload, ui->SetArgument, ui->AnalysisTimeout, ui->BalanceInsufficient, ui->Analysierror,
          ui->EnableClipboard, ui->RenderTimeout, ui->ChkCancel})
        connect(box, &QCheckBox::stateChanged, this, &kiln_configuration_widget::EnableApply);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(ui->PriorityRendering), static_cast<QAbstractButton*>(ui->HoudiniCal),
          static_cast<QAbstractButton*>(ui->Radstop), static_cast<QAbstractButton*>(ui->RadTellme),
          static_cast<QAbstractButton*>(ui->ReAnalysis)})
        connect(button, &QAbstractButton::clicked, this, &kiln_configuration_widget::EnableApply);
    for (QComboBox* combo : {ui->comboBox_pacageMode, ui->comTransferLine})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &kiln_configuration_widget::EnableApply);
    connect(ui->twtSoftwareVersion, &QTableWidget::cellChanged, this, &kiln_configuration_widget::EnableApply);
    for (QLineEdit* edit : {ui->boxAnalysisTimeout, ui->boxBalanceInsufficient, ui->renderspinbox})
        connect(edit, &QLineEdit::editingFinished, this, &kiln_configuration_widget::EnableApply);
    for (QLineEdit* edit : {ui->lineEdit_defaultDownloadPath, ui->lineEdit_pathSuffix, ui->lineEdit_analysisCachePath})
        connect(edit, &QLineEdit::textChanged, this, &kiln_configuration_widget::EnableApply);
    for (QDoubleSpinBox* spin :
         {ui->spbUploadSpeedU, ui->spbDownloadSpeedU, ui->spbUploadSpeedA, ui->spbDownloadSpeedA})
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &kiln_configuration_widget::EnableApply);
    connect(ui->cmbTransferType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &kiln_configuration_widget::HandleTransferModeChanged);
    for (QRadioButton* radio :
         {ui->radDownloadDefaultU, ui->radDownloadHighU, ui->radUploadDefaultU, ui->radUploadHighU,
          ui->radDownloadDefaultA, ui->radDownloadHighA, ui->radUploadDefaultA, ui->radUploadHighA})
        connect(radio, &QRadioButton::clicked, this, &kiln_configuration_widget::HandleRadioButtonChanged);
    connect(ui->BntAddItem, &QPushButton::clicked, this, &kiln_configuration_widget::sigCreateProject);
    connect(ui->btn_selectDefaultDownloadPath, &QPushButton::clicked, this,
            &kiln_configuration_widget::OnSelectDefaultDownloadPath);
    connect(ui->btn_selectAnalysisCachePath, &QPushButton::clicked, this,
            &kiln_configuration_widget::OnSelectAnalysisCachePath);
    connect(ui->btnPluginInstall, &QPushButton::clicked, this, &kiln_configuration_widget::OnPluginInstallmanually,
            Qt::QueuedConnection);
    for (QRadioButton* page : {ui->BtnGeneral, ui->BtnTransfer, ui->BtnVersion, ui->BtnPersional, ui->BtnProject})
        connect(page, &QRadioButton::clicked, this, &kiln_configuration_widget::setTransferCurrentIndex);
    connect(ui->BtnSpeedTest, &QPushButton::clicked, this, &kiln_configuration_widget::SpeedTest);
    connect(ui->BtnAddMonitor, &QPushButton::clicked, this, &kiln_configuration_widget::AddMonitorItem);
    connect(ui->BtnAddCamera, &QPushButton::clicked, this, &kiln_configuration_widget::CreateCamera);
    connect(ui->btn_editPathSuffix, &QPushButton::clicked, this, &kiln_configuration_widget::SelectPathSuffix);
}

void kiln_configuration_widget::setTransferCurrentIndex()
{
    auto* button = qobject_cast<QRadioButton*>(sender());
    if (!button)
        return;
    ui->swtConfiguration->setCurrentIndex(button->property("ListNum").toInt());
}

void kiln_configuration_widget::ShowConf(bool versionPage)
{
    m_serverId = m_login.server.ServerId;
    m_userName = m_login.UserName;
    if (m_serverId.isEmpty() || m_userName.isEmpty()) {
        kiln_messagebox_dialog box;
        box.setButtonVisible(QStringLiteral("cancel"), false);
        box.setText(tr("get curent settings info faild"));
        box.exec();
        return;
    }
    if (versionPage) {
        ui->BtnVersion->click();
        ui->twtSoftwareVersion->verticalScrollBar()->setValue(0);
    } else {
        ui->BtnGeneral->click();
        ui->scrollArea->verticalScrollBar()->setValue(0);
    }
    InitUiSettings();
    ui->btnApply->setEnabled(false);
    exec();
    activateWindow();
}

void kiln_configuration_widget::InitUiSettings()
{
    ShowGeneralSettings();
    ShowSoftwareVersion();
    ShowTransferSettings();
    ShowPersionSettings();
}

void kiln_configuration_widget::RetranslateUi()
{
    setWindowTitle(tr("Settings"));
    ui->LinSet->setText(tr("Settings"));
    ui->BtnGeneral->setText(tr("General Settings"));
    ui->BtnVersion->setText(tr("Version Settings"));
    ui->BtnPersional->setText(tr("Persion Settings"));
    ui->BtnTransfer->setText(tr("Transfer Settings"));
    ui->BtnProject->setText(tr("Project Settings"));
    ui->btnApply->setText(tr("Apply"));
    ui->btnCancel->setText(tr("Cancel"));
    auto text = [](QWidget* w, const QString& label, const QString& tip = QString()) {
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(label);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(label);
        if (!tip.isEmpty())
            w->setToolTip(tip);
    };
    text(ui->chkAutoDown, tr("Auto Download"), tr("Auto download when frame is complete"));
    text(ui->chkLayerOp, tr("Merge layers"));
    text(ui->chkLayerOp_clarisse, tr("Clarisse Merge layers"));
    text(ui->CompressDownload, tr("Compress Download"),
         tr("Only the jobs completed after this option being choosed will be downloaded automatically"));
    text(ui->ReRender, tr("Enable Pre-Render"), tr("Pre-render 3 frames for checking"));
    text(ui->PriorityRendering, tr("The pre rendered frame priority rendering"),
         tr("High priority for pre-rendering frames"));
    text(ui->HoudiniCal, tr("Auto download Houdini calculate work"), tr("Auto download Houdini calculate work"));
    text(ui->SetArgument, tr("Set Argument"), tr("Set parameters when analysis is complete"));
    text(ui->UploadSenceOnly, tr("Upload Scene File Only"), tr("Upload the scene file only"));
    text(ui->CompressScene, tr("Compress Scene"), tr("Compress scene file before transfer"));
    text(ui->lblTransferType, tr("Transfer Mode:"));
    text(ui->AnalysisTimeout, tr("Auto Faild After Analysis Timeout"));
    text(ui->lblTime, tr("Minutes"));
    text(ui->RenderTime, tr("Minutes"));
    text(ui->CurrentItem, tr("Project List"));
    text(ui->RenderTimeout, tr("Render Timeout"));
    text(ui->Analysierror, tr("Stop Commit When Analysis Faild"),
         tr("Alert and wait for confirmation when an error occurs"));
    text(ui->EnableClipboard, tr("Enable clipboard submit"),
         tr("Enable clipboard submitting when the drag and drop submitting failed"));
    text(ui->AnalysisTops, tr("*Set 1  ~ 300 Minutes"));
    text(ui->RenderTops, tr("*Set  1 ~ 9000 Minutes"));
    text(ui->ReAnalysis, tr("ReAnalysis"), tr("Analysis of the scene re analysis"));
    text(ui->label_defaultDownloadPath, tr("Default download path"));
    text(ui->checkBox_PathSuffix, tr("Append download path"));
    text(ui->Radstop, tr("Stop Work"));
    text(ui->RadTellme, tr("Warnning"));
    text(ui->BntAddItem, tr("New Project"));
    text(ui->BtnSpeedTest, tr(" SpeedTest "));
    text(ui->TransferLine, tr("TransferLine"));
    // The transfer row sits at a fixed place: as wide as its texts in this language need.
    ui->layoutWidget->resize(qMax(ui->layoutWidget->width(), ui->layoutWidget->sizeHint().width()),
                             ui->layoutWidget->height());
    text(ui->ChkCancel, tr("Cancel To Create The Folder Named 'JobNumber_SenceName' When Download"));
    text(ui->ChkCancel2, tr("   *There is no scene-level folder"));
    text(ui->ListMonitor, tr("Render Sence Monitor Path"));
    text(ui->ListCamera, tr("Camera List"));
    text(ui->BtnAddCamera, QStringLiteral("New Camera"));
    text(ui->BtnAddMonitor, QStringLiteral("Add Path"));
    text(ui->lblTips, tr("click the blank area if system failed to locate the path automatically"));
    for (QRadioButton* b :
         {ui->radUploadDefaultU, ui->radDownloadDefaultU, ui->radUploadDefaultA, ui->radDownloadDefaultA})
        b->setText(tr("Fair"));
    for (QRadioButton* b : {ui->radUploadHighU, ui->radDownloadHighU, ui->radUploadHighA, ui->radDownloadHighA})
        b->setText(tr("Fixed"));
    ui->gbxTARNUpload->setTitle(QStringLiteral("TARN ") + tr("Upload Settings"));
    ui->gbxTARNDownload->setTitle(QStringLiteral("TARN ") + tr("Download Settings"));
    ui->gbxAsperaUpload->setTitle(QStringLiteral("ASPERA ") + tr("Upload Settings"));
    ui->gbxAsperaDownload->setTitle(QStringLiteral("ASPERA ") + tr("Download Settings"));
    for (QLabel* l :
         {ui->lblUploadMaxSpeedU, ui->lblDonwloadMaxSpeedU, ui->lblUploadMaxSpeedA, ui->lblDonwloadMaxSpeedA})
        l->setText(tr("Target Speed"));
    const QString tips = tr("If you need to modify the parameter to Constant Speed Mode, please contact our technical "
                            "support. Modify without permission may slow down the speed.");
    ui->lblTipsU->setText(tips);
    ui->lblTipsA->setText(tips);
    ui->lblTransmissonTips->setText(
        tr("Transfer methods available: FTP, TARN and ASPERA. TARN is our own transfer method and is several times "
           "faster on many networks; ASPERA is open only to members of the higher service levels."));

    QTableWidget* projects = ui->WgtItem;
    projects->setColumnCount(4);
    projects->setHorizontalHeaderLabels({tr("Item Name"), tr("Item Type"), tr("NodePool"), tr("Operation")});
    projects->setShowGrid(true);
    projects->horizontalHeader()->setStretchLastSection(true);
    projects->verticalScrollBar()->setSingleStep(5);
    projects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    projects->setFocusPolicy(Qt::NoFocus);
    projects->horizontalHeader()->setFixedHeight(39);
    projects->horizontalHeader()->setDefaultAlignment(Qt::AlignVCenter);
    projects->horizontalHeader()->setVisible(true);
    projects->verticalHeader()->setDefaultSectionSize(38);
    projects->setColumnWidth(0, 105);
    // A name stays on one line: cut at its end when the table has no room for it, with the whole name as its tip.
    projects->setWordWrap(false);
    projects->setTextElideMode(Qt::ElideRight);
    // The operation column stretches with the table: the names take the room it has to spare.
    connect(projects->horizontalHeader(), &QHeaderView::sectionResized, this,
            &kiln_configuration_widget::fitProjectNames, Qt::UniqueConnection);
    projects->setColumnWidth(1, 85);
    projects->setColumnWidth(2, 85);

    QTableWidget* versions = ui->twtSoftwareVersion;
    versions->setHorizontalHeaderLabels({tr("Software Version"), tr("Installation Path"), tr("Plugin Status")});
    // A title cut to its column's width keeps its whole text as a tool tip.
    for (int column = 0; column < versions->columnCount(); ++column) {
        if (QTableWidgetItem* title = versions->horizontalHeaderItem(column))
            title->setToolTip(title->text());
    }
    for (int row = 0; row < versions->rowCount(); ++row) {
        if (QTableWidgetItem* item = versions->item(row, 2))
            item->setText(tr("installed"));
    }
    ui->fitToTexts();
}

void kiln_configuration_widget::ChangeLanguage()
{
    RetranslateUi();
}

void kiln_configuration_widget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ChangeLanguage();
    }
    QDialog::changeEvent(event);
}

void kiln_configuration_widget::showEvent(QShowEvent* event)
{
    // Measured in the skin's fonts, which the pages have once they are polished for showing.
    ui->fitToTexts();
    fitToPages();
    QDialog::showEvent(event);
}

void kiln_configuration_widget::fitToPages()
{
    // At least the designed size; larger when the pages' texts in this language and font ask for it, within what
    // a small screen shows.
    const int margin = kiln_windowshadow::margin(kShadowMargin);
    const QSize pages = layout()->totalMinimumSize().expandedTo(sizeHint());
    resize(size().expandedTo((minimumSize() + QSize(margin, margin)).expandedTo(pages)).boundedTo(QSize(1000, 700)));
}

bool kiln_configuration_widget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->btnClose && event->type() == QEvent::MouseMove)
        return true;
    return QDialog::eventFilter(watched, event);
}

void kiln_configuration_widget::OnChangeSkin()
{
    QFile sheet(QStringLiteral(":/qss/configuration.qss"));
    if (!sheet.open(QIODevice::ReadOnly))
        return;
    setStyleSheet(QString::fromUtf8(sheet.readAll()));
    ui->fitPageButtons();
    ui->fitToTexts();
}

void kiln_configuration_widget::SetLogger(int loggerId)
{
    m_loggerId = loggerId;
}

void kiln_configuration_widget::OnWriteLog(int logLevel, QString strLog, const wchar_t* func, int line)
{
    Q_EMIT sigLog(m_loggerId, logLevel, strLog, func, line);
}

void kiln_configuration_widget::log(int level, const QString& text, const wchar_t* file, int line)
{
    Q_EMIT sigLog(m_loggerId, level, text, file, line);
}

QVariant kiln_configuration_widget::GetGeneralOpt(const QString& key) const
{
    return m_store.value(key);
}

void kiln_configuration_widget::GetGeneralOpt(QString key, QVariant& value)
{
    m_store.lookup(key, value);
}

QStringList kiln_configuration_widget::GetCameraList() const
{
    return m_cameras;
}

void kiln_configuration_widget::TriggerCancel() {}
