#pragma once

#include "tarn_c_export.h"
#include "tarn_c_handlerlibrary.h"
#include "tarn_c_requestbase.h"

#include <QMutex>

#include <cstdint>

class TarnConnectorPool;
struct TarnConnector;

namespace TARN {
class TarnBase;
}
namespace TARN_CCC {
class TarnCcc;
}

/// The protocol's operator word of a task type: "download", "upload", "list", "createDir", or empty.
TARN_C_EXPORT QString OperatorWord(TARNCMDTYPE type);
/// The protocol's verify word of a verify mode: "fileattr", "true", "md5", else "false".
TARN_C_EXPORT QString VerifyWord(int mode);

/**
 * The request of the own protocol, TARN over UDT: one connection from the connection pool and one handler
 * object from the protocol handler library. Per task it opens the conversation when needed (messages 3 and 4),
 * lets the handler transfer, reports the outcome and takes the next task of its type and method, reusing the
 * connection while the server stays the same; "return" (message 5) ends the conversation. It applies the rate
 * control of its configuration, divided among the requests to the same server, and serves pause and cancel from
 * the user and from the server.
 */
class TARN_C_EXPORT TarnRequest : public TarnRequestBase
{
    Q_OBJECT

public:
    /// Bits of the state word.
    enum State : int {
        Working = 0x1,
        Answering = 0x2,
        Processing = 0x4,
        PauseAsked = 0x10,
        Paused = 0x20,
        CancelAsked = 0x40,
        Failed = 0x2100,
        Ended = 0x1000,
    };

    TarnRequest(const TarnTransTask& task, TarnConnectorPool* pool, TarnClientPrivate* core);
    ~TarnRequest() override;

    void Startup() override;
    void Cleanup() override;
    void WatchConnectionChanged() override;
    int GetSocket() const override;
    TarnProgress GetProgress() const override;
    TarnConnectionInfo GetConnectionInfo() const override;
    void ResetProgress() override;
    void ApplyTarnParams(TarnTransConfig& config, int nCount) override;
    void PauseBegin(qint64 nId) override;
    void CancelBegin(qint64 nId) override;
    bool _applyConnector() override;
    bool _freeConnector() override;
    void run() override;
    /// Whether the protocol handler could be made; without one every task fails.
    bool HasHandler() const { return m_handler != nullptr; }

protected Q_SLOTS:
    void SlotProcessPause();
    void SlotProcessCancel();
    void SlotListDir(QMap<QString, QString> page);

private:
    enum class StopKind { Pause, Cancel };

    void RunTasks();
    bool SendConnectRequest();
    bool RecvConnectAnswer();
    bool ProcessTask();
    /// Where the handler keeps the records of the sources this client began to upload to @p config's server.
    static QString UploadRecordFolder(const TarnTransConfig& config);
    bool ReturnConnection();
    bool CheckConnectorState();
    void AddState(int bits);
    int State() const;
    void SetState(int word);
    bool StopAsked() const { return (State() & (PauseAsked | CancelAsked)) != 0; }
    bool HoldsConnectionTo(const TarnTransConfig& config);
    void BeginStop(qint64 nId, StopKind kind);
    void ProcessPeerStop(StopKind kind);
    void ApplyRateControl(const TarnTransConfig& config);
    void Log(int level, int line, const QString& message) const;

    int m_state = 0;
    mutable QMutex m_stateMutex;
    std::atomic<bool> m_connectorReady{false};
    TARN_CCC::TarnCcc* m_ccc = nullptr;
    TarnConnector* m_connector = nullptr;
    TarnConnectorPool* const m_pool;
    TarnHandlerLibrary::Entries m_handlerEntries; ///< of the library that made m_handler
    TARN::TarnBase* m_handler = nullptr;
    mutable QMutex m_connectorMutex; ///< guards m_connector, m_ccc and the task's configuration on a change
    // Written by the handler on this request's thread while the monitor reads them.
    std::int64_t m_counterDone = 0;
    std::int64_t m_counterTotal = 0;
};
