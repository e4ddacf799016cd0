#include "UpdateCapture.h"

#include "kiln_update.h"

#include <QFile>

UpdateCapture::UpdateCapture()
{
    kiln_update::setStarter(this);
    kiln_update::setQuitRequest([this] { ++quitRequests; });
}

UpdateCapture::~UpdateCapture()
{
    kiln_update::setStarter(nullptr);
    kiln_update::setQuitRequest({});
}

void UpdateCapture::record(const QString& call, const QString& path)
{
    calls << call;
    program = path;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        startedBytes = file.readAll();
}

bool UpdateCapture::startDetached(const QString& path, const QString& folder)
{
    record("detached", path);
    workingDir = folder;
    return detachedResult;
}

kiln_shell::Result UpdateCapture::open(const QString& path)
{
    record("open", path);
    return openResult;
}

kiln_shell::Result UpdateCapture::runAs(const QString& path)
{
    record("runas", path);
    return runAsResult;
}
