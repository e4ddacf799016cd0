#include "kiln_aspera_logging.h"

Q_LOGGING_CATEGORY(lcAspera, "kiln.aspera", QtWarningMsg)
