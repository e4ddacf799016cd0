#include "kiln_transfer_settings.h"

#include <QJsonObject>

#include "kiln_ini_view.h"

namespace {

const QString kCommonGroup = QStringLiteral("kiln.transfer");
const QString kFtp = QStringLiteral("ftp");
const QString kTarn = QStringLiteral("tarn");
const QString kAspera = QStringLiteral("aspera");

/// The group that holds every one of @p keys: the server's group when it does, else the common one.
QString groupWith(const kiln_ini_view& user, const QString& serverGroup, const QStringList& keys)
{
    if (user.hasGroup(serverGroup)) {
        bool complete = true;
        for (const QString& key : keys)
            complete = complete && user.contains(serverGroup + QLatin1Char('/') + key);
        if (complete)
            return serverGroup;
    }
    return kCommonGroup;
}

QString rateMode(int mode, const QString& fallback)
{
    if (mode == 0)
        return QStringLiteral("fair");
    if (mode == 1)
        return QStringLiteral("fixed");
    return fallback;
}

int asperaPolicy(int mode, int fallback)
{
    if (mode == 0)
        return 2;
    if (mode == 1)
        return 1;
    return fallback;
}

/// Rate and packet period of one TARN direction; a rate of 0 or less leaves the direction unlimited.
void tarnRate(double megabits, int mss, double& maxSendRate, double& sendPeriod)
{
    if (megabits <= 0.0)
        return;
    const double bytesPerSecond = megabits * 1024.0 * 1024.0 / 8.0;
    maxSendRate = bytesPerSecond;
    sendPeriod = mss * 1080000.0 / bytesPerSecond;
}

int intOr(const kiln_ini_view& settings, const QString& key, int fallback)
{
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? value : fallback;
}

QByteArray markerOf(const QString& userName, const QString& prefix)
{
    return (prefix + userName).toUtf8().toBase64().replace('=', QByteArray());
}

} // namespace

QString kiln_transfer_settings::serverGroup(const QString& serverId)
{
    return kCommonGroup + QLatin1Char('.') + serverId;
}

void kiln_transfer_settings::read(QSettings* user, QSettings& defaults, const QString& serverId)
{
    const kiln_ini_view defaultsView(defaults);
    auto global = [&defaultsView](const char* key) {
        return defaultsView.value(kCommonGroup + QLatin1Char('/') + QLatin1String(key));
    };
    globals.mss = global("mss").toInt();
    globals.asperaurl = global("asperaurl").toString();
    globals.maxreconnect = global("maxreconnect").toInt();
    globals.uploadmaxconcurrence = global("uploadmaxconcurrence").toInt();
    globals.downloadmaxoncurrence = global("downloadmaxoncurrence").toInt();
    globals.uploadconcurrent = global("uploadconcurrent").toBool();
    globals.downloadconcurrent = global("downloadconcurrent").toBool();

    stored = Stored();
    if (!user)
        return;
    const kiln_ini_view view(*user);
    const QString group = serverGroup(serverId);
    const QString main = groupWith(view, group, {QStringLiteral("transfertype")});
    stored.verifymethod = view.value(main + QStringLiteral("/verifymethod")).toInt();
    stored.transfertype = view.value(main + QStringLiteral("/transfertype")).toString();

    const QString ftp = groupWith(view, group,
                                  {QStringLiteral("ftp.maxdownload"), QStringLiteral("ftp.maxupload"),
                                   QStringLiteral("ftp.buffersize")})
                        + QLatin1Char('/');
    stored.ftpMaxDownload = view.value(ftp + QStringLiteral("ftp.maxdownload")).toInt();
    stored.ftpMaxUpload = view.value(ftp + QStringLiteral("ftp.maxupload")).toInt();
    stored.ftpBufferSize = view.value(ftp + QStringLiteral("ftp.buffersize")).toInt();
    stored.ftpLink = view.value(ftp + QStringLiteral("ftp.transferlink")).toString();

    auto readRates = [&](const QString& method, int& upMode, int& downMode, double& upRate, double& downRate,
                         QString& link) {
        const QString p = method + QLatin1Char('.');
        const QString g = groupWith(view, group,
                                    {p + QStringLiteral("uploadmode"), p + QStringLiteral("downloadmode"),
                                     p + QStringLiteral("uploadtargetrate"), p + QStringLiteral("downloadtargetrate")})
                          + QLatin1Char('/') + p;
        upMode = view.value(g + QStringLiteral("uploadmode")).toInt();
        downMode = view.value(g + QStringLiteral("downloadmode")).toInt();
        upRate = view.value(g + QStringLiteral("uploadtargetrate")).toDouble();
        downRate = view.value(g + QStringLiteral("downloadtargetrate")).toDouble();
        link = view.value(g + QStringLiteral("transferlink")).toString();
    };
    readRates(kTarn, stored.tarnUploadMode, stored.tarnDownloadMode, stored.tarnUploadRate, stored.tarnDownloadRate,
              stored.tarnLink);
    readRates(kAspera, stored.asperaUploadMode, stored.asperaDownloadMode, stored.asperaUploadRate,
              stored.asperaDownloadRate, stored.asperaLink);
}

