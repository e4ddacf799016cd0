#pragma once

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <functional>

// Helpers that drive the window's pop-up menus from a test.

/// Every action of @p menu and of its sub-menus.
inline QList<QAction*> allActions(QMenu* menu)
{
    QList<QAction*> result;
    for (QAction* action : menu->actions()) {
        result << action;
        if (action->menu())
            result << allActions(action->menu());
    }
    return result;
}

/// Runs @p inspect on the next popup menu that opens, then closes it.
inline void onNextMenu(std::function<void(QMenu*)> inspect)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, inspect] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        inspect(menu);
        menu->close();
    });
    timer->start();
}

inline QAction* findAction(QMenu* menu, const QString& text)
{
    for (QAction* action : allActions(menu)) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}
