#pragma once

#include <QApplication>
#include <QMenu>
#include <QRect>
#include <QTimer>

#include <functional>

/// Runs @p action on the next visible pop-up menu (polled from the event loop, so from inside the menu's exec()).
inline void onNextPopup(std::function<void(QMenu*)> action)
{
    auto* timer = new QTimer(qApp); // freed with the application if no menu ever shows
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(menu);
    });
    timer->start();
}

/// A point just inside the left edge of a header click area, halfway down.
inline QPoint inside(const QRect& area)
{
    return QPoint(area.left() + 2, area.center().y());
}