QMap<int, QString> kiln_transfer_settings::allowedMethods(const QVariantMap& serverMap, kiln_transfer_limits& limits)
{
    QMap<int, QString> allowed;
    for (auto it = serverMap.constBegin(); it != serverMap.constEnd(); ++it) {
        const QVariantMap speeds = it.value().toMap();
        const double up = speeds.value(QStringLiteral("max_upload_speed")).toDouble();
        const double down = speeds.value(QStringLiteral("max_download_speed")).toDouble();
        if (it.key() == QLatin1String("TRANSMISSION_TYPE_FTP")) {
            allowed.insert(AllowedFtp, kFtp);
        } else if (it.key() == QLatin1String("TRANSMISSION_TYPE_TARN")) {
            limits.tarnUpload = up;
            limits.tarnDownload = down;
            allowed.insert(AllowedTarn, kTarn);
        } else if (it.key() == QLatin1String("TRANSMISSION_TYPE_ASPERA")) {
            limits.asperaUpload = up;
            limits.asperaDownload = down;
            allowed.insert(AllowedAspera, kAspera);
        }
    }
    return allowed;
}

bool kiln_transfer_settings::ensureAllowed(const QMap<int, QString>& allowed)
{
    if (allowed.isEmpty())
        return false;
    for (const QString& method : allowed) {
        if (method == stored.transfertype)
            return false;
    }
    stored.transfertype = allowed.first();
    return true;
}

void kiln_transfer_settings::storeMethod(QSettings& user, const QString& serverId) const
{
    user.setValue(kiln_ini_view(user).actualKey(serverGroup(serverId) + QStringLiteral("/transfertype")),
                  stored.transfertype);
}

void kiln_transfer_settings::storeApplied(QSettings& user, const QString& serverId) const
{
    QVariantMap values{{QStringLiteral("verifymethod"), 1}, {QStringLiteral("transfertype"), stored.transfertype}};
    if (stored.transfertype == kFtp) {
        values.insert(QStringLiteral("ftp.maxupload"), stored.ftpMaxUpload);
        values.insert(QStringLiteral("ftp.maxdownload"), stored.ftpMaxDownload);
        values.insert(QStringLiteral("ftp.buffersize"), stored.ftpBufferSize);
        values.insert(QStringLiteral("ftp.transferlink"), stored.ftpLink);
    } else if (stored.transfertype == kTarn) {
        values.insert(QStringLiteral("tarn.transferlink"), stored.tarnLink);
        values.insert(QStringLiteral("tarn.uploadmode"), stored.tarnUploadMode);
        values.insert(QStringLiteral("tarn.uploadtargetrate"), stored.tarnUploadRate);
        values.insert(QStringLiteral("tarn.downloadmode"), stored.tarnDownloadMode);
        values.insert(QStringLiteral("tarn.downloadtargetrate"), stored.tarnDownloadRate);
    } else if (stored.transfertype == kAspera) {
        values.insert(QStringLiteral("aspera.transferlink"), stored.asperaLink);
        values.insert(QStringLiteral("aspera.uploadmode"), stored.asperaUploadMode);
        values.insert(QStringLiteral("aspera.uploadtargetrate"), stored.asperaUploadRate);
        values.insert(QStringLiteral("aspera.downloadmode"), stored.asperaDownloadMode);
        values.insert(QStringLiteral("aspera.downloadtargetrate"), stored.asperaDownloadRate);
    }
    // Keys the file already holds in another case are written there, so none is held twice.
    const kiln_ini_view view(user);
    const QString group = serverGroup(serverId) + QLatin1Char('/');
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        user.setValue(view.actualKey(group + it.key()), it.value());
}

QString kiln_transfer_settings::chosenLine(const QString& method) const
{
    if (method == kFtp)
        return stored.ftpLink;
    if (method == kTarn)
        return stored.tarnLink;
    if (method == kAspera)
        return stored.asperaLink;
    return {};
}

QString kiln_transfer_settings::lineAddress(const QString& method, const kiln_transfer_lines& lines) const
{
    const auto found = lines.constFind(method);
    if (found == lines.constEnd() || found->isEmpty())
        return {};
    const QString chosen = found->value(chosenLine(method));
    return chosen.isEmpty() ? found->first() : chosen;
}

