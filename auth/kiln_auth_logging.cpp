#include "kiln_auth_logging.h"

Q_LOGGING_CATEGORY(lcAuth, "kiln.auth", QtInfoMsg)
