#pragma once

#include "tarn_types.h"

#include <QString>
#include <QVariantMap>

/**
 * The speed test's account and service settings, read once from "<application dir>/data/kiln_default.ini"
 * group "kiln.speedtest". The passwords are provisioned on the machine, never shipped; they are never logged or
 * shown.
 */
struct kiln_speedtest_settings
{
    QString ftpUser; ///< the test account's number; also the user id of the clean-up request
    QString ftpPassword;
    QString asperaUser;
    QString asperaPassword;
    QString rootPath;    ///< the test account's storage root
    QString appKey;      ///< "appkey", default "JXQ"
    QString tarnPort;    ///< default "9001"
    QString ftpPort;     ///< default "21"
    QString asperaPort;  ///< default "33001"
    QString cleanupHost; ///< host of a sub-center's storage service; "%1" stands for the sub-center number
    int cleanupPort = 3100;

    static kiln_speedtest_settings read(const QString& iniFile);
};

/// The choices and the transfer configuration of the speed test, apart from the window that shows them.
namespace kiln_speedtest_config {

/// The line map of a stored server: method key to an object of carrier name to address. Text that is not a JSON
/// object gives an empty map; a method whose value is not an object (null) is left out.
QVariantMap parseLineMap(const QString& networkOperator);
/// The configuration's fixed fields: overwrite on, retransmission flag on but no retries, id "9", the root path
/// and application key of @p settings.
TarnTransConfig initialConfig(const kiln_speedtest_settings& settings);
/// Writes the fields of @p method ("tarn", "ftp", "aspera") for the line @p address; any other method changes
/// nothing and returns false.
bool applyMethod(TarnTransConfig& config, const QString& method, const QString& address,
                 const kiln_speedtest_settings& settings);
/// "<x / 1048576 * 8 with two decimals> Mbps" for @p bytesPerSecond.
QString rateText(double bytesPerSecond);
/// The CPU identifier the test file is named by: CPUID leaf 1 folded into one upper-case hex number.
QString cpuId();

} // namespace kiln_speedtest_config
