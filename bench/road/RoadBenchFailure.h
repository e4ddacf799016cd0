#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

#include "RoadClient.h"

/// Ends a road benchmark that cannot go on: why, on stderr under the program's name, with the tail of the client's
/// logs when there is a client to blame. It ends at once, without the program's global destructors: the client's
/// threads are still running then, and would use what those destroy.
[[noreturn]] inline void failRoadBench(const char* program, const QString& why, const RoadClient* client = nullptr)
{
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(why));
    if (client)
        std::fprintf(stderr, "%s\n", qPrintable(client->logTail(40)));
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}
