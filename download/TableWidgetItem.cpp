#include "TableWidgetItem.h"

#include "KILNItemWidget.h"
#include "kiln_download_params.h"

#include <QTableWidget>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

TableWidgetItem::TableWidgetItem(const QString& text)
    : QTableWidgetItem(text)
{
}

TableWidgetItem::~TableWidgetItem() = default;

void TableWidgetItem::setTask(DownloadTask* task)
{
    m_task = task;
    if (m_cellWidget)
        m_cellWidget->setTask(task);
}

void TableWidgetItem::setFile(DownloadFile* file)
{
    m_file = file;
    if (m_cellWidget)
        m_cellWidget->setFile(file);
}

void TableWidgetItem::placeInTable(QTableWidget* table, int row, int column)
{
    if (!table || row < 0 || column < 0 || row >= table->rowCount() || column >= table->columnCount())
        return;
    table->setItem(row, column, this);
    if (m_cellWidget) {
        table->setCellWidget(row, column, m_cellWidget);
        m_cellWidget->initItemWidget();
    } else {
        table->removeCellWidget(row, column);
    }
}

void TableWidgetItem::setRowSelected(bool selected)
{
    QTableWidget* table = tableWidget();
    if (table) {
        const int r = row();
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QTableWidgetItem* cell = table->item(r, column))
                cell->setSelected(selected);
        }
    }
    if (m_cellWidget)
        m_cellWidget->setChecked(selected);
}

void TableWidgetItem::setCellText(const QString& text)
{
    setText(text);
    setToolTip(text);
}

void TableWidgetItem::refreshText()
{
    const QTableWidget* table = tableWidget();
    const int kind = table ? table->property("tableId").toInt() : 0;
    const int col = column();
    if (m_cellWidget) {
        m_cellWidget->showItemWidget();
        return;
    }
    if (m_task) {
        if (kind != 0)
            return;
        // The task table's columns: 2 scene name, 6 start time, 7 end time.
        if (col == 2)
            setCellText(m_task->SceneName);
        else if (col == 6)
            setCellText(KILNItemWidget::timeText(m_task->BeginTime));
        else if (col == 7)
            setCellText(KILNItemWidget::timeText(m_task->EndTime));
        return;
    }
    if (!m_file)
        return;
    const QString begin = KILNItemWidget::timeText(m_file->BeginTime);
    if (kind == 1 && col == 3)
        setCellText(begin);
    else if (kind == 1 && col == 4)
        setCellText(m_file->Status == kiln_download::Downloading ? KILNItemWidget::rateText(m_file->Rate)
                                                                 : QStringLiteral("-"));
    else if ((kind == 2 && col == 2) || (kind == 3 && col == 1))
        setCellText(begin);
    else if (kind == 2 && col == 3)
        setCellText(m_file->Reason);
    else if (kind == 3 && col == 2)
        setCellText(KILNItemWidget::sizeText(m_file->TotalSize));
}
