#include "kiln_transfer_types.h"

namespace transfer_space {

QString taskKey(const FileInfo& file)
{
    return QStringLiteral("*%1*%2*%3*%4*%5*")
        .arg(file.fileName, file.fileDest, file.fileSrc, file.subCenterId, QString::number(file.cmdType));
}

FileInfo fromTask(const TarnTransTask& task)
{
    FileInfo file;
    file.fileId = task.fileId;
    file.taskUId = task.jobId;
    file.transferId = task.id;
    file.cmdType = task.type;
    file.fileDest = task.destPath;
    file.fileSrc = task.srcPath;
    file.fileName = task.name;
    file.totalSize = task.fileSize;
    file.subCenterId = task.config.serverId;
    file.reason = task.errorText;
    file.gateKey = task.userData;
    return file;
}

TarnTransTask newTask()
{
    TarnTransTask task;
    task.userData = -2;
    return task;
}

} // namespace transfer_space
