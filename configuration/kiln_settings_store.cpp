#include "kiln_settings_store.h"

#include <QStandardPaths>

#include <memory>

#include "kiln_ini_view.h"

namespace {

using Source = kiln_settings_store::Source;

const QString kGeneralGroup = QStringLiteral("kiln.general");

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QList<kiln_settings_store::GeneralKey> makeGeneralKeys()
{
    const auto B = QVariant::Bool;
    const auto I = QVariant::Int;
    const auto S = QVariant::String;
    auto key = [](const char* name, const char* lookup, QVariant::Type type, Source source, bool byReference) {
        return kiln_settings_store::GeneralKey{QString::fromLatin1(name), QString::fromLatin1(lookup), type, source,
                                               byReference};
    };
    return {
        key("ShowSelectProjDialog", "showSelectProjDialog", B, Source::User, true),
        key("autodownload", "autodownload", B, Source::User, true),
        key("layerop", "layerop", B, Source::User, true),
        key("layeropclarisse", "layeropclarisse", B, Source::User, true),
        key("checkscenefileversion", "checkscenefileversion", B, Source::User, true),
        key("maxpackagetype", "maxpackagetype", I, Source::User, true),
        key("countperpage", "countperpage", I, Source::Defaults, true),
        key("autoinstallplugin", "autoinstallplugin", I, Source::Defaults, true),
        key("compressscene", "compressscene", B, Source::User, false),
        key("uploadsenceonly", "uploadsenceonly", B, Source::User, true),
        key("pre-render", "pre-render", B, Source::User, true),
        key("priorityrendering", "priorityrendering", B, Source::User, false),
        key("houdinical", "houdinical", B, Source::User, false),
        key("setargument", "setargument", B, Source::User, true),
        key("analysistimeout", "analysistimeout", B, Source::User, true),
        key("analysistime", "analysistime", I, Source::User, true),
        key("compressdownload", "compressdownload", B, Source::User, true),
        key("downloadpathsuffix", "downloadpathsuffix", B, Source::User, true),
        key("remainbalance", "remainbalance", I, Source::User, false),
        key("balancecheck", "balancecheck", B, Source::User, true),
        key("analysiserror", "analysiserror", B, Source::User, true),
        key("clipboardsubmitting", "clipboardsubmitting", B, Source::User, true),
        key("checkcancel", "checkcancel", B, Source::User, true),
        key("reanalysis", "reanalysis", B, Source::User, true),
        key("custompath", "custompath", S, Source::User, true),
        key("defaultdownloadpath", "defaultdownloadpath", S, Source::Both, true),
        key("defaultdownloadpathsuffix", "defaultdownloadpathsuffix", S, Source::Both, true),
        key("analysiscachepath", "analysiscachepath", S, Source::Both, true),
        key("rendertimeout", "rendertimeout", B, Source::User, true),
        key("rendertime", "rendertime", I, Source::User, true),
        key("renderflag", "renderflag", B, Source::User, true),
    };
}

const QStringList kWebKeys = {
    QStringLiteral("server"),          QStringLiteral("register"),    QStringLiteral("reset"),
    QStringLiteral("personal-center"), QStringLiteral("render-list"), QStringLiteral("help"),
    QStringLiteral("recharge"),        QStringLiteral("us"),
};

const QString kCurrentProject = QStringLiteral("currentproject");
const QStringList kVersionTexts = {QStringLiteral("appversion"), QStringLiteral("hotline"), QStringLiteral("qqnumber")};
const QStringList kConcurrency = {QStringLiteral("uploadconcurrent"), QStringLiteral("downloadconcurrent")};

/// A stored value in the key's type; "downloadpathsuffix" may be stored as a number, any non-zero one is true.
QVariant converted(const QVariant& stored, QVariant::Type type)
{
    if (type == QVariant::Bool) {
        bool isNumber = false;
        const int n = stored.toString().toInt(&isNumber);
        return isNumber ? QVariant(n != 0) : QVariant(stored.toBool());
    }
    if (type == QVariant::Int)
        return stored.toInt();
    return stored.toString();
}

} // namespace

kiln_settings_store::kiln_settings_store()
{
    for (const GeneralKey& key : generalKeys())
        m_values.insert(key.lookup, builtInDefault(key.lookup));
    m_values.insert(kCurrentProject, QString());
    for (const QString& name : kWebKeys + kVersionTexts)
        m_values.insert(name, QString());
    for (const QString& name : kConcurrency)
        m_values.insert(name, false);
}

const QList<kiln_settings_store::GeneralKey>& kiln_settings_store::generalKeys()
{
    static const QList<GeneralKey> keys = makeGeneralKeys();
    return keys;
}

const QStringList& kiln_settings_store::webKeys()
{
    return kWebKeys;
}

