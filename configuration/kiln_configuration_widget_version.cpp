// DCC discovery and the Version page.
#include "kiln_configuration_widget.h"
#include "kiln_ini_view.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QtConcurrent>

#include "kiln_configuration_logging.h"
#include "kiln_installed_apps.h"
#include "kiln_monitoritem_widget.h"
#include "kiln_paths.h"
#include "kiln_pluginoptions.h"
#include "kiln_configuration_form.h"

namespace {

const int kApplicationRole = Qt::UserRole;
const int kFolderRole = Qt::UserRole + 1;
const int kLabelRole = Qt::UserRole + 2;

QString cacheFile()
{
    return kiln_paths::applicationPath(QStringLiteral("data/kiln_renderpath.ini"));
}

} // namespace

void kiln_configuration_widget::GetAppVersion()
{
    // Kept from the start, so that transfer lines or a server map arriving before the log-in find it.
    m_defaultSettings = std::make_unique<QSettings>(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    QSettings defaults(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    m_discovery.readAppTables(defaults);
    m_store.setVersionTexts(m_discovery.appversion(), m_discovery.hotline(), m_discovery.qqnumber());
}

void kiln_configuration_widget::ReadSoftVersion()
{
    m_defaultSettings = std::make_unique<QSettings>(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    m_discovery.discover(*m_defaultSettings, cacheFile(), kiln_installed_apps::instance(),
                         [this](const QString& folder, const QString& pyKey) { Q_EMIT sigCopyC4dPyp(folder, pyKey); });
}

kiln_dcc_discovery::RenderList kiln_configuration_widget::GetRenderList(kiln_general_types::RENDERTYPE type) const
{
    return m_discovery.renderList(type);
}

QStringList kiln_configuration_widget::GetVersionList() const
{
    return m_discovery.versionList();
}

QStringList kiln_configuration_widget::GetOldMax() const
{
    return m_discovery.oldMax();
}

QMap<QString, QStringList> kiln_configuration_widget::GetPyVersions() const
{
    return m_discovery.pyVersions();
}

bool kiln_configuration_widget::NeedRemindUserToInstallMAXPlugin() const
{
    return !m_discovery.renderList(kiln_general_types::RENDER_MAX).isEmpty();
}

QString kiln_configuration_widget::analyzerFileName(const QString& application) const
{
    if (!m_defaultSettings)
        return {};
    const kiln_ini_view defaults(*m_defaultSettings);
    const QString analyzer = defaults.value(application + QStringLiteral("/analyzer")).toString();
    const QString extension = defaults.value(application + QStringLiteral("/extension")).toString();
    return extension.isEmpty() ? analyzer : analyzer + QLatin1Char('.') + extension;
}

void kiln_configuration_widget::ShowSoftwareVersion()
{
    QTableWidget* table = ui->twtSoftwareVersion;
    table->clearContents();
    table->setRowCount(0);
    table->verticalHeader()->hide();
    for (const QString& application : m_discovery.versionList()) {
        if (!kiln_dcc_discovery::shownApplications().contains(application))
            continue;
        const int cut = analyzerFileName(application).size();
        const kiln_dcc_discovery::RenderList installed = m_discovery.installed(application);
        const QMap<QString, QString> keys = m_discovery.versionKeys(application);
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
            const int row = table->rowCount();
            table->insertRow(row);
            auto* label = new QTableWidgetItem(it.key());
            label->setData(Qt::UserRole, it.value());
            label->setTextAlignment(Qt::AlignCenter);
            table->setItem(row, 0, label);
            table->setColumnWidth(0, 140);

            const QString program = installed.value(it.key()).first;
            const QString folder = program.isEmpty() ? QString() : program.left(program.size() - cut);
            auto* pathItem = new QTableWidgetItem;
            pathItem->setData(kApplicationRole, application);
            pathItem->setData(kFolderRole, folder);
            pathItem->setData(kLabelRole, it.key());
            table->setItem(row, 1, pathItem);
            table->setColumnWidth(1, 250);

            auto* cell = new kiln_monitoritem_widget;
            cell->SetHoverMode(true);
            cell->SetRenderPath(folder, pathItem, table->columnWidth(1));
            connect(cell, &kiln_monitoritem_widget::sigAddPath, this, &kiln_configuration_widget::InsertRenderPath);
            table->setCellWidget(row, 1, cell);
            cell->ResizeWidget(1, 0, table->columnWidth(1));
            connect(table->horizontalHeader(), &QHeaderView::sectionResized, cell,
                    &kiln_monitoritem_widget::ResizeWidget);
            if (!folder.isEmpty())
                pathItem->setToolTip(folder);
            if (!folder.isEmpty() && m_pluginOptions->isPluginInstalled(it.key(), folder)) {
                auto* status = new QTableWidgetItem(tr("installed"));
                status->setTextAlignment(Qt::AlignCenter);
                table->setItem(row, 2, status);
            }
        }
    }
}

void kiln_configuration_widget::InsertRenderPath()
{
    auto* cell = qobject_cast<kiln_monitoritem_widget*>(sender());
    if (!cell || !cell->GetTableItem())
        return;
    QTableWidget* table = ui->twtSoftwareVersion;
    const int row = cell->GetTableItem()->row();
    qCDebug(lcConfiguration) << QStringLiteral("clicked row:%1, col:%2").arg(row).arg(1);
    const QString start = cell->GetFullText().isEmpty() ? kiln_paths::applicationDir() : cell->GetFullText();
    const QString folder = QDir::toNativeSeparators(chooseFolder(tr("Choose software installation path"), start));
    if (folder.isEmpty() || !table->item(row, 0) || !table->item(row, 1))
        return;
    const QString label = table->item(row, 0)->text();
    const QString key = table->item(row, 0)->data(Qt::UserRole).toString();
    const QString application = table->item(row, 1)->data(kApplicationRole).toString().toLower();
    const kiln_ini_view defaults(*m_defaultSettings);
    const QString program =
        kiln_dcc_discovery::programPath(folder, defaults.value(application + QStringLiteral("/analyzer")).toString(),
                                        defaults.value(application + QStringLiteral("/extension")).toString());
    if (!QFileInfo::exists(program))
        return;
    if (application == QLatin1String("cinema4d")) {
        const QString pyKey = m_discovery.pythonKeyFor(folder);
        // From a pool task, so the start-script request reaches the installer queued.
        if (!pyKey.isEmpty())
            QtConcurrent::run([this, folder, pyKey]() { Q_EMIT sigCopyC4dPyp(folder, pyKey); });
    }
    cell->SetText(folder);
    QSettings cache(cacheFile(), QSettings::IniFormat);
    cache.setValue(key + QStringLiteral("/installlocation"), folder);
    cache.sync();
    m_discovery.addInstalled(application, label, program, key);
    EnableApply();
}
