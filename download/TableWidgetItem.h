#pragma once

#include "kiln_download_export.h"
#include "kiln_download_types.h"

#include <QTableWidgetItem>

class KILNItemWidget;

/**
 * The item of every cell of the download tables: binds the cell to its cell widget and to the task or file of its
 * row (none of them owned), places itself and the widget into the table, selects its row, and writes its own
 * text from the record where the cell has no widget. The table kind is the table's "tableId".
 */
class KILN_DOWNLOAD_EXPORT TableWidgetItem : public QTableWidgetItem
{
public:
    explicit TableWidgetItem(const QString& text = QString());
    ~TableWidgetItem() override;

    KILNItemWidget* cellWidget() const { return m_cellWidget; }
    void setCellWidget(KILNItemWidget* widget) { m_cellWidget = widget; }
    kiln_download::DownloadTask* task() const { return m_task; }
    kiln_download::DownloadFile* file() const { return m_file; }
    /// Null allowed; passed on to the cell widget.
    void setTask(kiln_download::DownloadTask* task);
    void setFile(kiln_download::DownloadFile* file);
    /// Puts the item and its cell widget at (@p row, @p column); nothing outside the table's size.
    void placeInTable(QTableWidget* table, int row, int column);
    /// Selects or deselects every item of the row and sets the cell widget's check box.
    void setRowSelected(bool selected);
    /// Redraws the cell: through its widget when it has one, else as text from the record.
    void refreshText();

private:
    void setCellText(const QString& text);

    KILNItemWidget* m_cellWidget = nullptr;
    kiln_download::DownloadTask* m_task = nullptr;
    kiln_download::DownloadFile* m_file = nullptr;
};