const kiln_settings_store::GeneralKey* kiln_settings_store::keyOf(const QString& lookup)
{
    // Lookups run on every analysis and download step: find the key by hash, not by walking the table.
    static const QHash<QString, const GeneralKey*> index = [] {
        QHash<QString, const GeneralKey*> keys;
        for (const GeneralKey& key : generalKeys())
            keys.insert(key.lookup, &key);
        return keys;
    }();
    return index.value(lookup, nullptr);
}

QVariant kiln_settings_store::builtInDefault(const QString& lookup)
{
    static const QHash<QString, QVariant> defaults = {
        {QStringLiteral("showSelectProjDialog"), true},
        {QStringLiteral("autodownload"), true},
        {QStringLiteral("layerop"), true},
        {QStringLiteral("layeropclarisse"), true},
        {QStringLiteral("maxpackagetype"), 1},
        {QStringLiteral("countperpage"), 20},
        {QStringLiteral("autoinstallplugin"), 1},
        {QStringLiteral("analysistimeout"), true},
        {QStringLiteral("analysistime"), 60},
        {QStringLiteral("remainbalance"), 100},
        {QStringLiteral("balancecheck"), true},
        {QStringLiteral("rendertimeout"), true},
        {QStringLiteral("rendertime"), 3000},
        {QStringLiteral("renderflag"), true},
    };
    if (lookup == QLatin1String("defaultdownloadpath"))
        return QString(configFolder() + QStringLiteral("/Skyvane Render Farm/output/"));
    if (lookup == QLatin1String("analysiscachepath"))
        return QString(configFolder() + QStringLiteral("/Skyvane Render Farm/cache/"));
    const auto found = defaults.constFind(lookup);
    if (found != defaults.constEnd())
        return found.value();
    const GeneralKey* key = keyOf(lookup);
    if (!key)
        return {};
    if (key->type == QVariant::Bool)
        return false;
    if (key->type == QVariant::Int)
        return 0;
    return QString();
}

void kiln_settings_store::readGeneral(QSettings* user, QSettings& defaults, const QString& serverId)
{
    const kiln_ini_view defaultsView(defaults);
    std::unique_ptr<kiln_ini_view> userView = user ? std::make_unique<kiln_ini_view>(*user) : nullptr;
    QHash<QString, QVariant> values;
    for (const GeneralKey& key : generalKeys()) {
        QVariant v = builtInDefault(key.lookup);
        const QString path = kGeneralGroup + QLatin1Char('/') + key.key;
        if (key.source != Source::User && defaultsView.contains(path))
            v = converted(defaultsView.value(path), key.type);
        if (key.source != Source::Defaults && userView && userView->contains(path))
            v = converted(userView->value(path), key.type);
        values.insert(key.lookup, v);
    }
    const QString currentKey = QStringLiteral("kiln.project/currentproject_orvo%1").arg(serverId);
    values.insert(kCurrentProject, userView ? userView->value(currentKey).toString() : QString());
    for (const QString& name : kWebKeys)
        values.insert(name, defaultsView.value(QStringLiteral("kiln.web/") + name).toString());
    setAll(values);
}

void kiln_settings_store::setVersionTexts(const QString& appversion, const QString& hotline, const QString& qqnumber)
{
    setAll({{kVersionTexts.at(0), appversion}, {kVersionTexts.at(1), hotline}, {kVersionTexts.at(2), qqnumber}});
}

bool kiln_settings_store::isKnown(const QString& lookup)
{
    return keyOf(lookup) || lookup == kCurrentProject || kWebKeys.contains(lookup) || kVersionTexts.contains(lookup)
           || kConcurrency.contains(lookup);
}

bool kiln_settings_store::isByReference(const QString& lookup)
{
    if (kConcurrency.contains(lookup))
        return true;
    const GeneralKey* key = keyOf(lookup);
    return key && key->byReference;
}

QVariant kiln_settings_store::value(const QString& lookup) const
{
    if (!isKnown(lookup))
        return -1;
    const QReadLocker lock(&m_lock);
    return m_values.value(lookup);
}

void kiln_settings_store::lookup(const QString& lookup, QVariant& value) const
{
    if (!isByReference(lookup))
        return;
    const QReadLocker lock(&m_lock);
    value = m_values.value(lookup);
}

bool kiln_settings_store::set(const QString& lookup, const QVariant& value)
{
    if (!isKnown(lookup))
        return false;
    const QWriteLocker lock(&m_lock);
    m_values.insert(lookup, value);
    return true;
}

void kiln_settings_store::setAll(const QHash<QString, QVariant>& values)
{
    const QWriteLocker lock(&m_lock);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (isKnown(it.key()))
            m_values.insert(it.key(), it.value());
    }
}
