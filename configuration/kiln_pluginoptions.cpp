// The DCC plug-in installer: 3ds Max plug-in, shared plug-in folder, kiln_plugin.ini and the Cinema 4D start script.
#include "kiln_pluginoptions.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QSettings>

#include "kiln_commondata.h"
#include "kiln_configuration_logging.h"
#include "kiln_http.h"
#include "kiln_log.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_paths.h"
#include "kiln_types.h"

namespace {

#ifdef Q_OS_WIN
const QStringList kSevenZipFiles{QStringLiteral("7z.exe"), QStringLiteral("7z.dll")};
#else
// Debian's 7-Zip is the single program 7zz; the 3ds Max plug-in runs "<shared folder>/7-Zip/7zz".
const QStringList kSevenZipFiles{QStringLiteral("7zz")};
#endif

const QString kAnalysisScript = QStringLiteral("MaxRenderGlobalsParser.mse");

QString clientFolder()
{
    return kiln_paths::applicationDir();
}

QString defaultIni()
{
    return kiln_paths::defaultIniFile();
}

QString pluginIniFile()
{
    return kiln_pluginoptions::sharedFolder() + QStringLiteral("/script/kiln_plugin.ini");
}

QString jsonFolder()
{
    return kiln_pluginoptions::sharedFolder() + QStringLiteral("/json");
}

/// A Python string literal holding @p text exactly, whatever quotes, backslashes or control characters it has.
QString pythonLiteral(const QString& text)
{
    QString literal = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            literal += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            literal += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            literal += c;
    }
    return literal + QLatin1Char('\'');
}

} // namespace

kiln_pluginoptions::kiln_pluginoptions(kiln_http* http, QObject* parent)
    : QObject(parent)
    , m_parent(parent)
    , m_http(http)
{
    qRegisterMetaType<kiln_httpparam>("kiln_httpparam");
    if (m_http) {
        connect(m_http, &kiln_http::sigGetUpdateSubfilesRep, this, &kiln_pluginoptions::onGetUpdatePluginsRep);
        connect(m_http, &kiln_http::sigDownloadDoneRep, this, &kiln_pluginoptions::onDownloadPluginScriptFinished);
    }
}

kiln_pluginoptions::~kiln_pluginoptions() = default;

QString kiln_pluginoptions::sharedFolder()
{
    return QString::fromStdString(kiln_commondata::pluginRootFolder());
}

void kiln_pluginoptions::log(int level, const QString& text, const wchar_t* file, int line)
{
    Q_EMIT sigLog(level, text, file, line);
}

bool kiln_pluginoptions::showMessage(const QString& text, bool showOk, bool showCancel)
{
    if (m_presenter)
        return m_presenter(text, showOk, showCancel);
    kiln_messagebox_dialog box(m_parent != nullptr, nullptr);
    box.setText(text);
    box.setButtonVisible(QStringLiteral("ok"), showOk);
    box.setButtonVisible(QStringLiteral("cancel"), showCancel);
    return box.exec() == 1;
}

QString kiln_pluginoptions::pluginLanguage() const
{
    const QString language = kiln_types::getValue(QStringLiteral("kiln.general/language"), defaultIni());
    if (language == QLatin1String("kiln_amberfield_client_zh_CN.qm")
        || language == QLatin1String("kiln_amberfield_client_zh_TW.qm"))
        return QStringLiteral("cn");
    return QStringLiteral("en");
}

