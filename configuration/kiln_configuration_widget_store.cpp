// The settings store side of the window: the reading at log-in, the General page, Apply and its enabling rules.
#include "kiln_configuration_widget.h"

#include <QDir>

#include "kiln_filewatcher.h"

#include "kiln_ini_view.h"
#include "kiln_log.h"
#include "kiln_user_settings_file.h"
#include "kiln_configuration_form.h"

namespace {

/// A decimal number of at least 1, or nothing.
bool positiveNumber(const QString& text, int& value)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        return false;
    value = n;
    return true;
}

} // namespace

void kiln_configuration_widget::SetCurrentUserInfo(kiln_general_types::AuthSet::LoginInfo login)
{
    log(kiln_log::Info, QStringLiteral("get current userinfo"), KILN_LOG_HERE);
    m_login = login;
    m_userName = login.UserName;
    m_serverId = login.server.ServerId;
    GetConfSettings();
}

void kiln_configuration_widget::GetConfSettings()
{
    ReadSoftVersion();
    InitSettingsFile();
    ReadGeneralSettings();
    ReadTransferSettings();
    ReadPersionalSettings();
}

void kiln_configuration_widget::InitSettingsFile()
{
    if (m_userName.isEmpty()) {
        log(kiln_log::Info, QStringLiteral("not have current user "), KILN_LOG_HERE);
        return;
    }
    QString setAside;
    m_userSettings = kiln_user_settings_file::open(m_userName, &setAside);
    if (setAside.isEmpty())
        return;
    const QString text = tr("Your settings file %1 was damaged or empty, so your settings start again from the "
                            "defaults. The damaged file is kept as %2.")
                             .arg(QDir::toNativeSeparators(kiln_user_settings_file::path(m_userName)),
                                  QDir::toNativeSeparators(setAside));
    log(kiln_log::Error, text, KILN_LOG_HERE);
    Q_EMIT sigNotice(text);
}

void kiln_configuration_widget::ReadGeneralSettings()
{
    m_store.readGeneral(m_userSettings.get(), *m_defaultSettings, m_serverId);
}

void kiln_configuration_widget::ReadPersionalSettings()
{
    if (!m_userSettings)
        return;
    const kiln_ini_view user(*m_userSettings);
    const QString stored = user.value(QStringLiteral("kiln.monitor/path")).toString();
    if (user.contains(QStringLiteral("kiln.monitor/path"))) {
        const QStringList parts = stored.split(QLatin1Char('&'));
        m_monitorPaths.clear();
        // An empty entry is no folder: a worker would scan the working folder.
        if (!parts.value(0).isEmpty())
            m_monitorPaths << parts.value(0);
        const QString second = parts.value(1);
        if (!second.isEmpty() && second != parts.value(0))
            m_monitorPaths << second;
    }
    m_fileWatcher->SetMonitorPaths(m_monitorPaths);
    if (user.contains(QStringLiteral("kiln.camera/camera")))
        m_cameras =
            user.value(QStringLiteral("kiln.camera/camera")).toString().split(QLatin1Char('&'), Qt::SkipEmptyParts);
}

