#include "TarnLog.h"

#include <log4cpp/Category.hh>
#include <log4cpp/OstreamAppender.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/Priority.hh>
#include <log4cpp/PropertyConfigurator.hh>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <iostream>

Q_LOGGING_CATEGORY(tarnLog, "kiln.tarn", QtWarningMsg)

namespace TARN {

namespace {

void useConsoleFallback()
{
    log4cpp::Category& root = log4cpp::Category::getRoot();
    root.removeAllAppenders();
    auto* appender = new log4cpp::OstreamAppender("console", &std::cerr);
    auto* layout = new log4cpp::PatternLayout();
    layout->setConversionPattern("%d{%Y-%m-%dT%H:%M:%S.%l} [%p] %m%n");
    appender->setLayout(layout);
    root.addAppender(appender);
    root.setPriority(log4cpp::Priority::WARN);
}

} // namespace

void prepareLogFolder(const QString& propertiesFile)
{
    if (!QFileInfo(propertiesFile).isFile())
        return;
    const QString folder = QFileInfo(propertiesFile).absolutePath() + QStringLiteral("/log");
    QDir().mkpath(folder);
    qputenv("KILN_LOG_DIR", QFile::encodeName(folder));
}

bool configureLog(const QString& propertiesFile)
{
    if (!propertiesFile.isEmpty() && QFileInfo(propertiesFile).isFile()) {
        try {
            prepareLogFolder(propertiesFile);
            log4cpp::PropertyConfigurator::configure(propertiesFile.toStdString());
            return true;
        } catch (const std::exception& error) {
            qCWarning(tarnLog) << "transfer log configuration unusable:" << propertiesFile << error.what();
        }
    }
    try {
        useConsoleFallback();
    } catch (const std::exception&) {
    }
    return false;
}

void shutdownLog()
{
    try {
        log4cpp::Category::shutdown();
    } catch (const std::exception&) {
    }
}

bool isLogLevel(const QString& lowerLevel)
{
    return lowerLevel == QLatin1String("info") || lowerLevel == QLatin1String("debug")
           || lowerLevel == QLatin1String("warning") || lowerLevel == QLatin1String("error")
           || lowerLevel == QLatin1String("fatal");
}

void writeRootLog(const QString& level, const QString& text)
{
    const QString lower = level.toLower();
    try {
        log4cpp::Category& root = log4cpp::Category::getRoot();
        const std::string message = text.toStdString();
        if (lower == QLatin1String("info"))
            root.info(message);
        else if (lower == QLatin1String("debug"))
            root.debug(message);
        else if (lower == QLatin1String("warning"))
            root.warn(message);
        else if (lower == QLatin1String("error"))
            root.error(message);
        else if (lower == QLatin1String("fatal"))
            root.fatal(message);
    } catch (...) {
    }
}

} // namespace TARN
