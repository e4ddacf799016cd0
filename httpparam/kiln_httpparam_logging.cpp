#include "kiln_httpparam_logging.h"

Q_LOGGING_CATEGORY(lcHttpParam, "kiln.httpparam", QtInfoMsg)
