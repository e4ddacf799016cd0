#include "kiln_configuration_logging.h"

Q_LOGGING_CATEGORY(lcConfiguration, "kiln.configuration", QtInfoMsg)
