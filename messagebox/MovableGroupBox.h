#pragma once

#include "kiln_messagebox_export.h"

#include <QGroupBox>
#include <QPoint>
#include <QPointer>

/**
 * The title bar of the client's frameless windows: a group box that moves a target window while the user drags
 * it (any button, no threshold, no bounds). Labels on the bar pass presses on to it; push buttons on it do not,
 * so a close button starts no drag. The variants the client uses are options of this one class:
 * - setMoveWhileMaximized(false): a maximised target does not move (login, update and main window bars);
 * - setStandardReleaseHandling(true): release and double-click keep QGroupBox's own handling (login, update);
 * - setForwardToTarget(true): press, move and double-click are first handed to the target's own handlers (the
 *   main window, which maximises on a double click in its title area);
 * - setDoubleClickMaximizes(true): a left double click toggles the target between maximised and normal.
 * kiln_movable_groupbox and movablegroupbox are the names other forms use for it.
 */
class KILN_MESSAGEBOX_EXPORT MovableGroupBox : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MovableGroupBox)

public:
    explicit MovableGroupBox(QWidget* parent = nullptr);
    ~MovableGroupBox() override;

    /// The window the bar moves (not owned); none disables moving.
    void setDragTarget(QWidget* target);
    /// Other names of setDragTarget() used by the login dialog, the main window and the settings.
    void setMoveWidget(QWidget* target);
    void setTargetWindow(QWidget* target);
    void setTargetWidget(QWidget* target);
    QWidget* dragTarget() const;

    void setMoveWhileMaximized(bool move);
    bool movesWhileMaximized() const { return m_moveWhileMaximized; }
    void setStandardReleaseHandling(bool standard);
    void setForwardToTarget(bool forward);
    void setDoubleClickMaximizes(bool maximize);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void forward(QMouseEvent* event);

    QPointer<QWidget> m_target;
    QPoint m_pressOffset;
    bool m_moveWhileMaximized = true;
    bool m_standardRelease = false;
    bool m_forwardToTarget = false;
    bool m_doubleClickMaximizes = false;
};
