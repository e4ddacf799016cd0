#pragma once

#include "HttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

namespace localfarm {

struct FarmState;

/**
 * The service's "api.php" endpoint: the advertisement of the client's login window (op=get_ads) and the small PNG
 * images it points at under imagePrefix(). Other operations of the same endpoint register with addOperation().
 * By default every language offers two images under version "1.0". Handlers run on the server's threads; the state
 * here is guarded.
 */
class AdRoutes
{
public:
    AdRoutes(HttpServer& server, FarmState& state);
    AdRoutes(const AdRoutes&) = delete;
    AdRoutes& operator=(const AdRoutes&) = delete;

    static QString apiPath();     ///< "/api.php"
    static QString imagePrefix(); ///< "/ad/"

    /// Offers @p imageCount images ("ad<N>.png", one colour each) for each of "en-US", "zh-CN" and "zh-TW" under
    /// @p version; with 0 images the languages list none.
    void setAdvertisement(const QString& version, int imageCount);
    /// The PNG bytes served for image @p index (0-based); empty when there is none.
    QByteArray imageBytes(int index) const;
    /// Answers "api.php?op=<op>" with @p handler (the advertisement is "get_ads").
    void addOperation(const QString& op, HttpServer::Handler handler);

private:
    HttpResponse answerAds() const;

    HttpServer& m_server;
    FarmState& m_state;
    mutable QMutex m_mutex;
    QString m_version;
    int m_imageCount = 0;
    QHash<int, QByteArray> m_images;
    QHash<QString, HttpServer::Handler> m_operations;
};

} // namespace localfarm
