#include "TarnLog.h"

#include <log4cpp/Category.hh>
#include <log4cpp/OstreamAppender.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/Priority.hh>
#include <log4cpp/PropertyConfigurator.hh>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "kiln_privatefiles.h"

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

void prepareLogFiles(const QString& propertiesFile)
{
    QFile properties(propertiesFile);
    if (!QFileInfo(propertiesFile).isFile() || !properties.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString folder = QFileInfo(propertiesFile).absolutePath() + QStringLiteral("/log");
    kiln_privatefiles::makeFolder(folder);
    qputenv("KILN_LOG_DIR", QFile::encodeName(folder));
    // "log4cpp.appender.<name>.fileName=<path>", the path with ${VARIABLE}s of the environment, as log4cpp reads it.
    static const QRegularExpression fileName(
        QStringLiteral("^\\s*log4cpp\\.appender\\.[^.=]+\\.fileName\\s*=\\s*(.*\\S)\\s*$"));
    static const QRegularExpression variable(QStringLiteral("\\$\\{([^}]*)\\}"));
    while (!properties.atEnd()) {
        const QRegularExpressionMatch line = fileName.match(QString::fromUtf8(properties.readLine()));
        if (!line.hasMatch())
            continue;
        const QString named = line.captured(1);
        QString path;
        int done = 0;
        for (QRegularExpressionMatchIterator it = variable.globalMatch(named); it.hasNext();) {
            const QRegularExpressionMatch name = it.next();
            path += named.mid(done, name.capturedStart() - done) + qEnvironmentVariable(qPrintable(name.captured(1)));
            done = name.capturedEnd();
        }
        kiln_privatefiles::makeFile(path + named.mid(done));
    }
}

bool configureLog(const QString& propertiesFile)
{
    if (!propertiesFile.isEmpty() && QFileInfo(propertiesFile).isFile()) {
        try {
            prepareLogFiles(propertiesFile);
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
