#pragma once

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QObject>
#include <QString>
#include <QToolTip>
#include <QWidget>

/// Closes the tip window at once (QToolTip::hideText() only starts the tip's fading), so that no tip is visible.
inline void dropShownTip()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == QLatin1String("qtooltip_label"))
            delete window;
    }
}

/**
 * The tool tip a user sees when the pointer rests on @p widget, asked for as the window asks: a help event sent to
 * the widget. A tip set on the widget counts as well as one that the widget or its owner gives only when asked; a
 * tip of a parent (which Qt shows when the widget gives none) does not count. The tip is closed again at once.
 * The pointer rests at @p at, in the widget's coordinates.
 */
inline QString shownTip(QWidget* widget, const QPoint& at)
{
    /// Stops the help event at the widget's parent, noting that it got there.
    class ParentStop : public QObject
    {
    public:
        bool reached = false;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::ToolTip)
                return false;
            reached = true;
            event->accept();
            return true;
        }
    };

    ParentStop stop;
    QWidget* parent = widget->isWindow() ? nullptr : widget->parentWidget();
    if (parent)
        parent->installEventFilter(&stop);
    dropShownTip();
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &help);
    if (parent)
        parent->removeEventFilter(&stop);
    const QString tip = !stop.reached && QToolTip::isVisible() ? QToolTip::text() : QString();
    dropShownTip();
    return tip;
}

/// The same with the pointer on the widget's centre.
inline QString shownTip(QWidget* widget)
{
    return shownTip(widget, widget->rect().center());
}
