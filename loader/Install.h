#pragma once

#include <QObject>
#include <QString>

/**
 * Installs a verified update package: unpacks it with 7-Zip in the staging folder and copies the folder it holds
 * over the application folder. Lives on the loader window's worker thread and reports only by signal.
 */
class Install : public QObject
{
    Q_OBJECT

public:
    explicit Install(QObject* parent = nullptr);

    /// Copies the tree @p from into @p to, replacing files of the same name when @p overwrite is set. Stops at the
    /// first file or folder that cannot be written and returns false; what was copied before stays.
    bool copyDirectoryFiles(const QString& from, const QString& to, bool overwrite);
    /// How long 7-Zip may take before the install counts as failed (default 30 minutes).
    void setUnpackTimeout(int ms) { m_unpackTimeoutMs = ms; }

Q_SIGNALS:
    /// Progress of the copy in percent (nested folders count too, so it may pass 100); @p over at the end of a
    /// complete install.
    void SigInstallProgress(int percent, bool over);
    /// Declared for the window's interface; never emitted.
    void SigUpdateIntroduction(QString text);
    /// The install failed: nothing or only part of the package was copied, and nothing reports success.
    void SigInstallFailed(QString message);

public Q_SLOTS:
    /// Installs the package downloaded from @p url.
    void slotStartInstall(QString url);

private:
    bool unpack(const QString& archive, const QString& folder, QString* error);

    bool m_firstCall = true;
    int m_subfolders = 0;
    int m_entered = 0;
    int m_unpackTimeoutMs = 30 * 60 * 1000;
    QString m_copyError;
};
