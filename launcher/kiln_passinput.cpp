#include "kiln_passinput.h"

#include "kiln_launch.h"

kiln_passinput::kiln_passinput(const QString& callerFolder)
    : m_callerFolder(callerFolder)
{
}

QStringList kiln_passinput::take(const QStringList& arguments)
{
    if (m_taken)
        return QStringList();
    m_taken = true;
    return kiln_launch::inputFilesOf(arguments, m_callerFolder);
}
