#pragma once

#include "kiln_types_export.h"

#include <memory>

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpacerItem;
class QSplitter;

namespace Ui {
class headerView;
}

/// One column of kiln_scene_headerview: its widget in the splitter, title and filter buttons, filter values.
struct FilterCol
{
    QGroupBox* widget = nullptr;
    QPushButton* title = nullptr;
    QPushButton* filter = nullptr;
    QSpacerItem* spacer = nullptr;
    bool isFilter = false;
    int designedMinimum = 0; ///< the least width its page gives it; its title may ask for more
    /// Each value is a QVariantMap whose first key is the entry's untranslated text and whose value is reported.
    QList<QVariant> values;
    QVariant current;
};

/**
 * A header bar laid above a list or table in place of its own header: a select-all check box, one title button
 * per column in a splitter whose handles resize the columns, optional filter menus per column and a close
 * button. It only reports; the owner applies widths, filters and selection to its table. Column number 0 is
 * the check box, 1..n the titles.
 */
class KILN_TYPES_EXPORT kiln_scene_headerview : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_scene_headerview)

public:
    explicit kiln_scene_headerview(QWidget* parent = nullptr);
    ~kiln_scene_headerview() override;

    /// Builds one column per title; called once, before the other operations.
    void initial(QStringList titles);
    /// The check box's width for 0, a title column's widget width + 11, and 0 for an unknown number.
    int columnWidth(int column);
    /**
     * The room of a column in a row whose cells lie side by side under the header: from the column's left edge to
     * the next column's (the splitter handle between them included), at least the column's own width. Column 0
     * runs from the header's left edge, at least the shown check box's width; the last column is its widget's width; an
     * unknown number gives 0.
     */
    int columnSpan(int column) const;
    /// Where the header's check box draws its box, from the header's left edge; -1 while the box is hidden.
    int checkIndicatorLeft() const;
    /// Where @p box draws its box, from @p in's left edge, as @p box's style places it.
    static int checkIndicatorLeft(const QCheckBox* box, const QWidget* in);
    void setColumnWidth(int column, int width, bool capMaximum = false, bool dropSpacer = false);
    void setColumnMinWidth(int column, int width);
    /// Sets the box's state without emitting sigCheckStateChanged.
    void setCheckState(int state);
    bool isChecked();
    void setFilters(int column, QList<QVariant> values, QVariant current);
    /// Keys are 0-based splitter positions (column 1 is position 0).
    void setStretchFactor(QMap<int, int> factors);
    void setCloseable(bool closeable);
    void setCheckbox(bool visible);
    /// Leaves @p width px free at the header's right end (the vertical scroll bar of the list under it), so that its
    /// columns end where the list's rows do; the columns that then move are reported as sigColumnWidthChanged.
    void setTrailingRoom(int width);

Q_SIGNALS:
    /// Column geometry may have changed (also once the splitter has placed its columns anew): the owner re-reads
    /// columnWidth() or columnSpan() for its columns.
    void sigColumnWidthChanged();
    /// The box's new Qt::CheckState after a user click (never partial).
    void sigCheckStateChanged(int state);
    /// A filter entry was chosen: the column number and the entry's filter value.
    void sigSelectFilter(int column, QVariant value);
    void sigClose();

public Q_SLOTS:
    /// Draws the header in the current skin.
    void onChangedSkin();

protected Q_SLOTS:
    void collectColumnWidthChanged();
    void onCustomContextMenuRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFilterCol(FilterCol*& column, bool isFilter, QString title);
    /// Shows the column's title in the current language and keeps the column wide enough for it.
    static void showTitle(FilterCol* column);
    int leftOf(const FilterCol* column) const;
    QVector<int> columnSpans() const;
    /// A column widget moved or resized: once the splitter has placed them all, reports spans that changed.
    void checkSpansSoon();

    const std::unique_ptr<Ui::headerView> m_ui;
    QSplitter* m_splitter = nullptr;
    QMap<int, FilterCol*> m_columns;
    QMap<int, int> m_widths;
    QVector<int> m_reportedSpans; ///< the spans when sigColumnWidthChanged was last emitted
    bool m_spanCheckPending = false;
};