bool kiln_pluginoptions::installPlugin(const QString& name, const QString& installFolder, int mode)
{
    if (name.isEmpty() || installFolder.isEmpty() || !QFileInfo(installFolder).isDir())
        return false;
    if (!name.startsWith(QLatin1String("3ds Max"), Qt::CaseInsensitive)) {
        qCDebug(lcConfiguration) << "not supported application" << name;
        return false;
    }
    const QStringList words = name.split(QLatin1Char(' '));
    if (words.size() < 3) {
        log(kiln_log::Error, QStringLiteral("Error max version: %1").arg(name), KILN_LOG_HERE);
        return false;
    }
    const QString maxName = words.mid(0, 3).join(QLatin1Char(' '));
    const QString year = words.at(2);
    const QString language = pluginLanguage();
    const QString buildFolder =
        clientFolder() + QStringLiteral("/plugins/3dsmax/") + maxName + QLatin1Char('/') + language;
    const QString pluginFile = buildFolder + QStringLiteral("/Orvo_Rendering_%1.gup").arg(year);
    const QString configFolder = clientFolder() + QStringLiteral("/plugins/3dsmax/plugcfg");
    if (!QFileInfo::exists(pluginFile) || !QFileInfo::exists(configFolder + QStringLiteral("/kiln_plugin.ini"))) {
        qCDebug(lcConfiguration) << "plug-ins do not exist for" << name;
        log(kiln_log::Error, QStringLiteral("Plugins for %1 not exist!!").arg(name), KILN_LOG_HERE);
        return false;
    }

    const QString target = installFolder + QStringLiteral("plugins/");
    const QString scriptFolder = sharedFolder() + QStringLiteral("/script");
    const QString otherLanguage =
        target + (language == QLatin1String("cn") ? QStringLiteral("en-US") : QStringLiteral("zh-CN"));
    if (QFileInfo(otherLanguage).isDir() && !QDir(otherLanguage).removeRecursively()) {
        log(kiln_log::Error, QStringLiteral("Plugins for %1 remove res failed!").arg(name), KILN_LOG_HERE);
        reportInstallFailure(name, mode);
        return false;
    }
    QDir().mkpath(target);
    QDir().mkpath(scriptFolder);
    if (copyWithElevation(buildFolder, target) && copyWithElevation(configFolder, scriptFolder))
        return true;
    reportInstallFailure(name, mode);
    return false;
}

void kiln_pluginoptions::reportInstallFailure(const QString& name, int mode)
{
    const QString text = QStringLiteral("Plugins for %1 install failed!").arg(name);
    qCDebug(lcConfiguration) << text;
    if (mode == 1) {
        log(kiln_log::Error, text, KILN_LOG_HERE);
        showMessage(QObject::tr("Update plugin for %1 falied! \nPlease close %1 application and try again!").arg(name),
                    true, false);
    } else {
        Q_EMIT sigUpdateStatus(tr("Automatic Install plugin failed, please install manually"));
    }
}

bool kiln_pluginoptions::isPluginInstalled(const QString& name, const QString& installFolder)
{
    if (!name.startsWith(QLatin1String("3ds max"), Qt::CaseInsensitive)) {
        log(kiln_log::Debug, QStringLiteral("Not support plugins for %1.").arg(name), KILN_LOG_HERE);
        return false;
    }
    const QStringList words = name.split(QLatin1Char(' '));
    if (words.size() < 3)
        return false;
    const QString pluginFile = installFolder + QStringLiteral("plugins/Orvo_Rendering_%1.gup").arg(words.at(2));
    const QStringList required{pluginFile, pluginIniFile(),
                               sharedFolder() + QStringLiteral("/7-Zip/") + kSevenZipFiles.first(),
                               sharedFolder() + QStringLiteral("/script/") + kAnalysisScript};
    for (const QString& file : required) {
        if (!QFileInfo::exists(file)) {
            log(kiln_log::Debug, QStringLiteral("File %1 or %2 not exist!").arg(pluginFile, pluginIniFile()),
                KILN_LOG_HERE);
            return false;
        }
    }
    return true;
}

bool kiln_pluginoptions::copyDirectory(const QString& source, const QString& target, bool overwrite)
{
    QDir targetDir(target);
    if (!targetDir.exists() && !QDir().mkdir(targetDir.absolutePath()))
        return false;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString to = targetDir.filePath(entry.fileName());
        if (entry.isDir()) {
            if (!copyDirectory(entry.filePath(), to, overwrite))
                return false;
            continue;
        }
        if (QFileInfo::exists(to)) {
            if (!overwrite)
                continue;
            QFile::remove(to);
        }
        if (!QFile::copy(entry.filePath(), to))
            return false;
    }
    return true;
}

