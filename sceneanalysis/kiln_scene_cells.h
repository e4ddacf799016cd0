#pragma once

#include "kiln_sceneanalysis_export.h"

#include <array>

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWidget>

#include "kiln_scene_elision.h"
#include "kiln_scene_texts.h"

/**
 * A hidden label that keeps the skin's selectors of a state cell part working: the skin reads the state from its
 * properties "icon_type" and "color_type" and its object name, and the drawn cell paints with what the style sheet
 * made of them. Declared, the properties are written without the event that a dynamic property sends.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_scene_state_label : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString icon_type READ iconType WRITE setIconType)
    Q_PROPERTY(QString color_type READ colorType WRITE setColorType)

public:
    using QLabel::QLabel;

    QString iconType() const { return m_iconType; }
    void setIconType(const QString& type) { restyle(m_iconType, type); }
    QString colorType() const { return m_colorType; }
    void setColorType(const QString& type) { restyle(m_colorType, type); }
    /// The frame a label of this look draws in @p rect.
    QStyleOptionFrame frameOption(const QRect& rect) const;

private:
    /// Style sheets see a new value only after the label is polished again, which costs a style sheet pass: the
    /// label is polished when the value changes, never when the row shows another scene in the same state.
    void restyle(QString& kept, const QString& value);

    QString m_iconType;
    QString m_colorType;
};

/// A hidden button that keeps the skin's selectors of a result cell part working; the drawn cell paints its look.
class KILN_SCENEANALYSIS_EXPORT kiln_scene_part_button : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    /// What the button would draw with @p text in @p rect.
    QStyleOptionButton optionFor(const QRect& rect, const QString& text) const;
    /// The button's size hint with @p text, as QPushButton measures itself.
    QSize sizeHintFor(const QString& text) const;
};

/**
 * The state cell of a scene row, drawn by itself: the state's picture and its text cut to the cell. A page change
 * gives every row another state, and a label per part would send events and lay the row out for each text and
 * each picture shown or hidden; the cell only keeps what it shows and repaints when that changed. The skin's look
 * comes from two hidden styled labels, "label_anaIcon" and "label_anaState".
 */
class KILN_SCENEANALYSIS_EXPORT kiln_scene_state_cell : public QWidget
{
    Q_OBJECT

public:
    static const int kSpacing = 5; ///< between the picture and the text

    explicit kiln_scene_state_cell(QWidget* parent);

    /// Shows @p status, its text cut to @p room less the picture (a negative @p room shows the text whole).
    void setState(const StatusText& status, int room);
    const QString& shownText() const { return m_shown; }
    const QString& wholeText() const { return m_whole; }
    bool iconShown() const { return m_iconShown; }
    /// Where the picture and the text are drawn; an empty rect for a part not shown.
    QRect iconRect() const;
    QRect textRect() const;
    kiln_scene_state_label* iconLook() const { return m_icon; }
    kiln_scene_state_label* textLook() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The width the picture takes beside the text; 0 without a picture.
    int iconWidth() const;
    void cut();

    kiln_scene_state_label* const m_icon;
    kiln_scene_state_label* const m_text;
    kiln_scene_cut::CutFor m_cutFor;
    QString m_whole;
    QString m_shown;
    int m_room = -1;
    bool m_iconShown = false;
};

/**
 * The result cell of a scene row, drawn by itself: the result's picture, its text cut to the room the other parts
 * leave, the detail link ("more infomation", "rerty") and the parameter button. The link and the parameter button
 * are hit-tested: a click on them is reported, the pointer turns to a hand over them. The skin's look comes from
 * four hidden styled buttons, "btn_icon", "btn_result", "btn_resultDetail" and "btn_set".
 *
 * The link and the parameter button are reached by keyboard as their buttons were: the cell is in the Tab chain
 * while one of them is shown, Tab and Backtab move between them before leaving the cell, and Space presses the
 * focused one. A non-default button takes no Enter, and neither do they.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_scene_result_cell : public QWidget
{
    Q_OBJECT

public:
    enum Part { Icon, Text, Detail, ParamSet, None };
    static const int kSpacing = 6;    ///< between two parts
    static const int kLeftMargin = 2; ///< before the first part

    explicit kiln_scene_result_cell(QWidget* parent);

    /// Which parts the cell shows, and the link's text.
    struct Parts
    {
        bool icon = false;
        bool text = false;
        bool detail = false;
        bool paramSet = false;
        QString detailText;

        bool operator==(const Parts& other) const
        {
            return icon == other.icon && text == other.text && detail == other.detail && paramSet == other.paramSet
                   && detailText == other.detailText;
        }
        bool operator!=(const Parts& other) const { return !(*this == other); }
    };

    /**
     * Shows @p parts, the text @p text cut to what @p cellWidth leaves it beside the other parts (a negative
     * @p cellWidth shows it whole). Repaints only when what the cell shows changed.
     */
    void setResult(const Parts& parts, const QString& text, int cellWidth);
    /// The same parts with another text.
    void setText(const QString& text) { setResult(m_parts, text, m_cellWidth); }
    /// The same parts and text cut to another width.
    void setCellWidth(int cellWidth) { setResult(m_parts, m_whole, cellWidth); }
    /// The parameter button's text (translated by the row).
    void setParamSetText(const QString& text);

    bool isShown(Part part) const;
    /// The text a part shows (the result's cut to its room); empty for the picture.
    QString shownText(Part part) const;
    const QString& wholeText() const { return m_whole; }
    /// The picture's tip: the state it marks.
    void setIconTip(const QString& tip) { m_iconTip = tip; }
    const QString& iconTip() const { return m_iconTip; }
    QRect partRect(Part part) const;
    Part partAt(const QPoint& pos) const;
    kiln_scene_part_button* look(Part part) const { return m_looks[size_t(part)]; }
    /// Acts as a click on @p part: the link and the parameter button report it.
    void click(Part part);
    /// The part that has the keyboard focus; None while the cell has none.
    Part focusedPart() const;

Q_SIGNALS:
    void detailClicked();
    void paramSetClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    static bool clickable(Part part) { return part == Detail || part == ParamSet; }
    /// The shown clickable part after @p from (before it when @p next is false); None past the last. From None,
    /// the first (or last) shown one.
    Part clickableAfter(Part from, bool next) const;
    /// The cell is in the Tab chain only while it shows a clickable part.
    void followFocusPolicy();
    /// The focused part went with a change of the shown parts: another shown one takes the focus, or the cell
    /// gives it on as a hidden button would.
    void refocus();
    void focusPart(Part part);
    /// The width a part takes: its size hint, measured once per text, style and font.
    int partWidth(Part part) const;
    void cut();
    QSize textHint() const;
    void restyled();
    void hover(Part part);

    std::array<kiln_scene_part_button*, 4> m_looks{};
    kiln_scene_cut::CutFor m_cutFor;
    mutable QHash<QString, QSize> m_hints; ///< size hints of the link by text, and of the other parts
    QString m_whole;
    QString m_shown;
    QString m_iconTip;
    mutable QSize m_textHint; ///< the text's button with the cut text; invalid until measured
    int m_cellWidth = -1;
    int m_chrome = -1; ///< what the text's button takes beside its text
    Parts m_parts;
    Part m_hovered = None;
    Part m_pressed = None;
    Part m_focused = None;    ///< kept while the cell has focus
    bool m_spaceDown = false; ///< the focused part is held down by Space
};
