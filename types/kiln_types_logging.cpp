#include "kiln_types_logging.h"

Q_LOGGING_CATEGORY(lcLocalSocket, "kiln.localsocket", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMenu, "kiln.menu", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUserData, "kiln.userdata", QtInfoMsg)
