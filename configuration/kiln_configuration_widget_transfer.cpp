// The Transfer page and the transfer configuration of the user's region.
#include "kiln_configuration_widget.h"
#include "kiln_ini_view.h"

#include <QProcess>
#include <QUrl>

#include "kiln_log.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_numberfield.h"
#include "kiln_paths.h"
#include "kiln_urlopener.h"
#include "kiln_configuration_form.h"

namespace {

const QString kFtp = QStringLiteral("ftp");
const QString kTarn = QStringLiteral("tarn");
const QString kAspera = QStringLiteral("aspera");

QString limitText(double kilobytes)
{
    return QObject::tr("Maximum target speed: ") + QStringLiteral("%1 Mbps").arg(kilobytes * 8 / 1024, 0, 'f', 2);
}

} // namespace

QString kiln_configuration_widget::markerPrefix() const
{
    return m_defaultSettings
               ? kiln_ini_view(*m_defaultSettings).value(QStringLiteral("kiln.transfer/asperamarker")).toString()
               : QString();
}

QString kiln_configuration_widget::currentMethod() const
{
    return ui->cmbTransferType->currentData().toString();
}

void kiln_configuration_widget::ReadTransferSettings()
{
    m_transfer.read(m_userSettings.get(), *m_defaultSettings, m_serverId);
    m_store.setAll({{QStringLiteral("uploadconcurrent"), m_transfer.globals.uploadconcurrent},
                    {QStringLiteral("downloadconcurrent"), m_transfer.globals.downloadconcurrent}});
}

void kiln_configuration_widget::SetTransferLink(QVariantMap lines)
{
    if (lines.isEmpty()) {
        log(kiln_log::Error, QStringLiteral("transferline is empty"), KILN_LOG_HERE);
        return;
    }
    QString types;
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
        QMap<QString, QString> methodLines;
        const QVariantMap named = it.value().toMap();
        for (auto line = named.constBegin(); line != named.constEnd(); ++line)
            methodLines.insert(line.key(), line.value().toString());
        m_lines.insert(it.key(), methodLines);
        types += it.key() + QStringLiteral("  ");
    }
    log(kiln_log::Info, QStringLiteral("transfer line type: %1").arg(types), KILN_LOG_HERE);
    if (!m_serverMap.isEmpty()) {
        ShowTransferLine();
        SetTransferSettings();
    }
}

void kiln_configuration_widget::CurrentSubCenterChanged(QVariantMap serverMap)
{
    m_serverMap = serverMap;
    if (!m_userSettings) {
        log(kiln_log::Info, QStringLiteral("not have current user info "), KILN_LOG_HERE);
        return;
    }
    ReadTransferSettings();
    SetTransferParam();
    SetTransferSettings();
    InitUiSettings();
}

bool kiln_configuration_widget::SetTransferParam()
{
    ui->cmbTransferType->clear();
    if (m_serverMap.isEmpty()) {
        ui->swtTransmisson->hide();
        return false;
    }
    ui->swtTransmisson->show();
    // Only what this map offers is allowed: a method an earlier map offered may be gone now.
    m_allowed = kiln_transfer_settings::allowedMethods(m_serverMap, m_limits);
    ui->spbUploadSpeedU->setRange(0, m_limits.tarnUpload * 8 / 1024);
    ui->spbDownloadSpeedU->setRange(0, m_limits.tarnDownload * 8 / 1024);
    ui->spbUploadSpeedA->setRange(0, m_limits.asperaUpload * 8 / 1024);
    ui->spbDownloadSpeedA->setRange(0, m_limits.asperaDownload * 8 / 1024);
    for (QAbstractSpinBox* spin :
         {ui->spbUploadSpeedU, ui->spbDownloadSpeedU, ui->spbUploadSpeedA, ui->spbDownloadSpeedA})
        kiln_numberfield::fitRange(spin);
    if (m_transfer.ensureAllowed(m_allowed) && m_userSettings)
        m_transfer.storeMethod(*m_userSettings, m_serverId);
    ShowTransferSettings();
    return true;
}

