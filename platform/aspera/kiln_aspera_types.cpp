#include "kiln_aspera_types.h"

namespace kiln_aspera {

QString policyWord(int policy)
{
    switch (policy) {
    case Fixed:
        return QStringLiteral("fixed");
    case High:
        return QStringLiteral("high");
    case Low:
        return QStringLiteral("low");
    default:
        return QStringLiteral("fair");
    }
}

namespace {
QStringList overwriteOptions(int rule)
{
    switch (rule) {
    case Never:
        return {QStringLiteral("--overwrite=never")};
    case Always:
        return {QStringLiteral("--overwrite=always")};
    case Older:
        return {QStringLiteral("--overwrite=older")};
    case DifferentAndOlder:
        return {QStringLiteral("-o"), QStringLiteral("Overwrite=diff,Overwrite=older")};
    default:
        return {QStringLiteral("--overwrite=diff")};
    }
}
} // namespace

QStringList ascpArguments(const TransferOrder& order)
{
    const TransferParams& p = order.params;
    const Location& remote = order.remoteEnd();
    QStringList args{QStringLiteral("-P"),
                     QString::number(p.tcpPort),
                     QStringLiteral("-O"),
                     QString::number(p.udpPort),
                     QStringLiteral("-l"),
                     QString::number(p.targetRateKbps),
                     QStringLiteral("-m"),
                     QString::number(p.minimumRateKbps),
                     QStringLiteral("--policy=") + policyWord(p.policy)};
    if (!p.encryption)
        args << QStringLiteral("-T");
    args << QStringLiteral("-k%1").arg(p.resumeCheck);
    args << overwriteOptions(p.overwrite);
    if (p.persistent)
        args << QStringLiteral("--keepalive");
    if (p.waitForManager)
        args << QStringLiteral("-w") << QStringLiteral("f");
    if (p.createTargetDir)
        args << QStringLiteral("-d");
    if (p.preserveTimes)
        args << QStringLiteral("-p");
    args << (order.isUpload() ? QStringLiteral("--mode=send") : QStringLiteral("--mode=recv"));
    args << QStringLiteral("--host=") + remote.host << QStringLiteral("--user=") + remote.user;
    return args;
}

} // namespace kiln_aspera
