#include "kiln_logger.h"

#include <log4cpp/FileAppender.hh>
#include <log4cpp/LoggingEvent.hh>
#include <log4cpp/PatternLayout.hh>

#include <QDir>
#include <QMutexLocker>
#include <QSettings>

#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_privatefiles.h"

#include <fcntl.h>

namespace {

const char kDefaultFolder[] = "log";
const int kDefaultMaxLevel = kiln_log::Debug;

QString levelName(int level)
{
    switch (level) {
    case kiln_log::Database:
        return QStringLiteral("DB");
    case kiln_log::Error:
        return QStringLiteral("ERROR");
    case kiln_log::Warning:
        return QStringLiteral("WARN");
    case kiln_log::Info:
        return QStringLiteral("INFO");
    case kiln_log::Debug:
        return QStringLiteral("DEBUG");
    default:
        return QString::number(level);
    }
}

// Log lines may name the user's scenes, jobs and servers: the file is for its user only, a file of an older run
// included, and a link planted in its place is not followed. The appender owns the descriptor.
int openPrivately(const QString& path)
{
    return kiln_privatefiles::openDescriptor(path, O_APPEND);
}

} // namespace

struct kiln_logger::Sink
{
    QString name;
    QString path;
    std::unique_ptr<log4cpp::Appender> appender;
};

kiln_logger::kiln_logger()
    : kiln_logger(QString())
{
}

kiln_logger::kiln_logger(const QString& configFile)
    : m_folder(kiln_paths::applicationPath(QLatin1String(kDefaultFolder)))
    , m_maxLevel(kDefaultMaxLevel)
{
    if (!configFile.isEmpty() && QFile::exists(configFile)) {
        const QSettings config(configFile, QSettings::IniFormat);
        bool ok = false;
        const int level = config.value(QStringLiteral("log/level")).toInt(&ok);
        if (ok)
            m_maxLevel = level;
        const QString folder = config.value(QStringLiteral("log/folder")).toString();
        if (!folder.isEmpty())
            m_folder = QDir::isAbsolutePath(folder) ? folder : kiln_paths::applicationPath(folder);
    }
    kiln_privatefiles::makeFolder(m_folder);
}

kiln_logger::~kiln_logger() = default;

int kiln_logger::RegisterLogger(QString name)
{
    const QMutexLocker lock(&m_mutex);
    const auto known = m_idsByName.constFind(name);
    if (known != m_idsByName.constEnd())
        return known.value();

    auto sink = std::make_unique<Sink>();
    sink->name = name;
    sink->path = m_folder + QLatin1Char('/') + name + QStringLiteral(".log");
    auto appender = std::make_unique<log4cpp::FileAppender>(name.toStdString(), openPrivately(sink->path));
    auto* layout = new log4cpp::PatternLayout(); // owned by the appender
    layout->setConversionPattern("%d{%Y-%m-%d %H:%M:%S,%l} %m%n");
    appender->setLayout(layout);
    sink->appender = std::move(appender);
    m_sinks.push_back(std::move(sink));

    const int id = static_cast<int>(m_sinks.size());
    m_idsByName.insert(name, id);
    return id;
}

QString kiln_logger::logFile(int loggerId) const
{
    const QMutexLocker lock(&m_mutex);
    if (loggerId < 1 || loggerId > static_cast<int>(m_sinks.size()))
        return QString();
    return m_sinks[loggerId - 1]->path;
}

void kiln_logger::SlotWriteLog(int loggerId, int level, QString text, const wchar_t* file, int line)
{
    if (level > m_maxLevel)
        return;
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);

    const QMutexLocker lock(&m_mutex);
    if (loggerId < 1 || loggerId > static_cast<int>(m_sinks.size())) {
        qWarning("kiln_logger: line for unregistered logger id %d dropped", loggerId);
        return;
    }
    const Sink& sink = *m_sinks[loggerId - 1];
    const QString source = file ? QString::fromWCharArray(file) : QStringLiteral("?");
    const QString message =
        QStringLiteral("[%1] %2 %3:%4 %5").arg(levelName(level), sink.name, source).arg(line).arg(text);
    const log4cpp::LoggingEvent event(sink.name.toStdString(), message.toStdString(), std::string(), level);
    sink.appender->doAppend(event);
}
