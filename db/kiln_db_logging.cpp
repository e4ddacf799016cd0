#include "kiln_db_logging.h"

Q_LOGGING_CATEGORY(lcDb, "kiln.db", QtInfoMsg)
