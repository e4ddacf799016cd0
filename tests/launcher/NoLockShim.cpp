// Preloaded into a session: a file system that locks no file, as an NFS home without a lock manager is. flock()
// fails with ENOLCK whatever it is asked; every other call goes through unchanged.
#include <cerrno>

// Exported whatever the build hides: it stands in for the C library's.
extern "C" __attribute__((visibility("default"))) int flock(int, int)
{
    errno = ENOLCK;
    return -1;
}
