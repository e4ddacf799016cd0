#pragma once

#include "kiln_messagebox_export.h"

#include <memory>

#include <QDialog>
#include <QIcon>
#include <QString>

namespace Ui {
class MsgDlg;
}

/**
 * The one skinned, modal message box of the client: a frameless, translucent dialog whose look comes from the
 * current skin's ":/qss/messageBox.qss" and whose title bar (a MovableGroupBox) moves it. A caller builds it on
 * the stack with its own page as parent, fills the texts, optionally changes or hides the buttons and sets a
 * countdown, calls exec() and acts only when the result is 1 (OK, or the countdown ran out); 0 is Cancel, the
 * close button or Escape. Besides the ordinary box it offers a notice with sub text, an error report and the
 * About box. The title bar shows the caller's title (setTitle) and nothing without one; the window title is the
 * form's.
 */
class KILN_MESSAGEBOX_EXPORT kiln_messagebox_dialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_messagebox_dialog)

public:
    /// @p parent falls back to the application's active modal widget.
    explicit kiln_messagebox_dialog(QWidget* parent = nullptr);
    /// @p ordinarySheet false selects the alternative sheet (the settings window and the login dialog use it).
    explicit kiln_messagebox_dialog(bool ordinarySheet, QWidget* parent = nullptr);
    ~kiln_messagebox_dialog() override;

    /// Common set-up of both constructors.
    void intial();
    /// Loads ":/qss/messageBox.qss" (true) or ":/qss/messageBox1.qss" (false) as the style sheet.
    void changeSkin(bool ordinarySheet);
    /// Gives the title bar the bottom border of the current skin (kiln.skin/current): #00a5eb for "blue", else
    /// #4c4c4c. Callers call it after filling the box.
    void setGroupBoxTitleProrerty();
    /// Seconds until the box accepts itself; 0 or less means none.
    void setAuotDelayCloseTime(int seconds);
    int remainingCountdown() const { return m_countdown; }
    /// Length of one countdown second in milliseconds (1000; tests shorten it).
    void setCountdownInterval(int msecs);

    /// Runs the box modally (with its countdown) and returns 1 or 0.
    int exec() override;
    /// Shows @p text in a box that only informs: OK alone.
    static void inform(QWidget* parent, const QString& text);
    /// Shows @p text in a box as it is made (OK and Cancel) with @p parent, modally; exec()'s result.
    static int showModal(QWidget* parent, const QString& text);
    /// Shows @p text titled @p title in a box without a parent, with OK and Cancel; exec()'s result.
    static int tell(const QString& text, const QString& title);

    /// "ok" or "cancel" (exact); any other name does nothing.
    void setButtonVisible(const QString& name, bool visible);
    void setButtonText(const QString& name, const QString& text);
    void setText(const QString& text);
    void setTitle(const QString& text);
    /// Shows @p text below the message and turns the box into a notice without answer buttons.
    void setSubText(const QString& text);
    void setIcon(const QIcon& icon);
    void setIcon(const QString& path);
    void setIconVisible(bool visible);
    /// Turns the box into an error report: @p title in the title bar, @p detail and @p hint, no answer buttons.
    void errShow(const QString& title, const QString& detail, const QString& hint);
    /// Turns the box into the About box for @p version (570 x 170, the service link opened through kiln_urlopener).
    void aboutUs(QString version);

    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Shown, the box first grows until its texts show whole.
    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void onLinkActivated(const QString& link);
    /// Grows the box until its texts show whole at the width it has.
    void fitToText();

    const std::unique_ptr<Ui::MsgDlg> m_ui;
    int m_countdown = -1;
    int m_countdownInterval = 1000;
};
