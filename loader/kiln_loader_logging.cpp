#include "kiln_loader_logging.h"

Q_LOGGING_CATEGORY(lcLoader, "kiln.loader", QtInfoMsg)
