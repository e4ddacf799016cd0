// The selection side of the speed-test window: platforms, protocols and lines, and the test configuration.
#include "kiln_speedtest.h"

#include "kiln_paths.h"
#include "ui_kiln_speedtest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

void kiln_speedtest::InitTransConfig()
{
    m_settings = kiln_speedtest_settings::read(kiln_paths::defaultIniFile());
    m_config = kiln_speedtest_config::initialConfig(m_settings);
}

void kiln_speedtest::SetInitData(QVector<kiln_general_types::AuthSet::Server> servers)
{
    for (const kiln_general_types::AuthSet::Server& server : qAsConst(servers))
        ui->cmbPlatfrom->addItem(server.ServerName.toUpper(),
                                 kiln_speedtest_config::parseLineMap(server.NetworkOperator));
    FillProtocols(SelectComboItem(ui->cmbPlatfrom, m_platformPreset));
    ui->lblCurrentPlatformV->setText(ui->cmbPlatfrom->currentText());
    FillCircuits(SelectComboItem(ui->cmbProtocol, m_protocolPreset));
    const int line = ui->cmbcircuit->findText(m_linePreset, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->cmbcircuit->setCurrentIndex(line >= 0 ? line : 0);
    ui->lblCurrentCircuitV->setText(ui->cmbcircuit->currentText());
    m_previousPlatform = ui->cmbPlatfrom->currentText();
    connect(ui->cmbPlatfrom, qOverload<int>(&QComboBox::currentIndexChanged), this, &kiln_speedtest::OnPlatformChanged,
            Qt::UniqueConnection);
}

QVariantMap kiln_speedtest::SelectComboItem(QComboBox* combo, const QString& preset)
{
    int index = preset.isEmpty() ? -1 : combo->findText(preset.toUpper(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = 0;
    if (combo->count() == 0)
        return QVariantMap();
    combo->setCurrentIndex(index);
    return combo->itemData(index).toMap();
}

void kiln_speedtest::FillProtocols(const QVariantMap& lineMap)
{
    ui->cmbProtocol->clear();
    disconnect(ui->cmbProtocol, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &kiln_speedtest::OnProtocolChanged);
    ui->cmbProtocol->addItem(QStringLiteral("TARN"), lineMap.value(QStringLiteral("tarn")));
    ui->cmbProtocol->addItem(QStringLiteral("FTP"), lineMap.value(QStringLiteral("ftp")));
    if (lineMap.contains(QStringLiteral("aspera")))
        ui->cmbProtocol->addItem(QStringLiteral("ASPERA"), lineMap.value(QStringLiteral("aspera")));
    connect(ui->cmbProtocol, qOverload<int>(&QComboBox::currentIndexChanged), this, &kiln_speedtest::OnProtocolChanged);
}

void kiln_speedtest::FillCircuits(const QVariantMap& carriers)
{
    ui->cmbcircuit->clear();
    disconnect(ui->cmbcircuit, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &kiln_speedtest::OnCircuitChanged);
    // QVariantMap keeps its keys in ascending order.
    for (auto it = carriers.constBegin(); it != carriers.constEnd(); ++it)
        ui->cmbcircuit->addItem(it.key(), it.value().toString());
    connect(ui->cmbcircuit, qOverload<int>(&QComboBox::currentIndexChanged), this, &kiln_speedtest::OnCircuitChanged);
}

void kiln_speedtest::OnPlatformChanged(int index)
{
    m_type = TARN_DOWNLOAD;
    FillProtocols(ui->cmbPlatfrom->itemData(index).toMap());
    ui->lblCurrentPlatformV->setText(ui->cmbPlatfrom->currentText());
    FillCircuits(ui->cmbProtocol->itemData(0).toMap());
    ui->lblCurrentCircuitV->setText(ui->cmbcircuit->currentText());
    Q_EMIT SigSubCenterChanged(m_localTestFile, m_previousPlatform);
    m_previousPlatform = ui->cmbPlatfrom->currentText();
    ResetResults(true);
    ui->progressBar->setValue(0);
}

void kiln_speedtest::OnProtocolChanged(int index)
{
    m_type = TARN_DOWNLOAD;
    FillCircuits(ui->cmbProtocol->itemData(index).toMap());
    ui->lblCurrentCircuitV->setText(ui->cmbcircuit->currentText());
}

void kiln_speedtest::OnCircuitChanged(int index)
{
    Q_UNUSED(index)
    m_type = TARN_DOWNLOAD;
    ui->lblCurrentCircuitV->setText(ui->cmbcircuit->currentText());
}

void kiln_speedtest::UpdateTransConfig()
{
    const QString address = ui->cmbcircuit->count() > 0 ? ui->cmbcircuit->currentData().toString() : QString();
    kiln_speedtest_config::applyMethod(m_config, ui->cmbProtocol->currentText().toLower(), address, m_settings);
}

void kiln_speedtest::RemoveLocalTestFiles(bool closeWindow)
{
    for (const char* leftover : {"/test.bin", "/test.bin.aspx", "/test.bin.FTP.CACHE", "/test.bin.TARN.cache"})
        QFile::remove(m_programFolder + QLatin1String(leftover));
    // The FTP and TARN methods name their temporary files "test.bin.<MAC>.FTP.CACHE" and "test.bin.<MAC>.TARN.cache";
    // a next download would continue them.
    const QDir folder(m_programFolder);
    const QStringList withMac{QStringLiteral("test.bin.*.FTP.CACHE"), QStringLiteral("test.bin.*.TARN.cache")};
    for (const QString& name : folder.entryList(withMac, QDir::Files))
        QFile::remove(folder.filePath(name));
    if (!closeWindow)
        return;
    if (!m_localTestFile.isEmpty())
        QFile::remove(m_localTestFile);
    close();
}
