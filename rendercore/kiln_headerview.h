#pragma once

#include "kiln_page_style.h"
#include "kiln_rendercore_export.h"
#include "kiln_rendercore_types.h"

#include <QHeaderView>
#include <QMap>
#include <QRect>
#include <QVariantMap>

class kiln_menu;

/**
 * The horizontal header of the render-job tables. It paints every section from the model's header data (a
 * separator, the check-all box of the first section, the label, the status-filter and maker-filter icons and the
 * sort arrow) and turns clicks on those areas into header-data writes: the model decides what follows. Its icons
 * and colours come from five JSON style properties that the skin sets.
 */
class KILN_RENDERCORE_EXPORT kiln_headerview : public QHeaderView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_headerview)
    Q_PROPERTY(QString headerItemStyle READ headerItemStyle WRITE setHeaderItemStyle)
    Q_PROPERTY(QString separatorStyle READ separatorStyle WRITE setSeparatorStyle)
    Q_PROPERTY(QString dropDownStyle READ dropDownStyle WRITE setDropDownStyle)
    Q_PROPERTY(QString checkBoxStyle READ checkBoxStyle WRITE setCheckBoxStyle)
    Q_PROPERTY(QString sortStyle READ sortStyle WRITE setSortStyle)

public:
    /// No parent: the table view that receives the header takes it.
    explicit kiln_headerview(Qt::Orientation orientation);
    ~kiln_headerview() override;

    /// Set while the page shows its side panel; the page reads it when it fits the job columns.
    void setCompact(bool compact) { m_compact = compact; }
    bool isCompact() const { return m_compact; }

    QString headerItemStyle() const;
    void setHeaderItemStyle(const QString& text);
    QString separatorStyle() const;
    void setSeparatorStyle(const QString& text);
    QString dropDownStyle() const;
    void setDropDownStyle(const QString& text);
    QString checkBoxStyle() const;
    void setCheckBoxStyle(const QString& text);
    QString sortStyle() const;
    void setSortStyle(const QString& text);

    /// Default section size width / count, never below 120; nothing when either is below 1.
    void fitDefaultSectionSize(int count, int width);
    /// The width @p section needs to paint its title whole in the current language, with its check-all box and
    /// filter icon.
    int titleWidth(int section) const;

    // The click areas remembered at the last paint of a section (null rectangles before it).
    QRect checkBoxArea() const { return m_checkBoxArea; }
    QRect filterIconArea(int section) const { return m_filterAreas.value(section); }
    QRect makerIconArea(int section) const { return m_makerAreas.value(section); }
    QRect sortArea(int section) const { return m_sortAreas.value(section); }
    /// Where the label of @p section was drawn at its last paint, and the text drawn (elided when too wide).
    QRect labelArea(int section) const { return m_labelAreas.value(section); }
    QString paintedLabel(int section) const { return m_paintedLabels.value(section); }

    /// The order after @p order when the user clicks a sort arrow: none, "asc", "desc", none.
    static QString nextSortOrder(const QString& order);

Q_SIGNALS:
    void sigHeaderDataChanged(Qt::Orientation orientation, int logicalFirst, int logicalLast);
    /// The user checked (true) or unchecked (false) every row of the table of @p type.
    void sigCheckAll(K_TYPE type, bool checked);
    /// The user chose a status filter in the table of @p type (the model holds the new filter).
    void sigStatusFilterChanged(K_TYPE type);
    /// The header changed size: the page lays its columns out again.
    void sigResize();

public Q_SLOTS:
    /// Repaints the check-all box when the model of @p type changed its check state.
    void slotStateSingleChanged(K_TYPE type);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    /// A title painted cut shows its whole text as a tool tip.
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVariant sectionData(int section, int role) const;
    K_TYPE modelType() const;
    void paintSeparator(QPainter* painter, const QRect& rect) const;
    QRect paintLabel(QPainter* painter, const QRect& rect, const QRect& checkBox, int logicalIndex,
                     Qt::Alignment alignment) const;
    bool pressCheckAll(int section, const QPoint& pos);
    bool pressStatusFilter(int section, const QPoint& pos);
    bool pressMaker(int section, const QPoint& pos);
    /// Where a popup opened from @p area appears: its bottom-left corner raised a little, in global coordinates.
    QPoint popupPosition(const QRect& area) const;
    bool pressSort(int section, const QPoint& pos);
    bool createMenu(kiln_menu* menu, int section, const QString& checkedCodes, const QVariantMap& labels);

    bool m_compact = false;
    kiln_page_style m_headerItemStyle;
    kiln_page_style m_separatorStyle;
    kiln_page_style m_dropDownStyle;
    // Filled while painting (a const operation) and read on presses.
    mutable QMap<int, QRect> m_filterAreas;
    mutable QMap<int, QRect> m_makerAreas;
    kiln_page_style m_checkBoxStyle;
    mutable QRect m_checkBoxArea;
    kiln_page_style m_sortStyle;
    mutable QMap<int, QRect> m_sortAreas;
    mutable QMap<int, QRect> m_labelAreas;
    mutable QMap<int, QString> m_paintedLabels;
};
