#include "kiln_socketpeek.h"

#include <sys/socket.h>

namespace kiln_socketpeek {

bool hasArrivedBytes(qintptr descriptor)
{
    if (descriptor < 0)
        return false;
    char byte = 0;
    return ::recv(static_cast<int>(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

} // namespace kiln_socketpeek
