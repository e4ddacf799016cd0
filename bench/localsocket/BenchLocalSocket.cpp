// Local-socket channel throughput between two processes: kiln_localclient -> kiln_localserver (framing, JSON
// serialisation and parsing included) against a raw QLocalSocket writer and reader of the same framed bytes.
// Prints messages/s and MB/s for small (200 B) and large (1 MB) messages and the ratio to the raw pair.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>

#include <cstdio>

#include "kiln_localclient.h"
#include "kiln_localframereader.h"
#include "kiln_localserver.h"
#include "kiln_localsocket_name.h"
#include "kiln_timezone.h"

namespace {

QJsonDocument message(int bytes)
{
    // {"p":"xxxx"} of the given total size
    return QJsonDocument(QJsonObject{{QStringLiteral("p"), QString(bytes - 8, QLatin1Char('x'))}});
}

// Child: receive `count` messages, then print the elapsed milliseconds since the first byte.
int reader(const QString& mode, const QString& name, int count)
{
    int received = 0;
    QElapsedTimer clock;
    const auto done = [&]() {
        std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
        QCoreApplication::quit();
    };
    if (mode == QLatin1String("kiln")) {
        auto* server = new kiln_localserver(qApp);
        QObject::connect(server, &kiln_localserver::sigGetMsgFromClient, qApp, [&](const QJsonDocument&) {
            if (received++ == 0)
                clock.start();
            if (received == count)
                done();
        });
        server->initial(name);
    } else {
        auto* server = new QLocalServer(qApp);
        QLocalServer::removeServer(kiln_localsocket_name::fullName(name));
        server->listen(kiln_localsocket_name::fullName(name));
        QObject::connect(server, &QLocalServer::newConnection, qApp, [&, server]() {
            QLocalSocket* socket = server->nextPendingConnection();
            auto* frames = new kiln_localframereader(kiln_localframereader::LittleEndian);
            QObject::connect(socket, &QLocalSocket::readyRead, qApp, [&, socket, frames]() {
                QList<QByteArray> got;
                frames->read(socket, &got);
                if (!got.isEmpty() && received == 0)
                    clock.start();
                received += got.size();
                if (received >= count)
                    done();
            });
        });
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

double run(const QString& mode, int size, int count)
{
    const QString name = QStringLiteral("bench-%1-%2").arg(mode).arg(size);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("read"), mode, name, QString::number(count)});
    child.waitForReadyRead(5000);
    child.readLine();
    const QJsonDocument doc = message(size);
    QElapsedTimer clock;
    clock.start();
    if (mode == QLatin1String("kiln")) {
        kiln_localclient client;
        client.setServerName(name);
        client.initial();
        for (int i = 0; i < count; ++i)
            client.onSendData(doc);
        // The client never blocks: its bytes leave from the event loop.
        while (child.state() == QProcess::Running && !child.canReadLine()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            child.waitForReadyRead(1);
        }
    } else {
        QLocalSocket socket;
        socket.connectToServer(kiln_localsocket_name::fullName(name));
        socket.waitForConnected(3000);
        const QByteArray frame =
            kiln_localframereader::encode(doc.toJson(QJsonDocument::Compact), kiln_localframereader::LittleEndian);
        for (int i = 0; i < count; ++i)
            socket.write(frame);
        while (child.state() == QProcess::Running && !child.canReadLine()) {
            socket.waitForBytesWritten(10);
            child.waitForReadyRead(1);
        }
    }
    child.waitForFinished(30000);
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    // The channel traces every message at debug level; measure the channel, not the terminal.
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("read"))
        return reader(args.at(2), args.at(3), args.at(4).toInt());

    struct Case
    {
        const char* label;
        int size;
        int count;
    };
    for (const Case& c : {Case{"small (200 B)", 200, 20000}, Case{"large (1 MB)", 1024 * 1024, 100}}) {
        const double kiln = run(QStringLiteral("kiln"), c.size, c.count);
        const double raw = run(QStringLiteral("raw"), c.size, c.count);
        const double mb = double(c.size) * c.count / (1024.0 * 1024.0);
        std::printf(
            "%-14s kiln_localclient/server: %9.0f msg/s %8.1f MB/s | raw QLocalSocket: %9.0f msg/s %8.1f MB/s | "
            "ratio %.2f\n",
            c.label, c.count / kiln, mb / kiln, c.count / raw, mb / raw, raw / kiln);
    }
    return 0;
}
