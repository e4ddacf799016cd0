// Stands in for the main program in the loader's tests: appends one line per start to "main_started.log"
// beside its own executable, and with "--sleep" stays alive until it is ended.
#include <cstdio>
#include <string>

#include <limits.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    char self[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return 2;
    std::string folder(self, static_cast<size_t>(length));
    folder.erase(folder.rfind('/'));
    if (argc > 1 && std::string(argv[1]) == "--sleep") {
        sleep(120);
        return 0;
    }
    FILE* log = std::fopen((folder + "/main_started.log").c_str(), "a");
    if (!log)
        return 3;
    std::fprintf(log, "started with %d arguments\n", argc - 1);
    std::fclose(log);
    return 0;
}
