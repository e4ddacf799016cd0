#include "tarn_c_ftplog.h"

#include <log4cpp/Category.hh>

#include <QThread>

Q_LOGGING_CATEGORY(lcTarnFtp, "kiln.tarn_c.ftp", QtWarningMsg)

namespace tarn_ftplog {

bool enabled(int level)
{
    return log4cpp::Category::getRoot().isPriorityEnabled(level);
}

void write(int level, const char* unit, int line, const QString& message)
{
    log4cpp::Category& root = log4cpp::Category::getRoot();
    if (!root.isPriorityEnabled(level))
        return;
    const QString text = QStringLiteral("[%1,%2:%3]%4")
                             .arg(quintptr(QThread::currentThreadId()))
                             .arg(QLatin1String(unit))
                             .arg(line)
                             .arg(message);
    root.log(level, text.toStdString());
}

} // namespace tarn_ftplog
