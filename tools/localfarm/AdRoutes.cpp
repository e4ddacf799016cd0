#include "AdRoutes.h"

#include "FarmState.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace localfarm {

namespace {

/// A small one-colour PNG; the client scales it to its slide size. Each index has a shade of its own (four colours,
/// darker at each round), so that no two of the first 200 have equal bytes and none shows a mark.
QByteArray makePng(int index)
{
    static const QColor colours[] = {QColor(200, 40, 40), QColor(40, 90, 200), QColor(40, 160, 70),
                                     QColor(220, 160, 30)};
    const int kinds = int(sizeof(colours) / sizeof(colours[0]));
    QColor shade = colours[index % kinds];
    shade.setHsv(shade.hsvHue(), shade.hsvSaturation(), qMax(0, shade.value() - 3 * (index / kinds)));
    QImage image(24, 40, QImage::Format_RGB32);
    image.fill(shade);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString imageName(int index)
{
    return QStringLiteral("ad%1.png").arg(index + 1);
}

} // namespace

AdRoutes::AdRoutes(HttpServer& server, FarmState& state)
    : m_server(server)
    , m_state(state)
{
    server.route(QStringLiteral("GET"), apiPath(), [this](const HttpRequest& request) {
        HttpServer::Handler handler;
        {
            const QMutexLocker lock(&m_mutex);
            handler = m_operations.value(request.param(QStringLiteral("op")));
        }
        if (!handler)
            return FarmState::refusal(404, QStringLiteral("unknown operation"));
        return handler(request);
    });
    addOperation(QStringLiteral("get_ads"), [this](const HttpRequest&) { return answerAds(); });
    setAdvertisement(QStringLiteral("1.0"), 2);
}

QString AdRoutes::apiPath()
{
    return QStringLiteral("/api.php");
}

QString AdRoutes::imagePrefix()
{
    return QStringLiteral("/ad/");
}

void AdRoutes::setAdvertisement(const QString& version, int imageCount)
{
    const QMutexLocker lock(&m_mutex);
    m_version = version;
    m_imageCount = qMax(0, imageCount);
    for (int i = 0; i < m_imageCount; ++i) {
        if (m_images.contains(i))
            continue;
        const QByteArray bytes = makePng(i);
        m_images.insert(i, bytes);
        m_server.route(QStringLiteral("GET"), imagePrefix() + imageName(i), [bytes](const HttpRequest&) {
            HttpResponse response;
            response.body = bytes;
            response.contentType = "image/png";
            return response;
        });
    }
}

QByteArray AdRoutes::imageBytes(int index) const
{
    const QMutexLocker lock(&m_mutex);
    return m_images.value(index);
}

void AdRoutes::addOperation(const QString& op, HttpServer::Handler handler)
{
    const QMutexLocker lock(&m_mutex);
    m_operations.insert(op, std::move(handler));
}

HttpResponse AdRoutes::answerAds() const
{
    QString base;
    {
        const QMutexLocker lock(&m_state.mutex);
        base = m_state.baseUrl;
    }
    const QMutexLocker lock(&m_mutex);
    QJsonArray images;
    for (int i = 0; i < m_imageCount; ++i) {
        QJsonObject image;
        image.insert(QStringLiteral("name"), QStringLiteral("ad%1").arg(i + 1));
        image.insert(QStringLiteral("src"), QString(base + imagePrefix() + imageName(i)));
        image.insert(QStringLiteral("action"), QString(base + QStringLiteral("/promotion/%1").arg(i + 1)));
        images.append(image);
    }
    QJsonObject perLanguage;
    perLanguage.insert(QStringLiteral("images"), images);
    QJsonObject data;
    data.insert(QStringLiteral("title"), QStringLiteral("Skyvane Render Farm"));
    data.insert(QStringLiteral("version"), m_version);
    data.insert(QStringLiteral("type"), QStringLiteral("img"));
    for (const char* language : {"en-US", "zh-CN", "zh-TW"})
        data.insert(QLatin1String(language), perLanguage);
    return FarmState::ok(data);
}

} // namespace localfarm
