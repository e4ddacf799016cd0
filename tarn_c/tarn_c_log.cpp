#include "tarn_c_log.h"

#include "TarnLog.h"
#include "kiln_privatefiles.h"

#include <log4cpp/Category.hh>
#include <log4cpp/FileAppender.hh>
#include <log4cpp/OstreamAppender.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/PropertyConfigurator.hh>

#include <QFileInfo>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

namespace tarn_log {
namespace {

// The properties file's appenders open their files with the library's default mode (readable by all): each file
// is made beforehand (prepareLogFiles), a file it names in a way not read there is narrowed here, and every file a
// roll-over opens later is made its user's only.
struct PrivateFile : log4cpp::FileAppender
{
    static void restrict(log4cpp::FileAppender& appender)
    {
        appender.setMode(0600);
        const int fd = appender.*(&PrivateFile::_fd);
        if (fd >= 0)
            kiln_privatefiles::restrictDescriptor(fd);
    }
};

void restrictFileAppenders()
{
    std::unique_ptr<std::vector<log4cpp::Category*>> categories(log4cpp::Category::getCurrentCategories());
    for (log4cpp::Category* category : *categories) {
        for (log4cpp::Appender* appender : category->getAllAppenders()) {
            if (auto* file = dynamic_cast<log4cpp::FileAppender*>(appender))
                PrivateFile::restrict(*file);
        }
    }
}

} // namespace

void configure(const QString& propertiesPath)
{
    try {
        TARN::prepareLogFiles(propertiesPath);
        log4cpp::PropertyConfigurator::configure(QFileInfo(propertiesPath).absoluteFilePath().toStdString());
        restrictFileAppenders();
        return;
    } catch (const std::exception&) {
        // The log is not guarded by the client: construction goes on, and what must stay visible goes to stderr.
    }
    log4cpp::Category& root = log4cpp::Category::getRoot();
    root.removeAllAppenders();
    auto* appender = new log4cpp::OstreamAppender("tarn_c.stderr", &std::cerr);
    auto* layout = new log4cpp::PatternLayout();
    layout->setConversionPattern("%d{%H:%M:%S.%l} %p %m%n");
    appender->setLayout(layout);
    root.addAppender(appender);
    root.setPriority(log4cpp::Priority::WARN);
}

void shutdown()
{
    // Only the root category: other components of the process keep their own categories and appenders.
    log4cpp::Category& root = log4cpp::Category::getRoot();
    const log4cpp::AppenderSet appenders = root.getAllAppenders();
    std::unique_ptr<std::vector<log4cpp::Category*>> categories(log4cpp::Category::getCurrentCategories());
    for (log4cpp::Appender* appender : appenders) {
        const bool owned = root.ownsAppender(appender);
        root.removeAppender(appender);
        if (owned)
            continue;
        // The properties configurator hands its appenders over without ownership: free one that no other
        // category uses any more.
        const bool shared = std::any_of(categories->begin(), categories->end(), [appender](log4cpp::Category* c) {
            return c->getAppender(appender->getName()) == appender;
        });
        if (!shared)
            delete appender;
    }
}

QString unitName(const char* file)
{
    return QFileInfo(QString::fromUtf8(file)).completeBaseName();
}

void write(int level, const char* file, int line, const QString& message)
{
    log4cpp::Category& root = log4cpp::Category::getRoot();
    if (!root.isPriorityEnabled(level))
        return;
    const QString text = QStringLiteral("[%1:%2]%3").arg(unitName(file)).arg(line).arg(message);
    root.log(level, text.toStdString());
}

} // namespace tarn_log
