#pragma once

#include "tarn_c_p.h"
#include "tarn_c_requestbase.h"

#include <QMap>
#include <QMutex>
#include <QStringList>

#include <atomic>

/**
 * A request that plays its tasks by name instead of transferring: "fail*" fails, "block*" runs until it is
 * paused or cancelled, anything else succeeds; a listing reports the page set in ScriptedRequest::listingPage.
 * It takes further tasks from the core like a real request, so the core's loops are exercised as they are.
 */
class ScriptedRequest final : public TarnRequestBase
{
    Q_OBJECT

public:
    ScriptedRequest(const TarnTransTask& task, TarnClientPrivate* core);

    static void install();
    static void uninstall();
    /// Names of the tasks started so far, in order.
    static QStringList started();
    static int runningNow() { return s_runningNow; }
    static QMap<QString, QString> listingPage;

    void run() override;
    void Startup() override {}
    void Cleanup() override;
    void WatchConnectionChanged() override {}
    TarnConnectionInfo GetConnectionInfo() const override;
    void PauseBegin(qint64 nId) override { stop(nId, Pause); }
    void CancelBegin(qint64 nId) override { stop(nId, Cancel); }
    bool _applyConnector() override { return true; }
    bool _freeConnector() override { return true; }

private:
    enum Stop { None, Pause, Cancel };
    void work();
    void stop(qint64 id, Stop kind);

    std::atomic<int> m_stop{None};
    static std::atomic<int> s_runningNow;
    static QMutex s_mutex;
    static QStringList s_started;
};
