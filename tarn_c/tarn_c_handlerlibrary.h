#pragma once

#include "tarn_c_export.h"

#include <QString>

namespace TARN {
class TarnBase;
}

/**
 * The protocol handler library of the own protocol, loaded once per process (per file: the application folder
 * decides which) on first use and kept loaded until the process ends: requests on concurrent pool threads create
 * and destroy their handler objects through its entries, so no request can see the library's code go away under
 * it. A library that cannot be loaded is tried again by the next request.
 */
class TARN_C_EXPORT TarnHandlerLibrary
{
public:
    struct Entries
    {
        TARN::TarnBase* (*create)() = nullptr;
        void (*destroy)(TARN::TarnBase*) = nullptr;
    };

    /// The entries of the library in the application folder; empty ones when it or an entry cannot be loaded.
    static Entries load();
    /// The file of the library in the application folder (without platform prefix or suffix).
    static QString path();
};
