#pragma once

#include "tarn_c_export.h"

#include <QString>

namespace TARN {
class TarnBase;
}

/**
 * The protocol handler library of the own protocol, loaded once per process on first use and kept loaded until
 * the process ends: requests on concurrent pool threads create and destroy their handler objects through it, so
 * no request can see the library's code go away under it.
 */
class TARN_C_EXPORT TarnHandlerLibrary
{
public:
    /// A new handler object, or nullptr when the library or its "create" entry cannot be loaded.
    static TARN::TarnBase* create();
    /// Destroys a handler that create() gave; nullptr is ignored.
    static void destroy(TARN::TarnBase* handler);
    /// Whether the library has been loaded in this process.
    static bool isLoaded();
    /// The file of the library in the application folder (without platform prefix or suffix).
    static QString path();
};
