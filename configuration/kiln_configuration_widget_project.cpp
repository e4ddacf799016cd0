// The Project page: the user's projects, with delete, edit and set-current requests.
#include "kiln_configuration_widget.h"

#include <QPushButton>

#include "kiln_itemoperation_widget.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_types.h"
#include "kiln_configuration_form.h"

namespace {

const int kProjectIdRole = Qt::UserRole;
// The name column's width when its names need no more.
const int kNameColumnWidth = 105;

QString typeText(int type)
{
    using namespace kiln_general_types;
    switch (type) {
    case RENDER_MAX:
        return QStringLiteral("3dsmax");
    case RENDER_MAYA:
        return QStringLiteral("maya");
    case RENDER_HOUDINI:
        return QStringLiteral("houdini");
    case RENDER_C4D:
        return QStringLiteral("cinema4d");
    case RENDER_ELARA:
        return QStringLiteral("elara");
    case RENDER_CLARISSE:
        return QStringLiteral("clarisse");
    default:
        return {};
    }
}

/// The project id of the row a row widget's signal came from, or empty.
QString projectIdOf(QObject* sender)
{
    auto* cell = qobject_cast<kiln_itemoperation_widget*>(sender);
    if (!cell || !cell->GetTableItem())
        return {};
    return cell->GetTableItem()->data(kProjectIdRole).toString();
}

} // namespace

QString kiln_configuration_widget::nodePoolName(const QString& poolId) const
{
    const auto found = m_generalSet.pools.constFind(poolId);
    return found == m_generalSet.pools.constEnd() ? QString() : found->pool_name;
}

int kiln_configuration_widget::rowOfProject(const QString& projectId) const
{
    for (int row = 0; row < ui->WgtItem->rowCount(); ++row) {
        const QTableWidgetItem* item = ui->WgtItem->item(row, 3);
        if (item && item->data(kProjectIdRole).toString() == projectId)
            return row;
    }
    return -1;
}

void kiln_configuration_widget::fitProjectNames()
{
    QTableWidget* table = ui->WgtItem;
    if (table->columnCount() < 4)
        return;
    int operations = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QWidget* cell = table->cellWidget(row, 3))
            operations = qMax(operations, cell->sizeHint().width());
    }
    const int room = table->viewport()->width() - table->columnWidth(1) - table->columnWidth(2) - operations;
    // QTableView hides the view's public column measure.
    const int names = static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(0);
    const int width = qMax(kNameColumnWidth, qMin(names, room));
    // Setting the same width again would resize the stretching column and call this once more.
    if (table->columnWidth(0) != width)
        table->setColumnWidth(0, width);
}

void kiln_configuration_widget::writeCurrentProject(const QString& projectId)
{
    if (m_userSettings)
        m_userSettings->setValue(QStringLiteral("kiln.project/currentproject_orvo%1").arg(m_serverId), projectId);
}

void kiln_configuration_widget::SetNewProject(kiln_general_types::Project project, bool)
{
    m_projects.insert(project.ProjId, project);
    if (m_built) {
        Q_EMIT sigNewProject(project, false);
        EnableApply();
    }
}

void kiln_configuration_widget::InsertNewItemToTable(kiln_general_types::Project project, bool)
{
    QTableWidget* table = ui->WgtItem;
    const int row = table->rowCount();
    table->insertRow(row);
    auto* name = new QTableWidgetItem(project.ProjName);
    name->setToolTip(project.ProjName);
    table->setItem(row, 0, name);
    table->setItem(row, 1, new QTableWidgetItem(typeText(project.ProjType)));
    table->setItem(row, 2, new QTableWidgetItem(nodePoolName(project.ProjSetting.node_pool)));
    auto* cell = new kiln_itemoperation_widget;
    connect(cell, &kiln_itemoperation_widget::SigDeleteItem, this, &kiln_configuration_widget::DeleteProject);
    connect(cell, &kiln_itemoperation_widget::SigEditItem, this, &kiln_configuration_widget::EditProject);
    connect(cell, &kiln_itemoperation_widget::SigSetCurrentItem, this, &kiln_configuration_widget::SetCurrentProject);
    auto* item = new QTableWidgetItem;
    item->setData(kProjectIdRole, project.ProjId);
    table->setItem(row, 3, item);
    cell->SetTableItem(item);
    table->setCellWidget(row, 3, cell);
    // The operation column is the stretching last one: the table keeps room for its buttons' whole texts.
    // The name column takes only spare room, so it counts at its own width here.
    const int fixedColumns = 2 * table->frameWidth() + kNameColumnWidth + table->columnWidth(1) + table->columnWidth(2);
    table->setMinimumWidth(qMax(table->minimumWidth(), fixedColumns + cell->sizeHint().width()));
    table->doItemsLayout();
    fitProjectNames();
    if (project.ProjId == m_store.text(QStringLiteral("currentproject")))
        SetProjectToCurrent(project.ProjId);
    EnableApply();
}

