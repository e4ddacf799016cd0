#pragma once

// A running plug-in endpoint on a free loopback port, with an owner that answers each request as told.

#include "TestAppFolder.h"
#include "kiln_pluginassist.h"
#include "kiln_types.h"
#include "kiln_testmain.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <memory>

// A QObject only as the context of its connections: it declares no signals or slots of its own.
class PluginEndpointFixture : public QObject
{
public:
    // The answer the owner gives to every request; empty: the owner never answers.
    QString answer = QStringLiteral("{\"ret\":10001}");
    QList<QPair<int, QString>> requests;
    QStringList log; ///< every line the endpoint logged

    explicit PluginEndpointFixture(int configuredPort = 0)
    {
        port = configuredPort ? configuredPort : freePort();
        kiln_types::setValue(QStringLiteral("kiln.general/httpserverport"), QString::number(port), app.iniFile());
        endpoint = std::make_unique<kiln_pluginassist>();
        endpoint->setProbePauseMs(10);
        connect(endpoint.get(), &kiln_pluginassist::SigApplyData, this, [this](int seq, const QString& body) {
            requests.append({seq, body});
            if (!answer.isEmpty())
                QMetaObject::invokeMethod(endpoint.get(), "SlotAnalysisReply", Q_ARG(int, seq), Q_ARG(QString, answer));
        });
        connect(endpoint.get(), &kiln_pluginassist::sigWriterLog, this,
                [this](int, int, const QString& text, const wchar_t*, int) { log.append(text); });
        connect(endpoint.get(), &kiln_pluginassist::SigUpdatePluginCfg, this,
                [this](const QVariantMap& cfg) { announced = cfg.value(QStringLiteral("port")).toInt(); });
    }

    bool start()
    {
        endpoint->Start();
        return QTest::qWaitFor([this] { return announced != 0; }, kiln_test::kEventBoundMs);
    }

    static int freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

    TestAppFolder app;
    int port = 0;
    int announced = 0;
    std::unique_ptr<kiln_pluginassist> endpoint;
};