void kiln_configuration_widget::ShowGeneralSettings()
{
    const kiln_settings_store& s = m_store;
    ui->checkBox_PathSuffix->setChecked(s.flag(QStringLiteral("downloadpathsuffix")));
    ui->checkBox->setChecked(true);
    ui->checkBox->setEnabled(false);
    const QList<QPair<QCheckBox*, const char*>> boxes = {
        {ui->chkShowSelectProjDialog, "showSelectProjDialog"},
        {ui->chkAutoDown, "autodownload"},
        {ui->CompressScene, "compressscene"},
        {ui->UploadSenceOnly, "uploadsenceonly"},
        {ui->ReRender, "pre-render"},
        {ui->HoudiniCal, "houdinical"},
        {ui->PriorityRendering, "priorityrendering"},
        {ui->SetArgument, "setargument"},
        {ui->CompressDownload, "compressdownload"},
        {ui->Analysierror, "analysiserror"},
        {ui->EnableClipboard, "clipboardsubmitting"},
        {ui->AnalysisTimeout, "analysistimeout"},
        {ui->BalanceInsufficient, "balancecheck"},
        {ui->chkLayerOp, "layerop"},
        {ui->chkLayerOp_clarisse, "layeropclarisse"},
        {ui->chkFileVersion, "checkscenefileversion"},
        {ui->RenderTimeout, "rendertimeout"},
        {ui->ChkCancel, "checkcancel"},
        {ui->ReAnalysis, "reanalysis"},
    };
    for (const auto& [box, lookup] : boxes)
        box->setChecked(s.flag(QString::fromLatin1(lookup)));
    ui->comboBox_pacageMode->setCurrentIndex(s.number(QStringLiteral("maxpackagetype")));
    ui->boxAnalysisTimeout->setText(QString::number(s.number(QStringLiteral("analysistime"))));
    ui->boxBalanceInsufficient->setText(QString::number(s.number(QStringLiteral("remainbalance"))));
    ui->lineEdit_defaultDownloadPath->setText(s.text(QStringLiteral("defaultdownloadpath")));
    ui->lineEdit_pathSuffix->setText(s.text(QStringLiteral("defaultdownloadpathsuffix")));
    ui->lineEdit_analysisCachePath->setText(s.text(QStringLiteral("analysiscachepath")));

    ui->PriorityRendering->setVisible(s.flag(QStringLiteral("pre-render")));
    if (!s.flag(QStringLiteral("autodownload"))) {
        ui->CompressDownload->hide();
        ui->HoudiniCal->hide();
    }
    ui->boxAnalysisTimeout->setEnabled(s.flag(QStringLiteral("analysistimeout")));
    ui->boxBalanceInsufficient->setEnabled(s.flag(QStringLiteral("balancecheck")));
    if (s.flag(QStringLiteral("rendertimeout"))) {
        ui->renderspinbox->setEnabled(true);
        ui->renderspinbox->setText(QString::number(s.number(QStringLiteral("rendertime"))));
        ui->RadTellme->show();
        ui->RadTellme->setChecked(true);
    } else {
        ui->renderspinbox->setEnabled(false);
        ui->Radstop->hide();
        ui->RadTellme->hide();
    }
    ShowProjectList();
}

void kiln_configuration_widget::EnableApply()
{
    if (!ui->RenderTimeout->isChecked()) {
        ui->renderspinbox->setEnabled(false);
        ui->Radstop->hide();
        ui->RadTellme->hide();
    } else {
        ui->renderspinbox->setEnabled(true);
        ui->RadTellme->show();
        ui->RadTellme->setChecked(true);
        int typed = 0;
        if (!positiveNumber(ui->renderspinbox->text(), typed)) {
            int rendertime = m_store.number(QStringLiteral("rendertime"));
            if (rendertime < 1) {
                rendertime = 3000;
                m_store.set(QStringLiteral("rendertime"), rendertime);
            }
            ui->renderspinbox->setText(QString::number(rendertime));
        }
    }
    ui->boxAnalysisTimeout->setEnabled(ui->AnalysisTimeout->isChecked());
    ui->boxBalanceInsufficient->setEnabled(ui->BalanceInsufficient->isChecked());
    const bool prerender = ui->ReRender->isChecked();
    if (!prerender)
        ui->PriorityRendering->setChecked(false);
    ui->PriorityRendering->setVisible(prerender);
    ui->gbxPriorityRendering->setVisible(prerender);
    const bool autodownload = ui->chkAutoDown->isChecked();
    if (!autodownload)
        ui->HoudiniCal->setChecked(false);
    ui->HoudiniCal->setVisible(autodownload);
    ui->gbxHoudiniCal->setVisible(autodownload);
    const bool suffix = ui->checkBox_PathSuffix->isChecked();
    ui->lineEdit_pathSuffix->setVisible(suffix);
    ui->btn_editPathSuffix->setVisible(suffix);
    ui->btnApply->setEnabled(true);
}

