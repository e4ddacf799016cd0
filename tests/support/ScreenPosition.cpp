#include "ScreenPosition.h"
#include "kiln_testmain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QX11Info>
#include <QtTest>

#include <xcb/xcb.h>

QPoint screen_position::of(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, QPoint(0, 0));
    if (!QX11Info::isPlatformX11())
        return window->mapToGlobal(inWindow);
    xcb_connection_t* connection = QX11Info::connection();
    const auto cookie = xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window->winId()),
                                                  QX11Info::appRootWindow(), 0, 0);
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection, cookie, nullptr);
    const QPoint origin = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    free(reply);
    return origin + inWindow;
}

QString screen_position::listOpensAtItsCombo(QComboBox* combo)
{
    if (combo->count() == 0)
        combo->addItem(QStringLiteral("demo"));
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    if (!QTest::qWaitFor([popup] { return popup->isVisible(); }) || !QTest::qWaitForWindowExposed(popup))
        return QStringLiteral("%1 opens no list").arg(combo->objectName());
    const QRect at(of(combo), combo->size());
    // A list that would reach beyond the screen's right edge is moved left to end there.
    const int screenRight = combo->screen()->geometry().right();
    const auto opensThere = [&] {
        const QRect list(of(popup), popup->size());
        const bool aligned =
            qAbs(list.x() - at.x()) <= 4 || (list.x() < at.x() && qAbs(list.right() - screenRight) <= 4);
        return aligned && list.intersects(at.adjusted(0, -4, 0, 4));
    };
    // The window manager may still be moving the list's window.
    const bool there = QTest::qWaitFor(opensThere, kiln_test::kEventBoundMs);
    const QPoint opened = of(popup);
    combo->hidePopup();
    if (there)
        return QString();
    return QStringLiteral("%1 at %2,%3 opens its list at %4,%5")
        .arg(combo->objectName())
        .arg(at.x())
        .arg(at.y())
        .arg(opened.x())
        .arg(opened.y());
}
