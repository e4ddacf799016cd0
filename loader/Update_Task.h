#pragma once

#include <QMetaType>
#include <QString>

namespace TYPE {

/// One package download of the loader.
struct Update_Task
{
    bool success = false; ///< true once the package is downloaded and verified
    QString url;
    QString md5;     ///< the expected digest, hexadecimal, as the service sent it
    QString message; ///< the failure text of the last download
};

} // namespace TYPE

Q_DECLARE_METATYPE(TYPE::Update_Task)
