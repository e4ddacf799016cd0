#include "kiln_user_settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include "kiln_damaged_file.h"
#include "kiln_paths.h"
#include "kiln_privatefiles.h"

QString kiln_user_settings_file::fileNamePart(const QString& userName)
{
    QString part;
    part.reserve(userName.size());
    for (int i = 0; i < userName.size(); ++i) {
        const QChar c = userName.at(i);
        const bool escaped = c == QLatin1Char('%') || c == QLatin1Char('/') || c == QLatin1Char('\\')
                             || c == QLatin1Char(':') || c.unicode() == 0 || (i == 0 && c == QLatin1Char('.'));
        if (escaped)
            part += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            part += c;
    }
    return part;
}

QString kiln_user_settings_file::path(const QString& userName)
{
    if (userName.isEmpty())
        return {};
    return kiln_paths::userConfigDir() + QStringLiteral("/conf/kiln_%1.ini").arg(fileNamePart(userName));
}

QString kiln_user_settings_file::templatePath()
{
    return kiln_paths::applicationPath(QStringLiteral("data/kiln_users.ini"));
}

std::unique_ptr<QSettings> kiln_user_settings_file::open(const QString& userName, QString* setAside)
{
    const QString file = path(userName);
    if (file.isEmpty())
        return nullptr;
    if (!QFileInfo::exists(file)) {
        kiln_privatefiles::makeFolder(QFileInfo(file).absolutePath());
        placeTemplate(file);
    } else if (!isSound(file)) {
        // Read as it is, every setting would silently fall back to its default; kept aside, nothing of it is lost.
        const QString aside = kiln_damaged_file::setAside(file);
        if (!aside.isEmpty())
            placeTemplate(file);
        if (setAside)
            *setAside = aside;
    }
    // The copied template kept the installation's read-only mode, and a file of an older version may still be
    // readable by others: the user's copy is writable, and the user's only. QSettings keeps that mode.
    kiln_privatefiles::restrictFile(file);
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

void kiln_user_settings_file::placeTemplate(const QString& file)
{
    // Without a template QSettings makes the file itself, readable by all until open() narrows it: an empty one
    // reads as no settings at all.
    if (!kiln_privatefiles::copyFile(templatePath(), file))
        kiln_privatefiles::makeFile(file);
}

bool kiln_user_settings_file::isSound(const QString& file)
{
    QFile in(file);
    // Nothing to judge by: the file stays as it is.
    if (!in.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = in.readAll();
    // A settings file is text: NUL bytes or bytes that are no UTF-8 make it no settings file.
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (bytes.contains('\0') || state.invalidChars > 0)
        return false;
    return !QSettings(file, QSettings::IniFormat).allKeys().isEmpty();
}
