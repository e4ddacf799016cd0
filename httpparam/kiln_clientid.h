#pragma once

#include "kiln_httpparam_export.h"

#include <QList>
#include <QString>

/**
 * The client id the service knows this machine by: the hardware address of the first interface that is up, not a
 * loopback and not a VMware adapter; "notFoundMac" when there is none.
 */
class KILN_HTTPPARAM_EXPORT kiln_clientid
{
public:
    struct Interface
    {
        QString humanReadableName;
        QString hardwareAddress;
        bool up = false;
        bool loopBack = false;
    };

    /// The client id of this machine's interfaces, in the order the system lists them.
    static QString current();
    /// The client id chosen from @p interfaces.
    static QString choose(const QList<Interface>& interfaces);
};
