#include "kiln_upload_logging.h"

Q_LOGGING_CATEGORY(lcUpload, "kiln.upload", QtInfoMsg)
