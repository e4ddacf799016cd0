#pragma once

// A download worker and its proxy with the client's other ends played by the test: a settings responder, a
// stand-in of the HTTP bridge that lists the files really present in the storage server's user folder, and the
// download bridge's conversion between download files and the transfer facade's records.

#include "KILNDownload.h"
#include "KILNDownloadProxy.h"
#include "kiln_transfer.h"

#include <QMutex>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>

class DownloadHarness : public QObject
{
    Q_OBJECT

public:
    DownloadHarness();
    ~DownloadHarness() override;

    /// The task of a finished job's whole output, by hand, as the render side hands it to the download side.
    static kiln_download::DownloadTask wholeJobTask(const QString& jobId, const QString& scene, const QString& server,
                                                    const QString& subCenter);

    KILNDownload* worker() const { return m_worker.get(); }
    KILNDownloadProxy* proxy() const { return m_proxy.get(); }

    /// Settings the responder answers (in the worker's thread); others leave the caller's default.
    void setSetting(const QString& key, const QVariant& value);
    /// Runs @p call in the worker's thread and returns when it is done.
    void inWorker(const std::function<void(KILNDownload*)>& call);

    /// Answers every output-file request with the files below "<storage root>/<job id>" of the user's folder.
    void serveOutputFrom(const QString& userFolder);
    /// Joins the proxy's file commands and the facade's events, as the download bridge does.
    void joinTransfer(kiln_transfer* facade) { joinTransfer(m_proxy.get(), facade); }
    static void joinTransfer(KILNDownloadProxy* proxy, kiln_transfer* facade);

    QStringList log() const;

private:
    void answerRequest(const QString& jobId, const QVariant& data);

    std::unique_ptr<KILNDownload> m_worker;
    std::unique_ptr<KILNDownloadProxy> m_proxy;
    mutable QMutex m_mutex;
    QVariantMap m_settings;
    QStringList m_log;
    QString m_userFolder;
};
