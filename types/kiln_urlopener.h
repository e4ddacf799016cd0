#pragma once

#include "kiln_types_export.h"

#include <functional>

#include <QUrl>

/**
 * The one way the client opens a link in the user's browser. By default it hands the URL to the desktop's opener
 * (kiln_shell), whose output is discarded; its log lines name a URL without its query or user part, so that no
 * token or password reaches the console. Tests replace the opener to capture what would have been opened.
 */
class KILN_TYPES_EXPORT kiln_urlopener
{
public:
    using Opener = std::function<bool(const QUrl&)>;

    /// Opens a service link: only valid http and https URLs are opened; anything else is refused (false).
    static bool openServiceUrl(const QUrl& url);
    /// The same for a link given as text, parsed in tolerant mode.
    static bool openServiceUrl(const QString& url);
    /// Opens a URL of any scheme that the client itself built (a local folder, a file).
    static bool openUrl(const QUrl& url);

    /// Replaces the opener for this process; an empty function restores the desktop's opener.
    static void setOpener(Opener opener);
};
