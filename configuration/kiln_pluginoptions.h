#pragma once

#include "kiln_configuration_export.h"

#include <QHash>
#include <QJsonDocument>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include "kiln_httpparam.h"

class kiln_http;
class QJsonArray;
class QProcess;

/// One plug-in file that the service offers and the client folder lacks or holds in another version.
struct PluginFileEntry
{
    QString url;
    QString destinationFolder; ///< the local file's folder in the client folder
    QString fileName;          ///< the local file's name (equal to the address's last segment)
    QString md5;               ///< lower-case hexadecimal, as the service announced it
    QString stagingFolder;     ///< where the download lands before it is checked
};

/**
 * The DCC plug-in installer of the settings window: puts the 3ds Max plug-in into every found 3ds Max
 * installation and the start script into every Cinema 4D installation, keeps the shared plug-in folder
 * ("Orvo Rendering" under the machine-wide data folder) with its settings file kiln_plugin.ini, and updates the
 * plug-in files of the client folder from the service.
 *
 * Copies into folders the user may not write go through the elevated copy program kiln_copy_file: a parameter
 * file in the client folder, the program started elevated, a bounded wait for it, its result file read back.
 */
class KILN_CONFIGURATION_EXPORT kiln_pluginoptions : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_pluginoptions)

public:
    /// Answers a question or shows a message: (text, show OK, show Cancel) -> accepted.
    using MessagePresenter = std::function<bool(const QString&, bool, bool)>;

    kiln_pluginoptions(kiln_http* http, QObject* parent);
    ~kiln_pluginoptions() override;

    /// Installs the plug-in into one 3ds Max installation; mode 1: the user asked, otherwise automatic.
    bool installPlugin(const QString& name, const QString& installFolder, int mode);
    /// Whether that installation carries the plug-in and the shared folder is complete.
    bool isPluginInstalled(const QString& name, const QString& installFolder);
    /// Writes kiln_plugin.ini and completes the shared folder.
    void writePluginIni();
    /// Copies a file or a whole folder tree into @p destination through the copy program; true on its result 0.
    bool copyWithElevation(const QString& source, const QString& destination);

    /// "<machine-wide data folder>/Orvo Rendering", shared with the DCC plug-ins.
    static QString sharedFolder();
    QString port() const { return m_port; }
    bool updateInProgress() const { return m_updateInProgress; }

    /// How long a copy program may run before the request gives up (default 5 minutes).
    void setCopyDeadlineMs(int ms) { m_copyDeadlineMs = ms; }
    /// Replaces the skinned message box (tests); an empty function restores it.
    void setMessagePresenter(MessagePresenter presenter) { m_presenter = std::move(presenter); }

Q_SIGNALS:
    /// A log line: level (300 error, 400 warning, 600 information, 700 debug), text, source file, line.
    void sigLog(int logLevel, QString strLog, const wchar_t* func, int line);
    /// The user wants the plug-ins installed now.
    void sigDownloadPluginScriptFinish();
    /// A status text for the main window's plug-in display; empty clears it.
    void sigUpdateStatus(QString strMsg = QString());

public Q_SLOTS:
    /// The plug-in endpoint's configuration {"port": port}: rewrites kiln_plugin.ini with a fresh json folder.
    void onUpdateMaxPluginCfg(QVariantMap config);
    /// Writes the Cinema 4D start script and places it into "<installFolder>/plugins".
    void onCopyC4dPyp(QString installFolder, QString pythonKey);
    /// Asks the service for the current plug-in files (request 4012).
    void onUpdateAllPluginsScripts();
    void onGetUpdatePluginsRep(QJsonDocument document);
    void onDownloadPluginScriptFinished(kiln_httpparam request, QByteArray data, QString savedPath);

private:
    // Installation
    bool copySupportFiles();
    static bool copyDirectory(const QString& source, const QString& target, bool overwrite);
    QString pluginLanguage() const;
    bool showMessage(const QString& text, bool showOk, bool showCancel);
    void reportInstallFailure(const QString& name, int mode);
    void log(int level, const QString& text, const wchar_t* file, int line);

    // Elevated copy
    bool startElevated(const QString& program, const QString& parameters, QProcess& process);
    QString writeCopyParams(const QString& source, const QString& destination, const QString& resultFile);
    int readCopyResult(const QString& resultFile);

    // Update from the service
    QList<PluginFileEntry> entriesOfReply(const QJsonArray& data);
    void startDownloads();
    bool installDownloaded(const PluginFileEntry& entry, const QString& savedPath);
    void finishUpdate();
    void endUpdate(const QString& status = QString());

    QString m_port = QStringLiteral("9999");
    QObject* m_parent = nullptr;
    kiln_http* m_http = nullptr;
    int m_expectedDownloads = 0;
    bool m_updateInProgress = false;
    QStringList m_failedDownloads;

    int m_completed = 0;
    QString m_updateTag;                       ///< the user value that marks this run's downloads
    QHash<QString, PluginFileEntry> m_entries; ///< by staging path
    int m_copyDeadlineMs = 5 * 60 * 1000;
    MessagePresenter m_presenter;
};
