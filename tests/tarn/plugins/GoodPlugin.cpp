// A rate-control plug-in that marks the window when it starts and counts its objects.

#include "CccImplBase.h"
#include "TarnCcc.h"

namespace {

class MarkingControl : public TARN_CCC::CccImplBase
{
public:
    using CccImplBase::CccImplBase;
    void init() override
    {
        m_congestionWindow = 777.0;
        setSendPeriod(1.0);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) TARN_CCC::CccImplBase* create(TARN_CCC::TarnCcc* owner)
{
    return new MarkingControl(owner);
}

extern "C" __attribute__((visibility("default"))) void destroy(TARN_CCC::CccImplBase* object)
{
    delete object;
}
