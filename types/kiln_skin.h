#pragma once

#include "kiln_types_export.h"

#include <QString>

class QWidget;

/**
 * The skin resource file and the style sheets in it. A skin is one binary resource file "<application
 * dir>/skin/<name>.skin" (rcc -binary) holding ":/qss/<sheet>.qss" and the images the sheets use. A program
 * registers the current skin once at start (and again on a skin change); each skinned widget then loads its own
 * sheet in onChangedSkin().
 */
class KILN_TYPES_EXPORT kiln_skin
{
public:
    /// "<application dir>/skin/<name>.skin".
    static QString skinFile(const QString& name);
    /// The value of "kiln.skin/current" in the defaults file (empty when missing).
    static QString currentSkinName();

    /**
     * Registers the skin file of @p name as an external resource without mount prefix and then unregisters the
     * skin registered before by this function (so sheets of two skins never mix); when the new file cannot be
     * registered, the skin in use stays. A name with a path part is refused; an empty name is the file ".skin".
     * @return whether the file could be registered.
     */
    static bool registerSkin(const QString& name);
    /// The file registered by the last successful registerSkin(); empty when none is.
    static QString registeredSkinFile();

    /**
     * The content of ":/qss/<sheet>.qss" (UTF-8). @p found, when given, tells whether the sheet could be
     * opened; a missing sheet gives an empty text.
     */
    static QString styleSheet(const QString& sheet, bool* found = nullptr);
    /// Sets ":/qss/<sheet>.qss" as the style sheet of @p widget; leaves it unchanged when the sheet is missing.
    static bool applyStyleSheet(QWidget* widget, const QString& sheet);
};
