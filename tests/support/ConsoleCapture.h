#pragma once

#include <QByteArray>
#include <QString>

/**
 * Sends what the process writes to standard output and standard error into a file while it lives (a program started
 * meanwhile inherits them), for code that reports on the console. The streams are flushed at both ends.
 */
class ConsoleCapture
{
public:
    explicit ConsoleCapture(const QString& file);
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    /// Ends the capture and gives what was written.
    QByteArray text();

private:
    void restore();

    QString m_file;
    int m_out = -1;
    int m_err = -1;
};
