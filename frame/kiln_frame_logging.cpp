#include "kiln_frame_logging.h"

Q_LOGGING_CATEGORY(lcFrame, "kiln.frame", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHttpBridge, "kiln.httpbridge", QtInfoMsg)
