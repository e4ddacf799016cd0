// The installation run of the DCC plug-ins and the download sub-folder template.
#include "kiln_configuration_widget.h"

#include <QTimer>

#include "kiln_configuration_form.h"
#include "kiln_downloadpath.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_pluginoptions.h"

namespace {

const int kFolderRole = Qt::UserRole + 1;
const int kLabelRole = Qt::UserRole + 2;
const int kStatusClearMs = 10000;

} // namespace

void kiln_configuration_widget::OnPluginInstall(int mode)
{
    if (m_installing)
        return;
    m_installing = true;
    if (mode == 0)
        ShowSoftwareVersion();
    if (mode == 1)
        Q_EMIT sigUpdatePluginStatus(tr("Plugins are installing..."));
    QStringList installed;
    QTableWidget* table = ui->twtSoftwareVersion;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* pathItem = table->item(row, 1);
        const QString folder = pathItem ? pathItem->data(kFolderRole).toString() : QString();
        if (folder.isEmpty())
            continue;
        const QString name = pathItem->data(kLabelRole).toString();
        if (!m_pluginOptions->installPlugin(name, folder, mode))
            continue;
        auto* status = new QTableWidgetItem(tr("installed"));
        status->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 2, status);
        installed << name;
    }
    if (mode == 1) {
        QString text;
        if (!installed.isEmpty()) {
            m_pluginOptions->writePluginIni();
            text = tr("Plugins installed/updated list: \n%1").arg(installed.join(QLatin1Char('\n')));
        } else {
            text = tr("No plugins has been installed/updated!");
        }
        Q_EMIT sigUpdatePluginStatus(tr("Install finish!"));
        kiln_messagebox_dialog box;
        box.setButtonVisible(QStringLiteral("cancel"), false);
        box.setText(text);
        if (box.exec() == 1)
            Q_EMIT sigUpdatePluginStatus();
    } else {
        if (m_defaultSettings) {
            m_defaultSettings->setValue(QStringLiteral("kiln.general/autoinstallplugin"), 1);
            m_defaultSettings->sync();
        }
        // The store answers the lookups of this session: the silent run happens once, the next one is asked for.
        m_store.set(QStringLiteral("autoinstallplugin"), 1);
        Q_EMIT sigConfChanged();
        m_generalSet.autoinstallplugin = 1;
        QTimer::singleShot(kStatusClearMs, this, [this]() { Q_EMIT sigUpdatePluginStatus(); });
    }
    m_installing = false;
}

void kiln_configuration_widget::SelectPathSuffix()
{
    const QStringList parts = ui->lineEdit_pathSuffix->text().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    kiln_downloadpath dialog(parts, m_store.text(QStringLiteral("custompath")), this);
    const QStringList chosen = dialog.selectLabels();
    ui->lineEdit_pathSuffix->setText(chosen.isEmpty() ? QString() : chosen.join(QLatin1Char('/')) + QLatin1Char('/'));
    if (dialog.result() != QDialog::Accepted)
        return;
    const QString custom = dialog.customText();
    m_store.set(QStringLiteral("custompath"), custom);
    if (m_userSettings)
        m_userSettings->setValue(QStringLiteral("kiln.general/custompath"), custom);
}