void kiln_configuration_widget::SetTransferSettings()
{
    log(kiln_log::Info, QStringLiteral("emit transfer setting"), KILN_LOG_HERE);
    if (m_serverMap.isEmpty()) {
        log(kiln_log::Error, QStringLiteral("transfer type is empty"), KILN_LOG_HERE);
        return;
    }
    log(kiln_log::Info, QStringLiteral("transfer Type:%1").arg(m_transfer.stored.transfertype), KILN_LOG_HERE);
    const TarnTransConfig config = m_transfer.build(m_login, m_lines, m_aspera, *m_defaultSettings);
    Q_EMIT SigTarnParams(config);
    Q_EMIT SigMaxConcurrence(TARN_DOWNLOAD, m_transfer.globals.downloadmaxoncurrence);
    Q_EMIT SigMaxConcurrence(TARN_UPLOAD, m_transfer.globals.uploadmaxconcurrence);
}

void kiln_configuration_widget::ShowTransferSettings()
{
    if (m_serverMap.isEmpty())
        return;
    m_populated = false;
    ui->cmbTransferType->clear();
    ui->cmbTransferType->addItem(QStringLiteral("FTP"), kFtp);
    ui->cmbTransferType->addItem(QStringLiteral("TARN"), kTarn);
    if (m_aspera.isComplete())
        ui->cmbTransferType->addItem(QStringLiteral("ASPERA"), kAspera);
    const int index = ui->cmbTransferType->findData(m_transfer.stored.transfertype);
    if (index >= 0) {
        ui->cmbTransferType->setCurrentIndex(index);
    } else {
        ui->cmbTransferType->setCurrentIndex(0);
        // The two replies come in either order: a stored Aspera choice whose account has not come yet is not
        // given up, the account's reply brings it back.
        m_asperaAwaited = m_transfer.stored.transfertype == kAspera && !m_asperaAnswered;
        m_transfer.stored.transfertype = kFtp;
        if (m_userSettings && !m_asperaAwaited)
            m_transfer.storeMethod(*m_userSettings, m_serverId);
    }
    m_populated = true;
    ShowTransferLine();
    ShowUDTSettings();
    ShowAsperaSettings();
}

void kiln_configuration_widget::HandleTransferModeChanged(int index)
{
    if (index == 0) {
        ui->swtTransmisson->hide();
    } else if (index > 0) {
        ui->swtTransmisson->show();
        ui->swtTransmisson->setCurrentIndex(index - 1);
        if (ui->cmbTransferType->currentText() == QLatin1String("ASPERA")
            && !m_serverMap.contains(QStringLiteral("TRANSMISSION_TYPE_ASPERA"))) {
            ui->cmbTransferType->setCurrentIndex(ui->cmbTransferType->findData(m_transfer.stored.transfertype));
            kiln_messagebox_dialog box(this);
            box.setText(tr("You have not opened ASPERA, click \"Ok\" to apply online"));
            box.setButtonText(QStringLiteral("ok"), tr("OK"));
            box.setButtonText(QStringLiteral("cancel"), tr("CANCEL"));
            if (box.exec() == 1 && !kiln_urlopener::openServiceUrl(m_transfer.globals.asperaurl))
                log(kiln_log::Warning, QStringLiteral("the Aspera application page is not an http(s) address"),
                    KILN_LOG_HERE);
        }
    }
    if (m_populated)
        ShowTransferLine();
    EnableApply();
}

void kiln_configuration_widget::ShowTransferLine()
{
    if (m_lines.isEmpty())
        return;
    const QString method = currentMethod();
    ui->comTransferLine->clear();
    const QMap<QString, QString> lines = m_lines.value(method);
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it)
        ui->comTransferLine->addItem(it.key(), it.key());
    const int index = ui->comTransferLine->findData(m_transfer.chosenLine(method));
    ui->comTransferLine->setCurrentIndex(index >= 0 ? index : 0);
}

void kiln_configuration_widget::ShowUDTSettings()
{
    const kiln_transfer_settings::Stored& s = m_transfer.stored;
    ui->radUploadDefaultU->setChecked(s.tarnUploadMode == 0);
    ui->radUploadHighU->setChecked(s.tarnUploadMode == 1);
    ui->radDownloadDefaultU->setChecked(s.tarnDownloadMode == 0);
    ui->radDownloadHighU->setChecked(s.tarnDownloadMode == 1);
    ui->lblTipsU->setVisible(s.tarnUploadMode == 1 || s.tarnDownloadMode == 1);
    ui->lblUploadTipsU->setText(limitText(m_limits.tarnUpload));
    ui->lblDownloadTipsU->setText(limitText(m_limits.tarnDownload));
    ui->spbUploadSpeedU->setValue(s.tarnUploadRate);
    ui->spbDownloadSpeedU->setValue(s.tarnDownloadRate);
}

