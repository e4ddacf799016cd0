#include "kiln_windowplace.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace {

/// Places each frameless window of the application as it is shown.
class WindowPlacer final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && kiln_windowplace::needsPlace(widget)) {
            // The show event comes before the window is mapped, so the place reaches the window manager with it.
            const QPoint place = kiln_windowplace::placeFor(widget);
            widget->setProperty(kPlace, place);
            widget->move(place);
        } else if (event->type() == QEvent::Move && event->spontaneous() && widget->property(kPlace).isValid()) {
            // A window manager that reparents the window may report the place of its frame before it has moved
            // the frame there, and Qt keeps that; asking for the place once more brings the true one.
            const QPoint place = widget->property(kPlace).toPoint();
            widget->setProperty(kPlace, QVariant());
            if (widget->pos() != place)
                widget->move(place);
        }
        return false;
    }

private:
    static constexpr char kPlace[] = "kiln_windowplace";
};

void installPlacer()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->installEventFilter(new WindowPlacer(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installPlacer)

bool kiln_windowplace::needsPlace(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)
           && widget->windowFlags().testFlag(Qt::FramelessWindowHint) && !widget->testAttribute(Qt::WA_Moved);
}

QPoint kiln_windowplace::placeFor(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // A window with a parent opens over the middle of the parent's window, as Qt centres a dialog.
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QRect anchor = parent && parent->isVisible() ? parent->frameGeometry() : room;
    if (!anchor.isValid())
        return window->pos();
    QPoint place = anchor.center() - window->rect().center();
    if (room.isValid()) {
        place.setX(qBound(room.left(), place.x(), qMax(room.left(), room.right() - window->width() + 1)));
        place.setY(qBound(room.top(), place.y(), qMax(room.top(), room.bottom() - window->height() + 1)));
    }
    return place;
}