void kiln_configuration_widget::applyGeneralPage()
{
    QHash<QString, QVariant> values;
    auto box = [&values](const char* lookup, QAbstractButton* control) {
        values.insert(QString::fromLatin1(lookup), control->isChecked());
    };
    box("showSelectProjDialog", ui->chkShowSelectProjDialog);
    box("autodownload", ui->chkAutoDown);
    box("layerop", ui->chkLayerOp);
    box("layeropclarisse", ui->chkLayerOp_clarisse);
    box("checkscenefileversion", ui->chkFileVersion);
    values.insert(QStringLiteral("countperpage"),
                  m_defaultSettings
                      ->value(QStringLiteral("kiln.general/countperpage"),
                              kiln_settings_store::builtInDefault(QStringLiteral("countperpage")))
                      .toInt());
    box("compressscene", ui->CompressScene);
    box("uploadsenceonly", ui->UploadSenceOnly);
    box("pre-render", ui->ReRender);
    values.insert(QStringLiteral("maxpackagetype"), ui->comboBox_pacageMode->currentIndex());
    box("priorityrendering", ui->PriorityRendering);
    box("houdinical", ui->HoudiniCal);
    box("setargument", ui->SetArgument);
    box("downloadpathsuffix", ui->checkBox_PathSuffix);
    values.insert(QStringLiteral("compressdownload"), false);
    box("analysistimeout", ui->AnalysisTimeout);
    box("analysiserror", ui->Analysierror);
    box("clipboardsubmitting", ui->EnableClipboard);
    box("rendertimeout", ui->RenderTimeout);
    box("balancecheck", ui->BalanceInsufficient);
    // The threshold as typed; a text that is no number is 0.
    values.insert(QStringLiteral("remainbalance"), ui->boxBalanceInsufficient->text().toInt());
    // A time-out of 0 would fail every analysis or watch every render at once: keep the old value unless a number
    // of at least 1 was typed.
    for (const auto& [lookup, edit] : {std::pair<const char*, QLineEdit*>{"analysistime", ui->boxAnalysisTimeout},
                                       {"rendertime", ui->renderspinbox}}) {
        int typed = 0;
        const QString name = QString::fromLatin1(lookup);
        values.insert(name, positiveNumber(edit->text(), typed) ? typed : m_store.number(name));
    }
    if (ui->RenderTimeout->isChecked())
        values.insert(QStringLiteral("renderflag"), !ui->Radstop->isChecked());
    box("checkcancel", ui->ChkCancel);
    box("reanalysis", ui->ReAnalysis);
    values.insert(QStringLiteral("defaultdownloadpath"), ui->lineEdit_defaultDownloadPath->text());
    values.insert(QStringLiteral("defaultdownloadpathsuffix"), ui->lineEdit_pathSuffix->text().trimmed());
    values.insert(QStringLiteral("analysiscachepath"), ui->lineEdit_analysisCachePath->text());
    m_store.setAll(values);

    if (!m_userSettings)
        return;
    // A key the file already holds in another case is written there, so it is never held twice.
    const kiln_ini_view view(*m_userSettings);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const kiln_settings_store::GeneralKey* key = kiln_settings_store::keyOf(it.key());
        if (key && key->source != kiln_settings_store::Source::Defaults)
            m_userSettings->setValue(view.actualKey(QStringLiteral("kiln.general/") + key->key), it.value());
    }
}

void kiln_configuration_widget::TriggerApply()
{
    applyPending();
    close();
}

void kiln_configuration_widget::applyPending()
{
    applyGeneralPage();
    UpdateCamera();
    UpdateMonitor();
    m_fileWatcher->SetMonitorPaths(m_monitorPaths);
    Q_EMIT sigConfChanged();
    if (ui->cmbTransferType->count() > 0)
        applyTransferPage();
    if (m_userSettings)
        m_userSettings->sync();
}

void kiln_configuration_widget::UpdateShowSelectProjDlgValue(QString, QVariant value)
{
    m_store.set(QStringLiteral("showSelectProjDialog"), value.toBool());
    if (m_userSettings)
        m_userSettings->setValue(QStringLiteral("kiln.general/ShowSelectProjDialog"), value.toBool());
}
