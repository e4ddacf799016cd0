// Preloaded into the killed-writer helper: a disk that takes KILN_SLOW_SYNC_MS to flush each file, as one does
// while other writes fill it. Every other call goes through unchanged.
#include <cstdlib>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

void waitForTheDisk()
{
    if (const char* ms = std::getenv("KILN_SLOW_SYNC_MS"))
        usleep(useconds_t(std::atoi(ms)) * 1000u);
}

} // namespace

// Exported whatever the build hides: they stand in for the C library's.
extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    waitForTheDisk();
    return int(syscall(SYS_fsync, fd));
}

extern "C" __attribute__((visibility("default"))) int fdatasync(int fd)
{
    waitForTheDisk();
    return int(syscall(SYS_fdatasync, fd));
}
