#include "kiln_runjob.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <sys/stat.h>

/// kiln_process <parameter file>: runs the job of the file, writes its status file, removes the parameter file.
int main(int argc, char* argv[])
{
    // What an analysis writes (its result, what its scripts leave beside it, the status file) names the user's
    // scenes and assets: the analyser and its children make it for the user alone from its first byte, however
    // they make their files. This process exists only to run them.
    ::umask(S_IRWXG | S_IRWXO);
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: kiln_process <parameter file>\n");
        return 2;
    }
    const QString paramFile = arguments.at(1);
    kiln_runjob job;
    const bool loaded = job.load(paramFile);
    QFile::remove(paramFile);
    if (!loaded) {
        std::fprintf(stderr, "kiln_process: unreadable parameter file\n");
        return 2;
    }
    const kiln_runjob::Status status = job.run();
    // The engine reads the file once this process has gone, so it must be complete by then.
    QSaveFile out(job.statusFile());
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    out.write(QByteArray::number(static_cast<int>(status)));
    return out.commit() ? 0 : 2;
}
