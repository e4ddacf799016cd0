#include "kiln_speedtest_appearance.h"

#include "kiln_language.h"
#include "kiln_paths.h"
#include "kiln_speedtest.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTranslator>

kiln_speedtest_appearance::kiln_speedtest_appearance(kiln_speedtest* window, const QString& settingsFile)
    : m_window(window)
    , m_settingsFile(settingsFile)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { apply(); });
}

kiln_speedtest_appearance::~kiln_speedtest_appearance()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator);
    delete m_translator;
}

QString kiln_speedtest_appearance::catalogueFor(const QString& language)
{
    if (language == kiln_language::simplifiedChineseFile())
        return QStringLiteral("language/kiln_speedtest_zh.qm");
    if (language == kiln_language::traditionalChineseFile())
        return QStringLiteral("language/kiln_speedtest_TW.qm");
    if (language == kiln_language::englishFile())
        return QStringLiteral("language/kiln_speedtest_en.qm");
    return QString();
}

void kiln_speedtest_appearance::watch()
{
    if (QFileInfo::exists(m_settingsFile) && !m_watcher.files().contains(m_settingsFile))
        m_watcher.addPath(m_settingsFile);
}

void kiln_speedtest_appearance::apply()
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
    m_translator = new QTranslator();
    m_installed = false;
    const QSettings settings(m_settingsFile, QSettings::IniFormat);
    const QString catalogue = catalogueFor(settings.value(QStringLiteral("kiln.general/language")).toString());
    if (!catalogue.isEmpty())
        m_cataloguePath = kiln_paths::applicationPath(catalogue);
    if (!m_cataloguePath.isEmpty() && m_translator->load(m_cataloguePath)) {
        m_installed = QCoreApplication::installTranslator(m_translator);
        m_window->RetranslateTexts();
    }
    const QString skin = settings.value(QStringLiteral("kiln.skin/current")).toString();
    if (!skin.isEmpty())
        m_window->onChangedSkin(skin);
    // A save that replaced the file ended the watch on the old one.
    watch();
}
