#pragma once

#include <QString>
#include <QStringList>

/**
 * The scene files of the main program's command line. They are the first pass's work only: a pass after a lost
 * connection or a new log-in (possibly as another user) would otherwise analyse and submit them again.
 */
class kiln_passinput
{
public:
    /// @p callerFolder is where the program was started; relative names are taken from there.
    explicit kiln_passinput(const QString& callerFolder);

    /// The scene files of @p arguments (the command line without the program) on the first call, none after.
    QStringList take(const QStringList& arguments);

private:
    QString m_callerFolder;
    bool m_taken = false;
};
