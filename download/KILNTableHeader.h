#pragma once

#include "kiln_download_export.h"

#include <QMap>
#include <QWidget>

#include <memory>

class QSplitter;
class QTableWidget;

namespace Ui {
class KILNTableHeader;
}

/**
 * The header strip above a file table, in place of the table's own header: one header cell per column side by
 * side in a splitter whose widths it copies into the table's columns (all but the last, which the table
 * stretches), a clean left click on a sortable cell cycling its order, and a close button. Cells are set once per
 * column in ascending order from 0 and published on the table as "headerWidget<column>". A strip whose parent is
 * not a table never touches column widths or table properties.
 */
class KILN_DOWNLOAD_EXPORT KILNTableHeader : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KILNTableHeader)

public:
    explicit KILNTableHeader(QWidget* parent);
    ~KILNTableHeader() override;

    void setSectionWidget(int column, QWidget* cell);
    QWidget* headerWidget(int column) const { return m_cells.value(column); }
    /// Hidden until shown here.
    void setCloseVisible(bool visible);
    bool isSortEnabled(int column) const;
    int sortOrder(int column) const;
    void setSortOrder(int column, int order);

Q_SIGNALS:
    void sigClose();
    /// The cells' widths may have changed (show, resize, handle moved, title changed, cell set).
    void sigColumnWidthChanged();
    void sigSortChanged(int column, int order);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void onColumnWidthChanged();

private:
    const std::unique_ptr<Ui::KILNTableHeader> m_ui;
    QTableWidget* m_table = nullptr;
    QSplitter* m_splitter = nullptr;
    QMap<int, QWidget*> m_cells;
    bool m_pressed = false;
};
