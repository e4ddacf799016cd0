#include "tarn_c_handlerlibrary.h"

#include "TarnLibrary.h"
#include "kiln_paths.h"
#include "tarn_c_log.h"

#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

TarnHandlerLibrary::Entries TarnHandlerLibrary::load()
{
    static QMutex mutex;
    // The libraries stay loaded for the rest of the process, and so their entries stay valid.
    static QHash<QString, Entries> loaded;
    const QString file = path();
    const QMutexLocker lock(&mutex);
    const auto known = loaded.constFind(file);
    if (known != loaded.constEnd())
        return *known;
    QLibrary library(file);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        TARN_LOG(tarn_log::Error, QStringLiteral("loading %1 failed: %2").arg(file, library.errorString()));
        return {};
    }
    Entries entries;
    entries.create = reinterpret_cast<TARN::TarnBase* (*)()>(TARN::ownSymbol(library, "create"));
    entries.destroy = reinterpret_cast<void (*)(TARN::TarnBase*)>(TARN::ownSymbol(library, "destroy"));
    if (!entries.create || !entries.destroy) {
        TARN_LOG(tarn_log::Error, QStringLiteral("%1 lacks create or destroy").arg(file));
        return {};
    }
    loaded.insert(file, entries);
    return entries;
}

QString TarnHandlerLibrary::path()
{
    // Code is loaded from the program folder only, never from the working directory or the library path.
    return kiln_paths::applicationPath(QStringLiteral("tarn_2_0_0"));
}
