#pragma once

#include <QApplication>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "EngineFixture.h"
#include "RenderJobRoutes.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_model.h"
#include "kiln_rendercore.h"
#include "kiln_rendercore_services.h"
#include "kiln_testmain.h"

/**
 * The stand-in service with the demo jobs, a logged-in engine and a render-job controller whose relay signals are
 * fed by the engine the way the main window's HTTP bridge feeds them.
 */
class RenderFixture : public EngineFixture
{
public:
    RenderFixture()
    {
        m_farm.setJobs(localfarm::RenderJobRoutes::demoJobs());
        m_farm.setTasks(localfarm::RenderJobRoutes::demoTasks());
        m_set.analysiscachepath = m_cache.path() + QLatin1Char('/');
        m_core = std::make_unique<kiln_rendercore>(m_set);
        m_core->connectService(m_engine.get());
    }
    ~RenderFixture() override { m_core.reset(); }

    kiln_rendercore_services* services() const { return m_core->services(); }
    kiln_model* model(K_TYPE type) const { return m_core->data()->getModels().value(type); }

    /// The records of the rows of @p type, by their model key.
    QVariantMap rowOf(K_TYPE type, const QString& id) const
    {
        kiln_model* m = model(type);
        const int row = m->findRow(id);
        return row < 0 ? QVariantMap() : m->headerData(row, Qt::Vertical, ROLE_ROW_RECORD).toMap();
    }

    /// Waits until a reply of @p path has been answered @p count times in all and the event loop ran.
    bool waitForRequests(const QString& path, int count, int timeoutMs = kiln_test::kEventBoundMs)
    {
        return QTest::qWaitFor([&] { return m_farm.http().requestCount(path) >= count; }, timeoutMs);
    }

    /// Loads every job onto one page and waits for the rows.
    bool loadAllJobs()
    {
        const int before = m_farm.http().requestCount(QStringLiteral("/api/web/v1/job/list"));
        services()->slotCountPerPageChanged(100);
        return waitForRequests(QStringLiteral("/api/web/v1/job/list"), before + 1)
               && QTest::qWaitFor([&] { return model(K_JOB)->rowCount() >= 20; }, kiln_test::kEventBoundMs);
    }

    /// Checks exactly the rows of @p type with these ids, as a click in the view would.
    void check(K_TYPE type, const QStringList& ids)
    {
        kiln_model* m = model(type);
        QItemSelection selection;
        for (const QString& id : ids) {
            const int row = m->findRow(id);
            QVERIFY2(row >= 0, qPrintable(id));
            selection.select(m->index(row, 0), m->index(row, m->columnCount() - 1));
        }
        m->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }

    /// Runs @p action on the next visible modal window of class @p className (polled from the event loop).
    static void onNextModal(const QByteArray& className, std::function<void(QWidget*)> action)
    {
        auto* timer = new QTimer(qApp); // freed with the application if it never fires
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, className, action]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || className != modal->metaObject()->className())
                return;
            timer->stop();
            timer->deleteLater();
            action(modal);
        });
        timer->start();
    }

    QTemporaryDir m_cache;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_rendercore> m_core;
};
