#include "kiln_language.h"

#include <QTranslator>

#include "kiln_paths.h"
#include "kiln_safename.h"
#include "kiln_types.h"

QString kiln_language::englishFile()
{
    return QStringLiteral("kiln_amberfield_client_en_US.qm");
}

QString kiln_language::simplifiedChineseFile()
{
    return QStringLiteral("kiln_amberfield_client_zh_CN.qm");
}

QString kiln_language::traditionalChineseFile()
{
    return QStringLiteral("kiln_amberfield_client_zh_TW.qm");
}

QString kiln_language::languageDir()
{
    return kiln_paths::applicationPath(QStringLiteral("language"));
}

QString kiln_language::currentFile()
{
    return kiln_types::getValue(QStringLiteral("kiln.general/language"), kiln_paths::defaultIniFile());
}

bool kiln_language::load(QTranslator* translator, const QString& file)
{
    const QString path = kiln_safename::childPath(languageDir(), file);
    if (!translator || path.isEmpty())
        return false;
    return translator->load(path);
}
