#pragma once

#include "tarn_ccc_export.h"

#include <QObject>

namespace TARN_CCC {

/// Carries a pause or cancel received from the peer's rate control to the host, on the library's receiving thread.
class TARN_CCC_EXPORT TarnCccProxy : public QObject
{
    Q_OBJECT

public:
    explicit TarnCccProxy(QObject* parent = nullptr);
    ~TarnCccProxy() override;

Q_SIGNALS:
    void sigPause();
    void sigCancel();
};

} // namespace TARN_CCC
