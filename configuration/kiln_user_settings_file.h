#pragma once

#include "kiln_configuration_export.h"

#include <QSettings>
#include <QString>

#include <memory>

/// The per-user settings file: its name, and its creation from the template in the data folder.
class KILN_CONFIGURATION_EXPORT kiln_user_settings_file
{
public:
    /**
     * The user name as it appears in the file name: "%", "/", "\\", ":", NUL and a leading "." are written as
     * "%XX", so no user name can leave the folder or hide the file; every other name is kept as it is.
     */
    static QString fileNamePart(const QString& userName);
    /// "<configuration folder>/Skyvane Render Farm/conf/kiln_<user>.ini"; empty for an empty user name.
    static QString path(const QString& userName);
    /// "<application dir>/data/kiln_users.ini".
    static QString templatePath();
    /**
     * Opens the user's file, first copying the template when the file does not exist yet (a missing template
     * gives an empty file). A file that is empty, holds no key or is no text (garbage) is set aside
     * ("<file>.damaged-<time>", @p setAside gets that name) and made again from the template. Null for an empty
     * user name.
     */
    static std::unique_ptr<QSettings> open(const QString& userName, QString* setAside = nullptr);

private:
    static void placeTemplate(const QString& file);
    /// Whether @p file reads as a settings file: text with at least one key (a file it cannot read counts as one).
    static bool isSound(const QString& file);
};
