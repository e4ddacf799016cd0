#include "tarn_c_handlerlibrary.h"

#include "TarnBase.h"
#include "kiln_paths.h"
#include "tarn_c_log.h"

#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

namespace {

using CreateFn = TARN::TarnBase* (*)();
using DestroyFn = void (*)(TARN::TarnBase*);

struct Entries
{
    CreateFn create = nullptr;
    DestroyFn destroy = nullptr;
    bool loaded = false;
};

// Resolved once under the lock; the library object is never unloaded, so the entries stay valid.
const Entries& entries()
{
    static QMutex mutex;
    static Entries resolved;
    static bool tried = false;
    const QMutexLocker lock(&mutex);
    if (tried)
        return resolved;
    tried = true;
    static QLibrary library(TarnHandlerLibrary::path());
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        TARN_LOG(tarn_log::Error,
                 QStringLiteral("loading %1 failed: %2").arg(library.fileName(), library.errorString()));
        return resolved;
    }
    resolved.create = reinterpret_cast<CreateFn>(library.resolve("create"));
    resolved.destroy = reinterpret_cast<DestroyFn>(library.resolve("destroy"));
    resolved.loaded = resolved.create && resolved.destroy;
    return resolved;
}

} // namespace

TARN::TarnBase* TarnHandlerLibrary::create()
{
    const Entries& e = entries();
    return e.loaded ? e.create() : nullptr;
}

void TarnHandlerLibrary::destroy(TARN::TarnBase* handler)
{
    const Entries& e = entries();
    if (handler && e.loaded)
        e.destroy(handler);
}

bool TarnHandlerLibrary::isLoaded()
{
    return entries().loaded;
}

QString TarnHandlerLibrary::path()
{
    // Code is loaded from the program folder only, never from the working directory or the library path.
    return kiln_paths::applicationPath(QStringLiteral("tarn_2_0_0"));
}
