#include "kiln_testmain.h"

#include "kiln_timezone.h"

#include <QMutexLocker>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler g_previousHandler = nullptr;
QMutex g_capturesMutex;
QList<kiln_test::WarningCapture*> g_captures;

// Warnings that always mean a broken program: a failed connection, and a store whose connection name was taken
// over by another store (the older one's queries all fail from then on).
bool isFaultWarning(const QString& message)
{
    // Qt's own tray icon asks the platform plug-in for a signal that the offscreen plug-in lacks; that connection
    // is Qt's, not ours.
    if (message.startsWith(QLatin1String("QObject::connect")))
        return !message.contains(QLatin1String("QPlatformNativeInterface::"));
    return message.startsWith(QLatin1String("QSqlDatabasePrivate::addDatabase: duplicate connection name"))
           || (message.startsWith(QLatin1String("QSqlDatabasePrivate::removeDatabase: connection"))
               && message.contains(QLatin1String("is still in use")));
}

void failOnConnectWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    if (type != QtDebugMsg && type != QtInfoMsg) {
        const QMutexLocker lock(&g_capturesMutex);
        for (kiln_test::WarningCapture* capture : qAsConst(g_captures))
            capture->record(message);
    }
    if (type == QtWarningMsg && isFaultWarning(message)) {
        const QByteArray text = "broken interface: " + message.toLocal8Bit();
        if (QTest::currentTestFunction()) {
            QTest::qFail(text.constData(), context.file ? context.file : __FILE__, context.line);
        } else {
            std::fprintf(stderr, "%s\n", text.constData());
            std::abort();
        }
    }
}

} // namespace

namespace kiln_test {

void prepareProcess()
{
    kiln_timezone::init();
    // Lives until the process ends; removed then.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kiln-test-home-XXXXXX"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QStandardPaths::setTestModeEnabled(true);
}

bool waitForExit(QProcess& process, int timeoutMs)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

int exec(QObject* testObject, int argc, char** argv)
{
    // QtTest installs its own message handler when logging starts and does not chain to an earlier one, so the
    // guard goes in after it and hands every message on to it.
    QTest::qInit(testObject, argc, argv);
    g_previousHandler = qInstallMessageHandler(failOnConnectWarning);
    const int result = QTest::qRun();
    qInstallMessageHandler(g_previousHandler);
    QTest::qCleanup();
    return result;
}

WarningCapture::WarningCapture()
{
    const QMutexLocker lock(&g_capturesMutex);
    g_captures.append(this);
}

WarningCapture::~WarningCapture()
{
    const QMutexLocker lock(&g_capturesMutex);
    g_captures.removeAll(this);
}

QStringList WarningCapture::matching(const QString& part) const
{
    const QMutexLocker lock(&m_mutex);
    return m_messages.filter(part);
}

void WarningCapture::record(const QString& message)
{
    const QMutexLocker lock(&m_mutex);
    m_messages.append(message);
}

} // namespace kiln_test
