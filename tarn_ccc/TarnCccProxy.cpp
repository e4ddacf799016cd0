#include "TarnCccProxy.h"

namespace TARN_CCC {

TarnCccProxy::TarnCccProxy(QObject* parent)
    : QObject(parent)
{
}

TarnCccProxy::~TarnCccProxy() = default;

} // namespace TARN_CCC
