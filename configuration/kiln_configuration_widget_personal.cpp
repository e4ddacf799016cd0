// The Personal page (monitored folders, cameras) and the path choices of the General page.
#include "kiln_configuration_widget.h"
#include "kiln_ini_view.h"

#include <QDir>
#include <QFileInfo>

#include "kiln_camera_dialog.h"
#include "kiln_configuration_logging.h"
#include "kiln_monitoritem_widget.h"
#include "kiln_paths.h"
#include "kiln_configuration_form.h"

namespace {

const int kRowWidth = 415;
const QSize kRowSize(415, 42);

} // namespace

void kiln_configuration_widget::ShowPersionSettings()
{
    ui->WgtMonitor->clear();
    ui->WgtCamera->clear();
    for (const QString& folder : qAsConst(m_monitorPaths))
        InsertItemToMonitor(folder);
    const QStringList cameras = m_cameras;
    for (const QString& camera : cameras)
        InsertItemToCamera(camera);
}

void kiln_configuration_widget::InsertItemToMonitor(const QString& folder)
{
    auto* item = new QListWidgetItem(ui->WgtMonitor);
    auto* row = new kiln_monitoritem_widget;
    row->setFixedWidth(kRowWidth);
    row->SetLabelWidth(kRowWidth);
    item->setSizeHint(kRowSize);
    row->SetPath(folder, item);
    connect(row, &kiln_monitoritem_widget::sigDeletePath, this, &kiln_configuration_widget::DeleteMonitorPath);
    ui->WgtMonitor->setItemWidget(item, row);
    row->setToolTip(folder);
    if (ui->WgtMonitor->count() < 2) {
        ui->BtnAddMonitor->show();
    } else {
        ui->WgtAdd->hide();
        ui->WgtMonitor->setStyleSheet(
            QStringLiteral("QListWidget{ border:1px solid rgb(220, 220, 220); border-radius: 3px;\t}"));
    }
}

void kiln_configuration_widget::AddMonitorItem()
{
    if (sender() != ui->BtnAddMonitor)
        return;
    QString folder = chooseFolder(tr("Select directory"), kiln_paths::applicationDir());
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    if (folder.isEmpty())
        return;
    InsertItemToMonitor(folder);
    EnableApply();
}

void kiln_configuration_widget::DeleteMonitorPath()
{
    auto* row = qobject_cast<kiln_monitoritem_widget*>(sender());
    if (!row)
        return;
    qCDebug(lcConfiguration) << "DeleteMonitorPath";
    QListWidgetItem* item = row->GetListItem();
    if (!item)
        return;
    ui->WgtMonitor->removeItemWidget(item);
    delete item;
    ui->WgtAdd->show();
    EnableApply();
}

void kiln_configuration_widget::UpdateMonitor()
{
    m_monitorPaths.clear();
    for (int i = 0; i < ui->WgtMonitor->count(); ++i) {
        if (auto* row = qobject_cast<kiln_monitoritem_widget*>(ui->WgtMonitor->itemWidget(ui->WgtMonitor->item(i))))
            m_monitorPaths << row->GetText();
    }
    if (!m_userSettings)
        return;
    storeList(QStringLiteral("kiln.monitor/path"), m_monitorPaths);
}

void kiln_configuration_widget::CreateCamera()
{
    if (!qobject_cast<QPushButton*>(sender()))
        return;
    auto* dialog = new kiln_camera_dialog(this);
    connect(dialog, &kiln_camera_dialog::SigAddCamera, this, &kiln_configuration_widget::InsertItemToCamera);
    dialog->exec();
}

void kiln_configuration_widget::InsertItemToCamera(QString name)
{
    auto* row = new kiln_monitoritem_widget(this);
    auto* item = new QListWidgetItem(ui->WgtCamera);
    row->SetPath(name, item);
    item->setSizeHint(kRowSize);
    row->setFixedWidth(kRowWidth);
    row->SetLabelWidth(kRowWidth);
    row->setToolTip(name);
    connect(row, &kiln_monitoritem_widget::sigDeletePath, this, &kiln_configuration_widget::DeleteCamera);
    ui->WgtCamera->setItemWidget(item, row);
    EnableApply();
}

void kiln_configuration_widget::DeleteCamera()
{
    auto* row = qobject_cast<kiln_monitoritem_widget*>(sender());
    if (!row)
        return;
    qCDebug(lcConfiguration) << "DeleteCamera";
    QListWidgetItem* item = row->GetListItem();
    if (!item)
        return;
    m_cameras.removeAll(row->GetText());
    ui->WgtCamera->removeItemWidget(item);
    ui->WgtCamera_2->show();
    delete item;
    EnableApply();
}

void kiln_configuration_widget::UpdateCamera()
{
    m_cameras.clear();
    for (int i = 0; i < ui->WgtCamera->count(); ++i) {
        if (auto* row = qobject_cast<kiln_monitoritem_widget*>(ui->WgtCamera->itemWidget(ui->WgtCamera->item(i))))
            m_cameras << row->GetText();
    }
    if (!m_userSettings)
        return;
    storeList(QStringLiteral("kiln.camera/camera"), m_cameras);
}

void kiln_configuration_widget::storeList(const QString& key, const QStringList& entries)
{
    kiln_ini_view user(*m_userSettings);
    if (entries.isEmpty())
        user.remove(key);
    else
        user.setValue(key, entries.join(QLatin1Char('&')));
}

void kiln_configuration_widget::OnSelectDefaultDownloadPath()
{
    const QString folder = chooseFolder(QString(), ui->lineEdit_defaultDownloadPath->text());
    if (!folder.isEmpty())
        ui->lineEdit_defaultDownloadPath->setText(folder);
}

void kiln_configuration_widget::OnSelectAnalysisCachePath()
{
    const QString folder = chooseFolder(QString(), ui->lineEdit_analysisCachePath->text());
    if (!folder.isEmpty())
        ui->lineEdit_analysisCachePath->setText(folder);
}

void kiln_configuration_widget::OnPluginInstallmanually()
{
    Q_EMIT sigInstallPlugin(m_generalSet.autoinstallplugin);
}
