// A rate-control plug-in without "destroy": its owner deletes the object.

#include "CccImplBase.h"
#include "TarnCcc.h"

namespace {

class WindowControl : public TARN_CCC::CccImplBase
{
public:
    using CccImplBase::CccImplBase;
    void init() override { m_congestionWindow = 555.0; }
};

} // namespace

extern "C" __attribute__((visibility("default"))) TARN_CCC::CccImplBase* create(TARN_CCC::TarnCcc* owner)
{
    return new WindowControl(owner);
}
