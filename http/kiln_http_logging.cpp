#include "kiln_http_logging.h"

Q_LOGGING_CATEGORY(lcHttp, "kiln.http", QtInfoMsg)
