// The restart loop with passes reduced to their application object: "<count>" passes, each printing "pass <n>"
// once its application object has opened the display.

#include <QApplication>

#include <cstdio>

#include "kiln_passloop.h"

int main(int argc, char* argv[])
{
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 2;
    int passes = 0;
    return kiln_passloop::run([&] {
        QApplication app(argc, argv);
        std::printf("pass %d\n", ++passes);
        std::fflush(stdout);
        return passes < count;
    });
}
