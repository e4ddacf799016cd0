#include "CoreFixture.h"

#include "tarn_c_timing.h"

#include <QFile>
#include <QtTest>

CoreFixture::CoreFixture(bool productionIntervals)
{
    if (!productionIntervals) {
        tarn_timing::setMonitorPeriodMs(100);
        tarn_timing::setMonitorConnectionPauseMs(5);
        tarn_timing::setStartupCheckMs(500);
        tarn_timing::setConnectAnswerTimeoutMs(3000);
    }
    const QString properties = m_dir.filePath(QStringLiteral("tarn_c.log4cpp.properties"));
    QFile file(properties);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("log4cpp.rootCategory=DEBUG, file\n"
                   "log4cpp.appender.file=FileAppender\n"
                   "log4cpp.appender.file.fileName="
                   + m_dir.filePath(QStringLiteral("tarn.log")).toUtf8()
                   + "\n"
                     "log4cpp.appender.file.layout=PatternLayout\n"
                     "log4cpp.appender.file.layout.ConversionPattern=%p %m%n\n");
    }
    file.close();
    m_client = std::make_unique<TarnClient>(properties);
    QObject* context = &m_context;
    QObject::connect(
        m_client.get(), &TarnClient::SigFinish, context, [this](TarnTransTask t) { finished.append(t); },
        Qt::QueuedConnection);
    QObject::connect(
        m_client.get(), &TarnClient::SigFailure, context, [this](TarnTransTask t) { failed.append(t); },
        Qt::QueuedConnection);
    QObject::connect(
        m_client.get(), &TarnClient::SigRetrans, context, [this](TarnTransTask t) { retried.append(t); },
        Qt::QueuedConnection);
}

CoreFixture::~CoreFixture()
{
    m_client.reset();
    tarn_timing::resetAll();
}

QRegularExpression stopAskedLine(const QString& method, const QString& message)
{
    return QRegularExpression(QStringLiteral("%1 request:\\d+ %2$").arg(method, QRegularExpression::escape(message)),
                              QRegularExpression::MultilineOption);
}

QString CoreFixture::logText() const
{
    QFile file(logFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TarnTransTask CoreFixture::task(TARNCMDTYPE type, const QString& name, const QString& serverId)
{
    TarnTransTask t;
    t.type = type;
    t.name = name;
    t.srcPath = QStringLiteral("/src");
    t.destPath = QStringLiteral("/dest");
    t.config.serverId = serverId;
    t.config.rootPath = QStringLiteral("/user");
    return t;
}

QList<QPair<TARNCMDTYPE, QList<TarnTransTask>>> CoreFixture::build(const QList<TarnTransTask>& tasks,
                                                                   QList<TarnTransTask>* existing)
{
    QList<QPair<TARNCMDTYPE, QList<TarnTransTask>>> created;
    const auto connection = QObject::connect(
        m_client.get(), &TarnClient::SigCreate, m_client.get(),
        [&created](QList<TarnTransTask> list, TARNCMDTYPE type) { created.append(qMakePair(type, list)); });
    QSignalSpy ended(m_client.get(), &TarnClient::SigExistTasks);
    m_client->BuildTransferTasks(tasks);
    ended.wait(5000);
    QObject::disconnect(connection);
    if (existing && !ended.isEmpty())
        *existing = ended.first().first().value<QList<TarnTransTask>>();
    return created;
}

QList<TarnTransTask> CoreFixture::start(const QList<TarnTransTask>& tasks)
{
    QList<TarnTransTask> all;
    for (const auto& group : build(tasks)) {
        m_client->DispatchTransTask(group.second, group.first);
        all += group.second;
    }
    return all;
}
