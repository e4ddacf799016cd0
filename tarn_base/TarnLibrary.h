#pragma once

#include "tarn_base_export.h"

#include <QFunctionPointer>

class QLibrary;

namespace TARN {

/**
 * The symbol @p name that the loaded @p library defines itself, or null. A plain resolve also finds the symbols of
 * the libraries it depends on: a plug-in without its own "destroy" would get the protocol base's.
 */
TARN_BASE_EXPORT QFunctionPointer ownSymbol(QLibrary& library, const char* name);

} // namespace TARN
