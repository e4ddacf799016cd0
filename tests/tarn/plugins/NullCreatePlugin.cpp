// A rate-control plug-in whose "create" makes nothing.

#include "CccImplBase.h"

extern "C" __attribute__((visibility("default"))) TARN_CCC::CccImplBase* create(TARN_CCC::TarnCcc*)
{
    return nullptr;
}
