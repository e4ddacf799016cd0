#include "TarnLibrary.h"

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace TARN {

QFunctionPointer ownSymbol(QLibrary& library, const char* name)
{
    const QFunctionPointer symbol = library.resolve(name);
    Dl_info info{};
    if (!symbol || dladdr(reinterpret_cast<void*>(symbol), &info) == 0 || !info.dli_fname)
        return nullptr;
    const QString definedIn = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    return definedIn == QFileInfo(library.fileName()).canonicalFilePath() ? symbol : nullptr;
}

} // namespace TARN
