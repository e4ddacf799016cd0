// A second process for the local-socket tests. Modes:
//   server <name> [maxFrameBytes]  listen with kiln_localserver, print "initial <result>", then "msg <json>" per
//                                  message (EMPTY for an empty document), and send each message back
//   client <name> <json>...        connect with kiln_localclient, send each document, print "reply <json>" for
//                                  what the server sends, exit after one reply per document (or 5 s)
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>

#include <cstdio>

#include "kiln_localclient.h"
#include "kiln_localserver.h"

namespace {

void printLine(const QByteArray& line)
{
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

QByteArray shown(const QJsonDocument& document)
{
    return document.isEmpty() ? QByteArray("EMPTY") : document.toJson(QJsonDocument::Compact);
}

class Echo : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void sigSend(QJsonDocument document);
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args.at(1);
    const QString name = args.at(2);

    if (mode == QLatin1String("server")) {
        auto* server = new kiln_localserver(&app);
        if (args.size() > 3)
            server->setMaxFrameLength(args.at(3).toLongLong());
        Echo echo;
        QObject::connect(&echo, SIGNAL(sigSend(QJsonDocument)), server, SLOT(onSendData(QJsonDocument)));
        QObject::connect(server, &kiln_localserver::sigGetMsgFromClient, &echo, [&echo](const QJsonDocument& doc) {
            printLine("msg " + shown(doc));
            Q_EMIT echo.sigSend(doc);
        });
        printLine("initial " + QByteArray::number(server->initial(name)));
        return app.exec();
    }
    if (mode == QLatin1String("client")) {
        kiln_localclient client;
        client.setServerName(name);
        const int expected = args.size() - 3;
        int replies = 0;
        QObject::connect(&client, &kiln_localclient::sigGetDataFromServer, &app, [&](const QJsonDocument& doc) {
            printLine("reply " + shown(doc));
            if (++replies >= expected)
                app.quit();
        });
        client.initial();
        for (int i = 3; i < args.size(); ++i)
            client.onSendData(QJsonDocument::fromJson(args.at(i).toUtf8()));
        QTimer::singleShot(5000, &app, &QCoreApplication::quit);
        return app.exec();
    }
    return 2;
}

#include "localsocket_peer.moc"
