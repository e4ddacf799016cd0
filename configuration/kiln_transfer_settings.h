#pragma once

#include "kiln_configuration_export.h"

#include <QJsonDocument>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QVariantMap>

#include "kiln_auth_types.h"
#include "tarn_types.h"

/// Transfer lines of the user's region: method key ("ftp", "tarn", "aspera") -> line name -> server address.
using kiln_transfer_lines = QMap<QString, QMap<QString, QString>>;

/// The Aspera account of the transfer-credentials reply. Never logged.
struct kiln_aspera_account
{
    QString user;
    QString password;

    bool isComplete() const { return !user.isEmpty() && !password.isEmpty(); }
};

/// The service's speed limits per method, kilobytes per second (0 until the service has answered).
struct kiln_transfer_limits
{
    double tarnUpload = 0.0;
    double tarnDownload = 0.0;
    double asperaUpload = 0.0;
    double asperaDownload = 0.0;
};

/**
 * The transfer settings of one regional server: what the per-user file holds for it (with the common group
 * "kiln.transfer" as fall-back), the global transfer values of the defaults file, and the transfer configuration
 * they give. Plain values; the settings window drives it on the user-interface thread.
 */
class KILN_CONFIGURATION_EXPORT kiln_transfer_settings
{
public:
    /// Method numbers of the allowed set.
    enum AllowedNumber { AllowedFtp = 0, AllowedTarn = 1, AllowedAspera = 2 };

    struct Stored
    {
        QString transfertype;
        int verifymethod = 0;
        int ftpMaxUpload = 0;
        int ftpMaxDownload = 0;
        int ftpBufferSize = 0;
        QString ftpLink;
        int tarnUploadMode = 0;
        int tarnDownloadMode = 0;
        double tarnUploadRate = 0.0; ///< megabits per second
        double tarnDownloadRate = 0.0;
        QString tarnLink;
        int asperaUploadMode = 0;
        int asperaDownloadMode = 0;
        double asperaUploadRate = 0.0;
        double asperaDownloadRate = 0.0;
        QString asperaLink;
    };

    struct Globals
    {
        int mss = 0;
        QString asperaurl;
        int maxreconnect = 0;
        int uploadmaxconcurrence = 0;
        int downloadmaxoncurrence = 0;
        bool uploadconcurrent = false;
        bool downloadconcurrent = false;
    };

    /// "kiln.transfer.<server id>".
    static QString serverGroup(const QString& serverId);

    /// Reads the stored settings of @p serverId (null @p user: all empty) and the global values.
    void read(QSettings* user, QSettings& defaults, const QString& serverId);

    /**
     * The allowed set of a server transfer map, and the limits it gives. Only the methods of this map are allowed.
     */
    static QMap<int, QString> allowedMethods(const QVariantMap& serverMap, kiln_transfer_limits& limits);
    /**
     * Keeps the stored method when @p allowed holds it, otherwise takes the allowed method with the lowest number.
     * @return true when the method changed (the caller stores it).
     */
    bool ensureAllowed(const QMap<int, QString>& allowed);

    /// Stores the method under "transfertype" of the server's group.
    void storeMethod(QSettings& user, const QString& serverId) const;
    /**
     * Stores what Apply of the Transfer page keeps: verifymethod 1, the method and the keys of that method only.
     */
    void storeApplied(QSettings& user, const QString& serverId) const;

    /// The address of the method's chosen line, else of its first line by name; empty without lines.
    QString lineAddress(const QString& method, const kiln_transfer_lines& lines) const;
    /// The chosen line name of a method.
    QString chosenLine(const QString& method) const;

    /**
     * The transfer configuration of the stored method. The Aspera overwrite policies are read from @p defaults
     * now (4, 2, 3, 3 when missing).
     */
    TarnTransConfig build(const kiln_general_types::AuthSet::LoginInfo& login, const kiln_transfer_lines& lines,
                          const kiln_aspera_account& account, QSettings& defaults) const;

    /**
     * The Aspera account of a transfer-credentials reply. The password arrives wrapped: Base64 of a text that
     * holds a marker (Base64 of @p markerPrefix and the user name, "=" removed) inside the password's own Base64
     * with its "=" dropped. A reply that is not an object gives an empty account.
     */
    static kiln_aspera_account decodeSecret(const QJsonDocument& reply, const QString& userName,
                                            const QString& markerPrefix);
    /// The inverse of decodeSecret() for one password, as the service wraps it.
    static QString wrapSecret(const QString& password, const QString& userName, const QString& markerPrefix);

    Stored stored;
    Globals globals;
};
