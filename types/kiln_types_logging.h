#pragma once

#include <QLoggingCategory>

// The debug categories of kiln_types: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcLocalSocket) ///< "kiln.localsocket": the local-socket channel's trace
Q_DECLARE_LOGGING_CATEGORY(lcMenu)        ///< "kiln.menu": the pop-up menus' trace
Q_DECLARE_LOGGING_CATEGORY(lcUserData)    ///< "kiln.userdata": the lock of the user's data
