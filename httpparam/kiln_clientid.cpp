#include "kiln_clientid.h"
#include "kiln_httpparam_logging.h"

#include <QDebug>
#include <QNetworkInterface>

namespace {
const QString kNotFound = QStringLiteral("notFoundMac");
}

QString kiln_clientid::current()
{
    QList<Interface> interfaces;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : all) {
        Interface entry;
        entry.humanReadableName = iface.humanReadableName();
        entry.hardwareAddress = iface.hardwareAddress();
        entry.up = iface.flags().testFlag(QNetworkInterface::IsUp);
        entry.loopBack = iface.flags().testFlag(QNetworkInterface::IsLoopBack);
        interfaces.append(entry);
    }
    const QString id = choose(interfaces);
    qCDebug(lcHttpParam) << "mac: " << id;
    return id;
}

QString kiln_clientid::choose(const QList<Interface>& interfaces)
{
    for (const Interface& iface : interfaces) {
        if (!iface.up || iface.loopBack
            || iface.humanReadableName.contains(QLatin1String("vmware"), Qt::CaseInsensitive))
            continue;
        return iface.hardwareAddress.isEmpty() ? kNotFound : iface.hardwareAddress;
    }
    return kNotFound;
}
