#include "kiln_launcher_logging.h"

#include "kiln_log.h"
#include "kiln_logger.h"
#include "kiln_paths.h"

Q_LOGGING_CATEGORY(lcLauncher, "kiln.launcher", QtInfoMsg)

namespace kiln_launcher_log {

void write(int level, const QString& text)
{
    kiln_logger logger(kiln_paths::applicationDir() + QStringLiteral("/amf4_log.conf"));
    logger.SlotWriteLog(logger.RegisterLogger(QStringLiteral("kiln_render_farm")), level, text, KILN_LOG_HERE);
}

} // namespace kiln_launcher_log
