#include "kiln_privatefiles.h"

#include <QDir>
#include <QFile>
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
