#include "kiln_installer_starter.h"

kiln_installer_starter::~kiln_installer_starter() = default;

bool kiln_installer_starter::startDetached(const QString& program, const QString& workingDir)
{
    return kiln_shell::startDetached(program, QStringList(), workingDir);
}

kiln_shell::Result kiln_installer_starter::open(const QString& path)
{
    return kiln_shell::open(path);
}

kiln_shell::Result kiln_installer_starter::runAs(const QString& path)
{
    return kiln_shell::runAs(path);
}
