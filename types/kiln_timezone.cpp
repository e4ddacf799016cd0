#include "kiln_timezone.h"

#include <QByteArray>

#include <ctime>

void kiln_timezone::init()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}
