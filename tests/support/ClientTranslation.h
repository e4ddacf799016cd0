#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

/// The build's translation of the client into one language, installed for as long as this lives.
class ClientTranslation
{
public:
    explicit ClientTranslation(const QString& language)
    {
        m_loaded = m_translator.load(qEnvironmentVariable("KILN_BINARY_DIR")
                                     + QStringLiteral("/language/kiln_amberfield_client_%1.qm").arg(language));
        if (m_loaded)
            QCoreApplication::installTranslator(&m_translator);
    }
    ~ClientTranslation() { QCoreApplication::removeTranslator(&m_translator); }
    ClientTranslation(const ClientTranslation&) = delete;
    ClientTranslation& operator=(const ClientTranslation&) = delete;

    bool isLoaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};