TarnTransConfig kiln_transfer_settings::build(const kiln_general_types::AuthSet::LoginInfo& login,
                                              const kiln_transfer_lines& lines, const kiln_aspera_account& account,
                                              QSettings& defaults) const
{
    TarnTransConfig config;
    config.appKey = QStringLiteral("AMF");
    config.serverId = login.server.ServerId;
    config.retryNum = static_cast<qint64>(globals.maxreconnect);
    config.rootPath = login.Path;
    config.verifyMode = stored.verifymethod;

    const QString method = stored.transfertype;
    const QString address = lineAddress(method, lines);
    if (method == kFtp) {
        config.uploadMethod = config.downloadMethod = TARN_METHOD_FTP;
        config.ftpHost = address.isEmpty() ? login.server.FtpServer : address;
        config.ftpUser = login.UserName;
        config.ftpPassword = login.Password;
        const kiln_ini_view defaultsView(defaults);
        config.ftpPort = QString::number(intOr(defaultsView, QStringLiteral("kiln.transfer/ftpport"), 21));
    } else if (method == kTarn) {
        config.uploadMethod = config.downloadMethod = TARN_METHOD_OWN;
        TarnConfig& tarn = config.tarnConfig;
        tarn.mode = rateMode(stored.tarnUploadMode, tarn.mode);
        tarn.remoteMode = rateMode(stored.tarnDownloadMode, tarn.remoteMode);
        // A segment size of 0 would stall every connection: a missing "mss" keeps the record's default.
        if (globals.mss > 0)
            tarn.mss = globals.mss;
        tarnRate(stored.tarnUploadRate, tarn.mss, tarn.maxSendRate, tarn.sendPeriod);
        tarnRate(stored.tarnDownloadRate, tarn.mss, tarn.remoteMaxSendRate, tarn.remoteSendPeriod);
        tarn.host = address.isEmpty() ? login.server.UdtServer : address;
        tarn.port = login.server.UdtPort;
        tarn.userName = login.UserName;
    } else if (method == kAspera) {
        config.uploadMethod = config.downloadMethod = TARN_METHOD_ASPERA;
        TarnAsperaConfig& aspera = config.asperaConfig;
        aspera.uploadTargetRate = static_cast<qint64>(stored.asperaUploadRate * 1024.0 / 8.0);
        aspera.downloadTargetRate = static_cast<qint64>(stored.asperaDownloadRate * 1024.0 / 8.0);
        aspera.uploadPolicy = asperaPolicy(stored.asperaUploadMode, aspera.uploadPolicy);
        aspera.downloadPolicy = asperaPolicy(stored.asperaDownloadMode, aspera.downloadPolicy);
        aspera.asperaHost = address.isEmpty() ? login.server.AsperaServer : address;
        aspera.asperaPort = login.server.AsperaPort;
        aspera.asperaUser = account.user;
        aspera.asperaPassword = account.password;
        const kiln_ini_view defaultsView(defaults);
        aspera.owUpload = intOr(defaultsView, QStringLiteral("kiln.transfer/aspera_ow_upload"), 4);
        aspera.owReupload = intOr(defaultsView, QStringLiteral("kiln.transfer/aspera_ow_reupload"), 2);
        aspera.owDownload = intOr(defaultsView, QStringLiteral("kiln.transfer/aspera_ow_download"), 3);
        aspera.owRedownload = intOr(defaultsView, QStringLiteral("kiln.transfer/aspera_ow_redownload"), 3);
    }
    return config;
}

kiln_aspera_account kiln_transfer_settings::decodeSecret(const QJsonDocument& reply, const QString& userName,
                                                         const QString& markerPrefix)
{
    kiln_aspera_account account;
    if (!reply.isObject())
        return account;
    const QJsonObject data = reply.object().value(QStringLiteral("data")).toObject();
    account.user = data.value(QStringLiteral("aspera_user")).toString();
    const QString secret = data.value(QStringLiteral("aspera_secret")).toString();
    if (secret.isEmpty())
        return account;
    QByteArray inner = QByteArray::fromBase64(secret.toUtf8());
    inner.replace(markerOf(userName, markerPrefix), QByteArray());
    inner.append('=');
    account.password = QString::fromUtf8(QByteArray::fromBase64(inner));
    return account;
}

QString kiln_transfer_settings::wrapSecret(const QString& password, const QString& userName,
                                           const QString& markerPrefix)
{
    QByteArray inner = password.toUtf8().toBase64();
    inner.replace('=', QByteArray());
    // The marker goes in the middle, where the unwrapping removes it wherever it stands.
    inner.insert(inner.size() / 2, markerOf(userName, markerPrefix));
    return QString::fromLatin1(inner.toBase64());
}