bool kiln_pluginoptions::copySupportFiles()
{
    const QString sevenZipFolder = clientFolder() + QStringLiteral("/7z");
    const bool haveSevenZip = std::any_of(kSevenZipFiles.cbegin(), kSevenZipFiles.cend(), [&](const QString& file) {
        return QFileInfo::exists(sevenZipFolder + QLatin1Char('/') + file);
    });
    if (!haveSevenZip) {
        log(kiln_log::Error, QStringLiteral("7Z File not exist!!"), KILN_LOG_HERE);
        return false;
    }
    const QString sevenZipTarget = sharedFolder() + QStringLiteral("/7-Zip");
    if (!copyDirectory(sevenZipFolder, sevenZipTarget, false)) {
        qCDebug(lcConfiguration) << "7Z File copy failed!";
        showMessage(tr("Copying 7Z from ") + sevenZipFolder + QStringLiteral(" to ") + sevenZipTarget
                        + tr(" for 3Dsmax plugins failed, please try again later!"),
                    true, false);
        log(kiln_log::Error, QStringLiteral("7Z File copy failed!"), KILN_LOG_HERE);
        return false;
    }
    const QString scriptFolder = QDir(clientFolder()).absolutePath() + QStringLiteral("/script/max");
    if (!QFileInfo::exists(scriptFolder + QLatin1Char('/') + kAnalysisScript)) {
        log(kiln_log::Error, QStringLiteral("%1 File not exist!!").arg(scriptFolder), KILN_LOG_HERE);
        return false;
    }
    const QString scriptTarget = sharedFolder() + QStringLiteral("/script");
    if (!copyDirectory(scriptFolder, scriptTarget, false)) {
        log(kiln_log::Error, QStringLiteral("%1 File copy failed!!").arg(scriptFolder), KILN_LOG_HERE);
        showMessage(tr("Copying analysis script from ") + scriptFolder + QStringLiteral(" to ") + scriptTarget
                        + tr(" for 3Dsmax plugins failed, please try again later!"),
                    true, false);
        return false;
    }
    return true;
}

void kiln_pluginoptions::writePluginIni()
{
    const QString lowest = kiln_types::getValue(QStringLiteral("3dsmax/lowerpluginversion"), defaultIni());
    QDir().mkpath(sharedFolder() + QStringLiteral("/script"));
    {
        const bool existed = QFileInfo::exists(pluginIniFile());
        QSettings ini(pluginIniFile(), QSettings::IniFormat);
        if (!existed)
            ini.setValue(QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("port"), m_port);
        ini.setValue(QStringLiteral("lowerversion"), lowest);
        ini.setValue(QStringLiteral("jsondir"), QDir::toNativeSeparators(jsonFolder()));
        if (!QFileInfo(jsonFolder()).isDir())
            QDir().mkpath(jsonFolder());
        copySupportFiles();
    }
}

void kiln_pluginoptions::onUpdateMaxPluginCfg(QVariantMap config)
{
    m_port = config.value(QStringLiteral("port")).toString();
    if (QFileInfo(jsonFolder()).isDir())
        QDir(jsonFolder()).removeRecursively();
    writePluginIni();
}

void kiln_pluginoptions::onCopyC4dPyp(QString installFolder, QString pythonKey)
{
    // The client's own folder, never the working folder: the copy program and the analysis module live there.
    const QString client = QDir::fromNativeSeparators(clientFolder());
    const QString scriptFile = client + QStringLiteral("/orvorender.pyp");
    const QString target =
        QString(installFolder + QStringLiteral("/plugins")).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QFile script(scriptFile);
    if (script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // UTF-8 to match the coding line; both values as escaped literals, so no folder name changes the code.
        const QString text = QStringLiteral("# -*- coding: utf-8 -*- \n") + QStringLiteral("import sys; ")
                             + QStringLiteral("sys.path.append(%1); ")
                                   .arg(pythonLiteral(client + QStringLiteral("/script/pyd/") + pythonKey))
                             + QStringLiteral("from C4DProbe import *; ") + QStringLiteral("obj = C4DProbe(); ")
                             + QStringLiteral("obj.analyse(%1); ").arg(pythonLiteral(client));
        script.write(text.toUtf8());
        script.close();
    }
    if (!QFileInfo(installFolder).isDir())
        QDir().mkpath(target);
    else if (!QFileInfo(target).isDir())
        QDir(installFolder).mkdir(QStringLiteral("plugins"));
    if (copyWithElevation(scriptFile, target)) {
        log(kiln_log::Info, QStringLiteral("copy file success"), KILN_LOG_HERE);
        QFile::remove(scriptFile);
    }
}
