#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class QTranslator;
class kiln_speedtest;

/**
 * Follows the client's language and skin for the speed-test window: reads "kiln.general/language" and
 * "kiln.skin/current" from the defaults settings file, installs the matching catalogue and applies the skin, and
 * does it again whenever the file changes. The file is watched anew after every change, since a settings save
 * replaces the file and the watch would otherwise end with the first change.
 */
class kiln_speedtest_appearance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_speedtest_appearance)

public:
    kiln_speedtest_appearance(kiln_speedtest* window, const QString& settingsFile);
    ~kiln_speedtest_appearance() override;

    /// The language-and-skin step; the entry runs it once, the watcher after each change.
    void apply();
    /// Starts following the settings file (when it exists now).
    void watch();
    /// The catalogue of a language value ("language/kiln_speedtest_<x>.qm"), empty for an unknown value.
    static QString catalogueFor(const QString& language);
    QString cataloguePath() const { return m_cataloguePath; }
    bool translatorInstalled() const { return m_installed; }

private:
    kiln_speedtest* const m_window;
    const QString m_settingsFile;
    QTranslator* m_translator = nullptr;
    bool m_installed = false;
    QString m_cataloguePath;
    QFileSystemWatcher m_watcher;
};
