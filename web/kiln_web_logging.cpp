#include "kiln_web_logging.h"

Q_LOGGING_CATEGORY(lcWeb, "kiln.web", QtInfoMsg)
