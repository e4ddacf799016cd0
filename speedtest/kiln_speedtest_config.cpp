#include "kiln_speedtest_config.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

kiln_speedtest_settings kiln_speedtest_settings::read(const QString& iniFile)
{
    const QSettings ini(iniFile, QSettings::IniFormat);
    const auto text = [&ini](const char* key, const QString& fallback = QString()) {
        return ini.value(QStringLiteral("kiln.speedtest/") + QLatin1String(key), fallback).toString();
    };
    kiln_speedtest_settings s;
    s.ftpUser = text("ftpuser");
    s.ftpPassword = text("ftppassword");
    s.asperaUser = text("asperauser");
    s.asperaPassword = text("asperapassword");
    s.rootPath = text("rootpath");
    s.appKey = text("appkey", QStringLiteral("JXQ"));
    s.tarnPort = text("tarnport", QStringLiteral("9001"));
    s.ftpPort = text("ftpport", QStringLiteral("21"));
    s.asperaPort = text("asperaport", QStringLiteral("33001"));
    s.cleanupHost = text("cleanuphost");
    bool ok = false;
    const int port = text("cleanupport").toInt(&ok);
    s.cleanupPort = ok && port > 0 && port < 65536 ? port : 3100;
    return s;
}

namespace kiln_speedtest_config {

QVariantMap parseLineMap(const QString& networkOperator)
{
    const QJsonDocument document = QJsonDocument::fromJson(networkOperator.toUtf8());
    QVariantMap lines;
    if (!document.isObject())
        return lines;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // The client stores every method key, null for a method the region lacks: that method is not offered.
        if (it.value().isObject())
            lines.insert(it.key(), it.value().toObject().toVariantMap());
    }
    return lines;
}

TarnTransConfig initialConfig(const kiln_speedtest_settings& settings)
{
    TarnTransConfig config;
    config.bReplace = true;
    config.bRetrans = true;
    config.retryNum = 0; // a failed test is reported at once, not tried again
    config.appKey = settings.appKey;
    config.serverId = QStringLiteral("9");
    config.rootPath = settings.rootPath;
    return config;
}

bool applyMethod(TarnTransConfig& config, const QString& method, const QString& address,
                 const kiln_speedtest_settings& settings)
{
    if (method == QLatin1String("ftp")) {
        config.uploadMethod = config.downloadMethod = TARN_METHOD_FTP;
        config.verifyMode = 2;
        config.ftpHost = address;
        config.ftpPort = settings.ftpPort;
        config.ftpUser = settings.ftpUser;
        config.ftpPassword = settings.ftpPassword;
        config.ftpMode = 0;
        return true;
    }
    if (method == QLatin1String("tarn")) {
        config.uploadMethod = config.downloadMethod = TARN_METHOD_OWN;
        config.verifyMode = 0;
        config.tarnConfig.host = address;
        config.tarnConfig.port = settings.tarnPort;
        config.tarnConfig.maxSendRate = 104857600.0;
        return true;
    }
    if (method == QLatin1String("aspera")) {
        config.uploadMethod = config.downloadMethod = TARN_METHOD_ASPERA;
        config.verifyMode = 1;
        config.asperaConfig.asperaHost = address;
        config.asperaConfig.asperaPort = settings.asperaPort;
        config.asperaConfig.asperaUser = settings.asperaUser;
        config.asperaConfig.asperaPassword = settings.asperaPassword;
        config.asperaConfig.uploadPolicy = 2;
        config.asperaConfig.downloadPolicy = 2;
        return true;
    }
    return false;
}

QString rateText(double bytesPerSecond)
{
    return QStringLiteral("%1 Mbps").arg(bytesPerSecond / 1048576.0 * 8.0, 0, 'f', 2);
}

QString cpuId()
{
    quint32 eax = 0, ebx = 0, ecx = 0, edx = 0;
#if defined(__x86_64__) || defined(__i386__)
    unsigned int a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        eax = a;
        ebx = b;
        ecx = c;
        edx = d;
    }
#endif
    const quint32 v = (eax << 12) + (ebx << 8) + (ecx << 4) + edx;
    return QString::number(v, 16).toUpper();
}

} // namespace kiln_speedtest_config
