// Helper of the killed-writer test: writes upload-file rows through the upload store in batches of 500, flushing
// after each batch, and prints "flushed <rows>" once each batch is committed. It runs until it is killed.
// The application and configuration folders come from the environment (KILN_APPLICATION_DIR, XDG_CONFIG_HOME).
#include <QCoreApplication>

#include <cstdio>

#include "KNUploadDB.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    KNUploadDB store;
    store.SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
    if (!store.IsReady())
        return 1;
    store.SetQueueLimit(1000000);
    std::printf("path %s\n", qPrintable(store.DatabasePath()));
    std::fflush(stdout);
    for (int batch = 0;; ++batch) {
        QList<kiln_upload_types::File> files;
        for (int i = 0; i < 500; ++i) {
            kiln_upload_types::File f;
            f.FileId = QStringLiteral("b%1-%2").arg(batch).arg(i);
            f.FileSrc = QStringLiteral("/scenes/texture_%1_%2.exr").arg(batch).arg(i);
            f.FileSize = i;
            files << f;
        }
        store.SlotAddRecords(store.UploadFilesToRecords(files), DB_Space::TB_UPLOAD_FILES);
        store.Flush();
        std::printf("flushed %d\n", (batch + 1) * 500);
        std::fflush(stdout);
    }
}