void kiln_configuration_widget::ShowAsperaSettings()
{
    const kiln_transfer_settings::Stored& s = m_transfer.stored;
    ui->radUploadDefaultA->setChecked(s.asperaUploadMode == 0);
    ui->radUploadHighA->setChecked(s.asperaUploadMode == 1);
    ui->radDownloadDefaultA->setChecked(s.asperaDownloadMode == 0);
    ui->radDownloadHighA->setChecked(s.asperaDownloadMode == 1);
    ui->lblTipsA->setVisible(s.asperaUploadMode == 1 || s.asperaDownloadMode == 1);
    ui->lblUploadTipsA->setText(limitText(m_limits.asperaUpload));
    ui->lblDownloadTipsA->setText(limitText(m_limits.asperaDownload));
    ui->spbUploadSpeedA->setValue(s.asperaUploadRate);
    ui->spbDownloadSpeedA->setValue(s.asperaDownloadRate);
}

void kiln_configuration_widget::HandleRadioButtonChanged()
{
    QObject* button = sender();
    if (button == ui->radUploadDefaultU || button == ui->radUploadHighU || button == ui->radDownloadDefaultU
        || button == ui->radDownloadHighU)
        ui->lblTipsU->setVisible(ui->radUploadHighU->isChecked() || ui->radDownloadHighU->isChecked());
    else
        ui->lblTipsA->setVisible(ui->radUploadHighA->isChecked() || ui->radDownloadHighA->isChecked());
    EnableApply();
}

void kiln_configuration_widget::applyTransferPage()
{
    kiln_transfer_settings::Stored& s = m_transfer.stored;
    s.transfertype = currentMethod();
    m_asperaAwaited = false; // the user's own choice stands
    const QString line = ui->comTransferLine->currentData().toString();
    if (s.transfertype == kFtp) {
        s.ftpLink = line;
    } else if (s.transfertype == kTarn) {
        s.tarnLink = line;
        s.tarnUploadMode = ui->radUploadDefaultU->isChecked() ? 0 : 1;
        s.tarnUploadRate = ui->spbUploadSpeedU->value();
        s.tarnDownloadMode = ui->radDownloadDefaultU->isChecked() ? 0 : 1;
        s.tarnDownloadRate = ui->spbDownloadSpeedU->value();
    } else if (s.transfertype == kAspera) {
        s.asperaLink = line;
        s.asperaUploadMode = ui->radUploadDefaultA->isChecked() ? 0 : 1;
        s.asperaUploadRate = ui->spbUploadSpeedA->value();
        s.asperaDownloadMode = ui->radDownloadDefaultA->isChecked() ? 0 : 1;
        s.asperaDownloadRate = ui->spbDownloadSpeedA->value();
    }
    if (m_userSettings)
        m_transfer.storeApplied(*m_userSettings, m_serverId);
    SetTransferSettings();
}

void kiln_configuration_widget::SetTransmissionSecret(const QJsonDocument& reply)
{
    if (!reply.isObject())
        return;
    m_aspera = kiln_transfer_settings::decodeSecret(reply, m_login.UserName, markerPrefix());
    m_asperaAnswered = true;
    if (!m_asperaAwaited)
        return;
    // The transfer map came first and FTP stood in: with the account the stored Aspera choice holds again, without
    // it FTP stays, as when the map comes last.
    m_asperaAwaited = false;
    if (m_aspera.isComplete())
        m_transfer.stored.transfertype = kAspera;
    else if (m_userSettings)
        m_transfer.storeMethod(*m_userSettings, m_serverId);
    ShowTransferSettings();
    SetTransferSettings();
}

void kiln_configuration_widget::SpeedTest()
{
    const QStringList arguments = {m_login.server.ServerName, currentMethod(), ui->comTransferLine->currentText()};
    // The speed test reads the stored settings: they are applied first, and the window closes as on Apply.
    TriggerApply();
    // Started by absolute path in the application folder, never looked up on the search path.
    const QString program = kiln_paths::applicationPath(QStringLiteral("kiln_speedtest"));
    if (!QProcess::startDetached(program, arguments)) {
        log(kiln_log::Error, QStringLiteral("speed test could not be started"), KILN_LOG_HERE);
        kiln_messagebox_dialog box;
        box.setText(tr("SpeedTest start faild"));
        box.setButtonText(QStringLiteral("ok"), tr("OK"));
        box.setButtonVisible(QStringLiteral("cancel"), false);
        box.exec();
    }
}
