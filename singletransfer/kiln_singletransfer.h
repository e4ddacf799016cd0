#pragma once

// The background transfer program's front: takes hand-over messages from the client over the local socket,
// turns each into an upload for the worker, answers each once the worker keeps it, and watches every 5 s whether
// the client program still runs; when it does not, the worker saves the unfinished uploads and the program ends.

#include "tarn_types.h"

#include <QJsonDocument>
#include <QObject>
#include <QThread>

#include <memory>

class QTimer;
class kiln_localserver;
class kiln_logger;
class kiln_transferworker;

class kiln_singletransfer : public QObject
{
    Q_OBJECT

public:
    explicit kiln_singletransfer(kiln_localserver* server);
    ~kiln_singletransfer() override;

    void initial();

    // The upload a hand-over message asks for; false (with the reason) when it is refused.
    static bool uploadFromMessage(const QJsonObject& message, TarnTransTask& task, QString& refusal);
    // The answer to a hand-over, once it is kept for resuming (taken) or refused: {"data":<as given>,
    // "taken":<bool>,"type":0}. The client keeps a hand-over until it has its answer.
    static QJsonDocument handOverReply(const QJsonObject& message, bool taken);
    // True when a process of the current user runs the program with this executable base name from the
    // application folder.
    static bool isProgramRunning(const QString& baseName);

Q_SIGNALS:
    void sigSendToTransfer(TarnTransTask task);
    void sigAppQuit();
    void sigReplyToClient(QJsonDocument reply);
    void sigWriteLog(int loggerId, int level, QString text, const wchar_t* file, int line);

public Q_SLOTS:
    void onGetDataFromClient(QJsonDocument document);
    void onWriteLog(int logLevel, QString log, const wchar_t* fileName, int lineNum);
    void onCheckAMFClient();

private:
    kiln_localserver* m_server;
    std::unique_ptr<kiln_transferworker> m_worker;
    std::unique_ptr<kiln_logger> m_logger;
    int m_loggerId = 0;
    QTimer* m_checkTimer = nullptr;
    QThread m_checkThread;
};
