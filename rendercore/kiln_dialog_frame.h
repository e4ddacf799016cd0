#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

/**
 * The frame the render-job page's small dialogs share: frameless with the drop shadow of the other frameless dialogs
 * (kiln_windowshadow: a 9-pixel translucent margin when the window system composites, else an opaque one-pixel
 * border), dragged by the title bar but not by its main area or by the close button. The title bar, "btn_ok" and
 * "btn_cancel" wear the skin's looks (kiln_titlebar, kiln_controls), whichever window opens the dialog.
 */
class kiln_dialog_frame : public QObject
{
    Q_OBJECT

public:
    /// Frames @p dialog; @p border carries the shadow, @p undraggable widgets do not start a drag.
    kiln_dialog_frame(QDialog* dialog, QWidget* border, const QList<QWidget*>& undraggable);

    /// The strip over the title bar, "widget_topLine": the empty labels "lbl_left", "lbl_middle" and "lbl_right"
    /// that the skin dresses, in a layout named @p layoutName.
    static QWidget* topLine(QWidget* parent, const char* layoutName = "horizontalLayout_6");
    /**
     * The shared title bar "widget_title" (36 pixels high), in a layout named @p layoutName: "lbl_icon", the title
     * "lbl_text" (plain text), an expanding spacer @p spacerWidth wide and "btn_close". Returned for the caller's
     * layout.
     */
    static QWidget* titleBar(QWidget* parent, QLabel** title, QPushButton** close, const char* layoutName,
                             int spacerWidth = 174);
    /// The button row "widget_buttons", in a layout named @p layoutName: an expanding spacer, then "btn_ok" and
    /// "btn_cancel" 5 pixels apart.
    static QWidget* buttonRow(QWidget* parent, const QMargins& margins, QPushButton** ok, QPushButton** cancel,
                              const char* layoutName);
    /// The dialog's "widget_border" in a top layout named @p topName without spacing, with its own vertical layout,
    /// named @p borderName, in @p layout.
    static QWidget* border(QDialog* dialog, QVBoxLayout** layout, const char* topName, const char* borderName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* m_dialog;
    QList<QWidget*> m_undraggable;
    QPoint m_dragOffset;
};
