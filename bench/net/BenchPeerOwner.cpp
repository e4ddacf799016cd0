// The owner lookup of accepted connections while many are held: the kernel asked per connection, and the socket
// tables (where the kernel refuses the query) read once for a burst, against a read of the tables per lookup.
// Usage: bench_peerowner [connections]; prints microseconds per lookup and the ratios.
#include "kiln_listener.h"
#include "kiln_peerowner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// A read per lookup costs the whole table each time: it is timed over this many connections only.
const size_t kReadPerLookupSample = 200;

// Microseconds per lookup of the accepted connections; -1 when one came out wrong.
double perLookupUs(const std::vector<QTcpSocket*>& accepted, bool tablesOnly, bool readPerLookup)
{
    kiln_peerowner owners;
    owners.setTablesOnlyForTest(tablesOnly);
    const size_t looked = readPerLookup ? qMin(accepted.size(), kReadPerLookupSample) : accepted.size();
    QElapsedTimer clock;
    clock.start();
    for (size_t i = 0; i < looked; ++i) {
        if (readPerLookup)
            owners.forgetTables();
        if (owners.ownerOf(accepted[i]->socketDescriptor()) != qint64(::getuid()))
            return -1;
    }
    return double(clock.nsecsElapsed()) / 1000.0 / double(looked);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    rlimit limit{rlim_t(2 * count + 100), rlim_t(2 * count + 100)};
    if (count <= 0 || ::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        std::fprintf(stderr, "cannot hold %d connections\n", count);
        return 1;
    }
    QString error;
    const qintptr listening = kiln_listener::listenOnLoopback(0, count, &error);
    QTcpServer server;
    if (listening < 0 || !server.setSocketDescriptor(listening))
        return 1;
    server.setMaxPendingConnections(count);
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    std::vector<QTcpSocket*> accepted;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(server.serverAddress(), server.serverPort());
    }
    QElapsedTimer waiting;
    waiting.start();
    while (int(accepted.size()) < count && waiting.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        while (server.hasPendingConnections())
            accepted.push_back(server.nextPendingConnection());
    }
    if (int(accepted.size()) < count) {
        std::fprintf(stderr, "only %d of %d connections came\n", int(accepted.size()), count);
        return 1;
    }
    const double query = perLookupUs(accepted, false, false);
    const double batch = perLookupUs(accepted, true, false);
    const double perRead = perLookupUs(accepted, true, true);
    if (query < 0 || batch < 0 || perRead < 0) {
        std::fprintf(stderr, "a lookup found the wrong owner\n");
        return 1;
    }
    std::printf("%d connections held, per accepted connection:\n", count);
    std::printf("  kernel query:                      %9.1f us\n", query);
    std::printf("  socket tables, one read per burst: %9.1f us\n", batch);
    std::printf("  socket tables, one read per lookup:%9.1f us (%.0fx the burst read, %.0fx the query)\n", perRead,
                perRead / batch, perRead / query);
    return 0;
}
