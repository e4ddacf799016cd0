#pragma once

#include <QApplication>
#include <QJsonDocument>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "EngineFixture.h"
#include "kiln_general_set.h"
#include "kiln_httpparam.h"
#include "kiln_project_types.h"

/**
 * The project part of the HTTP bridge, for the tests of the project dialog and bar: the slots and signals they
 * reach by signature, sending the real requests through the engine to the stand-in service.
 */
class ProjectBridge : public QObject
{
    Q_OBJECT

public:
    ProjectBridge(kiln_http* engine, kiln_general_types::GeneralSet* generalSet)
        : m_engine(engine)
        , m_generalSet(generalSet)
    {
        connect(engine, &kiln_http::sigCreateTagRep, this, &ProjectBridge::onCreated);
        connect(engine, &kiln_http::sigUpdateTagRep, this, [this](kiln_httpparam, QJsonDocument) { ++updated; });
        connect(engine, &kiln_http::sigPoolListRep, this, &ProjectBridge::onPools);
    }
    int reloads = 0;
    int updated = 0;

Q_SIGNALS:
    void sigPoolChanged();
    void sigCreateProjectEnd(kiln_general_types::Project project, bool setCurrent);

public Q_SLOTS:
    void reLoadPool()
    {
        ++reloads;
        kiln_httpparam p;
        p.getPoolList(QVariant());
        send(p);
    }
    void createProject(kiln_general_types::Project project, bool setCurrent)
    {
        kiln_httpparam p;
        QVariantMap data{{QStringLiteral("tag_current"), setCurrent},
                         {QStringLiteral("tag_proj"), QVariant::fromValue(project)}};
        QVERIFY(p.createTag(project.ProjId, project.ProjName, settings(project), data));
        send(p);
    }
    void updateProject(kiln_general_types::Project project)
    {
        kiln_httpparam p;
        QVERIFY(p.updateTag(project.ProjId, project.ProjName, settings(project), QVariant::fromValue(project)));
        send(p);
    }

private:
    static QString settings(const kiln_general_types::Project& project)
    {
        QJsonObject s{{QStringLiteral("tag_type"), project.ProjType},
                      {QStringLiteral("tag_pool"), project.ProjSetting.node_pool},
                      {QStringLiteral("soft_version"), project.ProjSetting.soft_version}};
        if (project.ProjSetting.gpu) {
            s.insert(QStringLiteral("tag_sub_type"), 0x4000);
            s.insert(QStringLiteral("tag_graphics"), project.ProjSetting.graphics);
        }
        return QString::fromUtf8(QJsonDocument(s).toJson(QJsonDocument::Compact));
    }
    void send(const kiln_httpparam& p)
    {
        bool added = false;
        m_engine->httpRequest(p, added);
    }
    void onCreated(kiln_httpparam params, QJsonDocument doc)
    {
        if (doc.object().value(QStringLiteral("ret")).toInt(-1) != 0)
            return;
        const QVariantMap data = params.getUserData().toMap();
        auto project = data.value(QStringLiteral("tag_proj")).value<kiln_general_types::Project>();
        const QString id = doc.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("tag_id")).toString();
        if (!id.isEmpty())
            project.ProjId = id;
        Q_EMIT sigCreateProjectEnd(project, data.value(QStringLiteral("tag_current")).toBool());
    }
    void onPools(kiln_httpparam, QJsonDocument doc)
    {
        const QJsonArray pools = doc.object().value(QStringLiteral("data")).toArray();
        for (int i = 0; i < pools.size(); ++i) {
            const QJsonObject o = pools.at(i).toObject();
            kiln_general_types::NodePool pool;
            pool.pool_id = o.value(QStringLiteral("pool_id")).toString();
            pool.pool_name = o.value(QStringLiteral("pool_name")).toString();
            pool.pool_type = o.value(QStringLiteral("pool_type")).toInt();
            pool.index = i;
            m_generalSet->pools.insert(pool.pool_id, pool);
        }
        Q_EMIT sigPoolChanged();
    }

    kiln_http* m_engine;
    kiln_general_types::GeneralSet* m_generalSet;
};

/// Runs @p action on the next modal window whose object name is @p objectName (polled from the event loop).
inline void onNextModal(const QString& objectName, std::function<void(QWidget*)> action, QWidget* notThis = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, action, notThis]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == notThis || modal->objectName() != objectName || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

template <typename W>
W* child(QWidget* w, const char* name)
{
    return w->findChild<W*>(QString::fromLatin1(name));
}
