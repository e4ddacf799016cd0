#pragma once

#include <QMetaType>
#include <QString>

/// One installer download of the client's update.
struct Update_Task
{
    bool success = false; ///< true once the installer is downloaded and its digest verified
    QString url;          ///< where the installer is downloaded from
    QString md5;          ///< the expected digest, hexadecimal, as the service sent it
    QString message;      ///< the failure text of the last download
};

Q_DECLARE_METATYPE(Update_Task)
