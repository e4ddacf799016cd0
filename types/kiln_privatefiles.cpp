#include "kiln_privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;

} // namespace

namespace kiln_privatefiles {

bool restrictFile(const QString& path)
{
    return QFile::setPermissions(path, kOwnerFile);
}

void restrictFiles(const QString& path)
{
    if (path.isEmpty())
        return;
    for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        restrictFile(entry.filePath());
}

bool makeFolder(const QString& path)
{
    return QDir().mkpath(path) && QFile::setPermissions(path, kOwnerFolder);
}

bool commit(QSaveFile& file)
{
    // The permissions go to the temporary file that the commit renames into place.
    return file.setPermissions(kOwnerFile) && file.commit();
}

} // namespace kiln_privatefiles
