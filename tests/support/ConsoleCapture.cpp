#include "ConsoleCapture.h"

#include <QFile>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

ConsoleCapture::ConsoleCapture(const QString& file)
    : m_file(file)
{
    std::fflush(stdout);
    std::fflush(stderr);
    m_out = ::dup(STDOUT_FILENO);
    m_err = ::dup(STDERR_FILENO);
    const int target = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(target, STDOUT_FILENO);
    ::dup2(target, STDERR_FILENO);
    ::close(target);
}

ConsoleCapture::~ConsoleCapture()
{
    restore();
}

QByteArray ConsoleCapture::text()
{
    restore();
    QFile file(m_file);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ConsoleCapture::restore()
{
    if (m_out < 0)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(m_out, STDOUT_FILENO);
    ::dup2(m_err, STDERR_FILENO);
    ::close(m_out);
    ::close(m_err);
    m_out = m_err = -1;
}
