#pragma once

#include "kiln_types_export.h"

#include <QString>

class QTranslator;

/**
 * Translation files of the client: "<application dir>/language/<file>", named like
 * "kiln_amberfield_client_en_US.qm". The file name, as stored under "kiln.general/language", also selects
 * language-dependent material (update notes, the first-run guide's pictures).
 */
class KILN_TYPES_EXPORT kiln_language
{
public:
    static QString englishFile();            ///< "kiln_amberfield_client_en_US.qm"
    static QString simplifiedChineseFile();  ///< "kiln_amberfield_client_zh_CN.qm"
    static QString traditionalChineseFile(); ///< "kiln_amberfield_client_zh_TW.qm"

    /// "<application dir>/language".
    static QString languageDir();
    /// The value of "kiln.general/language" in the defaults file (empty when missing).
    static QString currentFile();
    /// Loads "<application dir>/language/<file>" into @p translator; a file name with a path part is refused.
    static bool load(QTranslator* translator, const QString& file);
};