void kiln_configuration_widget::ShowProjectList()
{
    ui->WgtItem->setRowCount(0);
    m_currentSetButton.clear();
    m_currentDeleteButton.clear();
    for (const kiln_general_types::Project& project : qAsConst(m_projects))
        InsertNewItemToTable(project, false);
}

void kiln_configuration_widget::UpdateProject(kiln_general_types::Project project)
{
    m_projects.insert(project.ProjId, project);
    const int row = rowOfProject(project.ProjId);
    if (row >= 0 && ui->WgtItem->item(row, 2))
        ui->WgtItem->item(row, 2)->setText(nodePoolName(project.ProjSetting.node_pool));
}

void kiln_configuration_widget::DeleteProject()
{
    const QString id = projectIdOf(sender());
    if (id.isEmpty() || !m_projects.contains(id))
        return;
    kiln_messagebox_dialog box;
    box.setText(tr("are you sure to delete the project named :%1 ?").arg(m_projects.value(id).ProjName));
    box.setButtonText(QStringLiteral("ok"), tr("OK"));
    box.setButtonText(QStringLiteral("cancel"), tr("CANCEL"));
    if (box.exec() != 1)
        return;
    EnableApply();
    Q_EMIT sigDeleteProject(m_projects.value(id));
}

void kiln_configuration_widget::DeleteProjectToTab(kiln_general_types::Project project)
{
    const int row = rowOfProject(project.ProjId);
    if (row < 0)
        return;
    m_projects.remove(project.ProjId);
    Q_EMIT sigUpdateProjectFalsh(m_projects);
    if (project.ProjId == m_store.text(QStringLiteral("currentproject"))) {
        m_currentSetButton.clear();
        m_currentDeleteButton.clear();
        m_store.set(QStringLiteral("currentproject"), QString());
        writeCurrentProject(QString());
    }
    ui->WgtItem->hideRow(row);
    ui->WgtItem->doItemsLayout();
}

void kiln_configuration_widget::EditProject()
{
    auto* cell = qobject_cast<kiln_itemoperation_widget*>(sender());
    if (!cell || !cell->GetTableItem())
        return;
    EnableApply();
    Q_EMIT sigEditProject(m_projects.value(projectIdOf(cell)));
}

void kiln_configuration_widget::SetCurrentProject()
{
    auto* cell = qobject_cast<kiln_itemoperation_widget*>(sender());
    if (!cell || !cell->GetTableItem())
        return;
    Q_EMIT sigSetCurrentProject(projectIdOf(cell));
}

void kiln_configuration_widget::SetCurrentProjectToTab(QString projectId)
{
    if (projectId.isEmpty())
        return;
    m_store.set(QStringLiteral("currentproject"), projectId);
    writeCurrentProject(projectId);
    if (m_built)
        Q_EMIT sigCurrentProject(projectId);
}

void kiln_configuration_widget::SetProjectToCurrent(QString projectId)
{
    QTableWidget* table = ui->WgtItem;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 3);
        auto* cell = qobject_cast<kiln_itemoperation_widget*>(table->cellWidget(row, 3));
        if (!item || item->data(kProjectIdRole).toString() != projectId || !cell)
            continue;
        writeCurrentProject(projectId);
        QPushButton* setButton = cell->GetSetCurrentButton();
        QPushButton* deleteButton = cell->GetDeleteButton();
        if (!setButton || !deleteButton)
            continue;
        if (m_currentSetButton && m_currentDeleteButton) {
            m_currentSetButton->setEnabled(true);
            m_currentSetButton->setText(QObject::tr("Set Current"));
            m_currentDeleteButton->setEnabled(true);
            m_currentDeleteButton->setText(QObject::tr("Delete"));
            m_currentDeleteButton->show();
        }
        m_currentSetButton = setButton;
        m_currentDeleteButton = deleteButton;
        setButton->setEnabled(false);
        setButton->setText(QObject::tr("Current Project"));
        // The current project cannot be deleted: its row shows no Delete button (rather than a blank one) and keeps
        // the place of it, so that its other buttons stay under those of the other rows.
        deleteButton->setEnabled(false);
        deleteButton->setText(QString());
        QSizePolicy keepPlace = deleteButton->sizePolicy();
        keepPlace.setRetainSizeWhenHidden(true);
        deleteButton->setSizePolicy(keepPlace);
        deleteButton->hide();
        m_store.set(QStringLiteral("currentproject"), projectId);
        break;
    }
    EnableApply();
}
