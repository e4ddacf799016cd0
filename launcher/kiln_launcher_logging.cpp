#include "kiln_launcher_logging.h"

Q_LOGGING_CATEGORY(lcLauncher, "kiln.launcher", QtInfoMsg)
