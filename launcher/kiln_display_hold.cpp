#include "kiln_display_hold.h"
#include "kiln_launcher_logging.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace {

/// Whether the application objects will use X: Qt's platform list is unset or names xcb.
bool passesUseX()
{
    const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        return true;
    for (const QByteArray& platform : platforms.split(';')) {
        if (platform.split(':').constFirst().trimmed() == "xcb")
            return true;
    }
    return false;
}

} // namespace

kiln_display_hold::kiln_display_hold()
{
    if (!passesUseX())
        return;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // The first application object reports an unreachable display itself.
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    qCDebug(lcLauncher) << "the display is held across the passes";
}

kiln_display_hold::~kiln_display_hold()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}
