#pragma once

#include "kiln_speedtest_config.h"

#include <QObject>
#include <QThread>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

/**
 * Removes the remote leftovers of an upload test with one DELETE request to the storage service of the tested
 * sub-center, on a thread of its own. The answer is logged and signalled; nothing in the client waits for it.
 */
class kiln_httptransfer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_httptransfer)

public:
    explicit kiln_httptransfer(const kiln_speedtest_settings& settings, QObject* parent = nullptr);
    ~kiln_httptransfer() override;

    /// The sub-center number of a platform name: its trailing ASCII digits; empty when it has none.
    static QString subCenterNumber(const QString& platform);
    /// The clean-up address for sub-center @p number (https for "3" and "5"); invalid without a number or host.
    static QUrl cleanupUrl(const QString& number, const kiln_speedtest_settings& settings);
    /// {"path":[R, R.aspx, R.TARN.cache, R.FTP.CACHE]} with R "/speedtest/" + the file name of @p localFile.
    static QByteArray cleanupBody(const QString& localFile);

Q_SIGNALS:
    void SigInitial();
    /// A request was sent (for tests and the log); @p url never carries a secret.
    void SigRequestSent(QUrl url);
    /// The request ended (for tests and the log): HTTP @p status of the answer, 0 when none came.
    void SigAnswered(int status);

public Q_SLOTS:
    void OnInitial();
    void OnHttpReply(QNetworkReply* reply);
    void OnRemoveRemoteFile(QString strFile, QString strSubCenterId);

private:
    QNetworkAccessManager* m_manager = nullptr;
    QThread m_thread;
    const kiln_speedtest_settings m_settings;
};
