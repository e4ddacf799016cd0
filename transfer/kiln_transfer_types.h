#pragma once

// The file records through which the upload and download bridges speak to the transfer facade, and their
// conversion to and from the transfer client's tasks.

#include "kiln_transfer_export.h"
#include "tarn_types.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

namespace transfer_space {

struct FileInfo
{
    QString fileId;
    QString taskUId; ///< the render job or task the file belongs to; the group key in serial mode
    QString fileName;
    QString fileSrc;
    QString fileDest;
    QString subCenterId; ///< whose transfer configuration the file uses
    QString reason;
    QDateTime beginTime;
    QDateTime endTime;
    int cmdType = TARN_DOWNLOAD;
    qint64 transferId = 0;
    qint64 totalSize = 0;
    qint64 gateKey = 0;
    int status = 0; ///< serial mode only: 32 paused, 64 cancelled, 4096 finished, 8192 failed
    bool cover = false;
};

enum Mode { NormalMode = 0, SerialMode = 1 };

// End states of a task in serial mode.
enum EndStatus : int { Paused = 32, Cancelled = 64, Finished = 4096, Failed = 8192 };

// "*name*dest*src*subCenter*cmdType*": two records with the same key are the same file of one direction.
KILN_TRANSFER_EXPORT QString taskKey(const FileInfo& file);

// The record of a task, as every event of the client comes back.
KILN_TRANSFER_EXPORT FileInfo fromTask(const TarnTransTask& task);

// A task the facade builds: the client's defaults, but a gate key of -2.
KILN_TRANSFER_EXPORT TarnTransTask newTask();

} // namespace transfer_space

using FileInfo = transfer_space::FileInfo;

// A value type that no code reads; it exists for the core's status signal.
using TransferState = qint32;

Q_DECLARE_METATYPE(transfer_space::FileInfo)
Q_DECLARE_METATYPE(transfer_space::Mode)
