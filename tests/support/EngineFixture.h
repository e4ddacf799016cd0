#pragma once

#include <QHash>
#include <QMutex>
#include <QJsonObject>
#include <QObject>
#include <QtTest>

#include "LocalFarm.h"
#include "TestAppFolder.h"
#include "kiln_http.h"
#include "kiln_types.h"
#include "kiln_testmain.h"

#include <memory>

/// One answer as a receiver on the test's thread sees it.
struct Answer
{
    kiln_httpparam params;
    QJsonObject doc;
};

/**
 * A stand-in service on a free port, an application folder whose defaults point at it, and an engine with short
 * intervals. Answers are collected on the test's thread (queued, as a page would get them), by signal name.
 */
class EngineFixture : public QObject
{
public:
    EngineFixture()
    {
        QVERIFY(m_farm.start());
        kiln_types::setValue(QStringLiteral("kiln.web/server"), m_farm.baseUrl(), m_app.iniFile());
        kiln_types::setValue(QStringLiteral("kiln.web/update"), m_farm.baseUrl() + "/update/check", m_app.iniFile());
        kiln_types::setValue(QStringLiteral("kiln.web/update-subfiles"), m_farm.baseUrl() + "/update/subfiles",
                             m_app.iniFile());
        m_engine = std::make_unique<kiln_http>();
        m_engine->setDispatchInterval(20);
        m_engine->setCheckerInterval(50);
        m_engine->setDownloadInterval(20);
        connect(
            m_engine.get(), &kiln_http::sigWriteLog, this,
            [this](int, int, QString text, const wchar_t*, int) {
                const QMutexLocker lock(&m_logLock);
                m_log.append(text);
            },
            Qt::DirectConnection);
    }
    ~EngineFixture() override { m_engine.reset(); }

    void watch(const QString& name, void (kiln_http::*signal)(kiln_httpparam, QJsonDocument))
    {
        connect(m_engine.get(), signal, this, [this, name](kiln_httpparam params, QJsonDocument doc) {
            m_answers[name].append({params, doc.object()});
        });
    }

    bool file(const kiln_httpparam& params)
    {
        bool added = false;
        m_engine->httpRequest(params, added);
        return added;
    }

    /// Logs the demo user in through the engine; true once the log-in answer arrived with "ret" 0.
    bool login()
    {
        watch(QStringLiteral("login"), &kiln_http::sigLoginRep);
        kiln_httpparam params;
        params.login(localfarm::LocalFarm::demoUser(), localfarm::LocalFarm::demoPassword(), m_farm.baseUrl(),
                     QVariant());
        file(params);
        return QTest::qWaitFor([this] { return !m_answers.value(QStringLiteral("login")).isEmpty(); },
                               kiln_test::kEventBoundMs)
               && m_answers.value(QStringLiteral("login")).last().doc.value(QStringLiteral("ret")).toInt() == 0;
    }

    QList<Answer> answers(const QString& name) const { return m_answers.value(name); }
    QStringList logLines() const
    {
        const QMutexLocker lock(&m_logLock);
        return m_log;
    }

    TestAppFolder m_app;
    localfarm::LocalFarm m_farm;
    std::unique_ptr<kiln_http> m_engine;

private:
    QHash<QString, QList<Answer>> m_answers;
    mutable QMutex m_logLock;
    QStringList m_log; // written on the engine's threads
};
