#pragma once

#include "kiln_download_export.h"

#include <QHeaderView>
#include <QMap>

/**
 * The task table's horizontal header: lays one header cell widget (normally a KILNHeaderItem) over each section,
 * hands mouse input on the cells to the header so that resizing and clicking still work, cycles a sortable
 * section through none, 1 and -1 on a clean click, and keeps the columns filling the view: proportionally
 * ("sectionWidth" in units of "initWidth") when the view is resized, with the last column taking up the slack
 * when the user drags a border. Each cell is published on the table as the property "headerWidget<i>".
 * The view owns the cells.
 */
class KILN_DOWNLOAD_EXPORT KILNHeaderView : public QHeaderView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KILNHeaderView)

public:
    KILNHeaderView(Qt::Orientation orientation, QWidget* table);
    ~KILNHeaderView() override;

    /// Places @p widget over section @p index, replacing (and deleting) an earlier one.
    void setSectionWidget(int index, QWidget* widget);
    QWidget* sectionWidget(int index) const { return m_widgets.value(index); }
    bool isSortEnabled(int index) const;
    int sortOrder(int index) const;
    /// Sets the order of @p index, emits sigSortChanged and resets every other sorted column.
    void setSortOrder(int index, int order);

Q_SIGNALS:
    /// The user changed the sort of @p section: 1 or -1, 0 for none.
    void sigSortChanged(int section, int order);

public Q_SLOTS:
    void resizeSectionCustom(int index, int size, bool custom = false);
    /// A cell's title changed: the sections share the view out again, each at least as wide as its cell needs.
    void onResizeSection();
    /// A section changed size: the last section takes up the difference, proportions are remembered.
    void onResizeSection(int logicalIndex, int oldSize, int newSize);
    /// The view was shown or resized: the sections share its width by their proportions.
    void onResize();
    /// The table scrolled: every cell leaves the view until the next paint puts the visible ones back.
    void onScroll();
    /// Lays every cell over its section now: a section that moved out of sight is not painted, and its cell would
    /// stay where the section was, over another title.
    void placeSectionWidgets();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int intProperty(const char* name, int fallback) const;
    int widgetMinWidth(int index) const;
    /// Gives each shown section its proportion of @p target, at least its cell's minimum width; the last takes
    /// the rest.
    void shareOut(int target);

    bool m_shown = false;
    bool m_pressed = false;
    bool m_custom = false;
    QWidget* m_table = nullptr;
    QMap<int, QWidget*> m_widgets;
};
