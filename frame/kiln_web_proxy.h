#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QList>
#include <QObject>
#include <QThread>

#include "kiln_auth_types.h"

class KILNWebsocket;

/**
 * The websocket bridge: carries the download page's decisions about a job's automatic download (start, pause,
 * remove) to the push channel as one-entry updates of its watched list. It lives on a thread of its own; the
 * status query after a start runs there too, under the channel's own lock.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_web_proxy : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_web_proxy)

public:
    /// Values of WebInfo::State.
    enum AutoDownloadState { Running = 0, Paused = 1, Removed = 2 };

    /// @p websocket is not owned.
    explicit kiln_web_proxy(KILNWebsocket* websocket, QObject* parent = nullptr);
    ~kiln_web_proxy() override;

Q_SIGNALS:
    void sigUpdateJobs(QList<kiln_general_types::WebInfo> lstWebInfo);

public Q_SLOTS:
    void onStartAutoTask(QString jobId);
    void onPauseAutoTask(QString jobId);
    void onRemoveAutoTask(QString jobId);

private:
    void update(const QString& jobId, AutoDownloadState state);

    KILNWebsocket* m_websocket;
    QThread m_thread;
};
