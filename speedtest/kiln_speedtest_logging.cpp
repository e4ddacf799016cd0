#include "kiln_speedtest_logging.h"

Q_LOGGING_CATEGORY(lcSpeedTest, "kiln.speedtest", QtWarningMsg)
