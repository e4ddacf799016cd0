#include "Host.h"

#include <cstdlib>

namespace orvo {
namespace {
Host* currentHost = nullptr;
} // namespace

Host& host()
{
    // Every entry point installs its host before it calls into the core; a missing one is a programming error.
    if (!currentHost)
        std::abort();
    return *currentHost;
}

void setHost(Host* newHost)
{
    currentHost = newHost;
}

} // namespace orvo
