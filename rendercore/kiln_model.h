#pragma once

#include "kiln_rendercore_export.h"
#include "kiln_rendercore_types.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QItemSelection>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

class QItemSelectionModel;
class kiln_ui;

/**
 * The table model of the job, task and job-information tables of the render-job page. Rows are the service's
 * records, kept as they arrive; texts, colours and icons are made only when asked. The service sorts and filters:
 * the model only holds the current sort and filter state that the list requests send.
 *
 * In the job and task tables a row is checked exactly when it is selected: the model follows its own selection
 * model, and where it sets checks itself (check all, the automatic refresh) it selects the same rows.
 */
class KILN_RENDERCORE_EXPORT kiln_model : public QAbstractTableModel
{
    Q_OBJECT

public:
    kiln_model(const kiln_model_param& param, QObject* parent = nullptr);
    ~kiln_model() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Replaces the columns (a model reset) and finds the special columns again.
    void setHeaderList(const QList<kiln_model_header_data>& columns);
    /**
     * Replaces the rows. In the job model, after an automatic refresh of the page, the checked jobs (matched by
     * "job_increasement") are checked and selected again and the child rows shown before go back under their
     * parents; otherwise nothing is checked.
     */
    void setRowList(QVariantList rows);
    /// The current rows with @p children placed directly after the row of @p parent; the model is not changed.
    QVariantList insertChildRows(const QVariantList& children, const QModelIndex& parent) const;
    void setFilterItems(const QString& idKey, const QVariantMap& items);
    void setSortItem(const QString& idKey, const QString& order);
    void addTagItem(const QString& id, const QString& name);
    void removeTagItem(const QString& id);
    /// True when some checked row has "job_task_finished" above 0.
    bool hasCheckedFinished() const;

    QItemSelectionModel* selectionModel() const { return m_selectionModel; }
    void setJsonObject(const QJsonObject& object) { m_jsonObject = object; }
    QJsonObject jsonObject() const { return m_jsonObject; }
    K_TYPE type() const { return m_param.type; }
    /// The row whose model key equals @p id; -1 when none.
    int findRow(const QString& id) const;
    /// The model key of @p row's record ("job_id", "task_id"); empty for a list without one.
    QString rowKey(int row) const;

    // Texts, public for the delegate and the tests.
    static QString durationText(double seconds);
    static QString percentText(const QVariantMap& record);

public Q_SLOTS:
    void slotSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void sigModelDataChanged(K_TYPE type);
    void sigCurrentFilterChanged(K_TYPE type);
    void sigCurrentSortChanged(K_TYPE type);
    void sigStateSingleChanged(K_TYPE type);
    void sigClearButtons();

private:
    struct Column
    {
        kiln_model_header_data header;
        QStringList keys; ///< displayKeys split, empty parts dropped
    };

    /// What data() answers of a row's cells that does not change until the row, the columns or the language do:
    /// worked out once, since a view asks for every cell on each paint.
    struct RowLook
    {
        bool filled = false;
        QVector<QString> texts;   ///< per column: the cell's text, empty for none
        bool childColour = false; ///< a child row without children of its own, drawn blue
        QString percent;          ///< the job's finished share, as percentText()
        QVariant progressText;    ///< the progress column's value
    };

    QVariantMap record(int row) const;
    void writeRecord(int row, const QVariantMap& record);
    const RowLook& rowLook(int row) const;
    RowLook lookOf(int row) const;
    QString cellText(int row, int column) const;
    /// Puts @p rows in place and returns the rows they replace, for releaseRows().
    QVariantList replaceRows(QVariantList rows);
    void releaseRows(QVariantList old);
    /// Forgets the looks of every row, or of @p row only.
    void forgetLooks(int row = -1);
    QVariant cellValue(int row, int column) const;
    QString displayText(int row, int column, const QString& value) const;
    QString taskTimeText(const QVariantMap& record) const;
    QVariant textData(const QModelIndex& index, int role) const;
    QPixmap flagPixmap(const QVariantMap& record) const;
    QString statusKey() const;
    QString translated(const QString& text) const;
    QVariant horizontalHeaderData(int section, int role) const;
    QVariant verticalHeaderData(int section, int role) const;
    bool setHorizontalHeaderData(int section, const QVariant& value, int role);
    bool setRowCheck(int row, int state);
    void countCheckChange(int state);
    void checkAll(int state);
    void registerColumn(int i, const kiln_model_header_data& header);
    void resetChecks();
    /// Returns the rows replaced, for releaseRows().
    QVariantList keepStateRows(QVariantList rows);
    /// Selects exactly @p rows (ascending), without feeding the change back into the checks.
    void selectRows(const QVector<int>& rows);

    QPointer<kiln_ui> m_page;
    kiln_model_param m_param;
    int m_checkedCount = 0;
    int m_checkAllState = 0;
    QMap<QString, QVariant> m_filterConditions;
    QVariant m_referenceWidth;
    QMap<QString, QVariant> m_baseWidths;
    QMap<QString, QVariant> m_scaledWidths;
    QString m_sortKey;
    QString m_sortOrder;
    QList<Column> m_columns;
    QList<QVariant> m_rows;
    QJsonObject m_jsonObject;
    QItemSelectionModel* m_selectionModel = nullptr;
    bool m_selectingRows = false;
    mutable QHash<QString, QString> m_translations;
    mutable std::vector<RowLook> m_looks; ///< per row; sized lazily
};
