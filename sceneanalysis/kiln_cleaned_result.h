#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QFuture>
#include <QFutureInterface>
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

/**
 * Runs the work on scenes' cleaned result files (checking, converting and writing them) on a thread of its own, one
 * job after the other in the order they were asked for, so that the thread that asks never waits on the disk. The
 * step that reads a file once it is whole (the hand-over to the upload side) follows with after().
 */
class KILN_SCENEANALYSIS_EXPORT kiln_cleaned_result_writer final
{
public:
    kiln_cleaned_result_writer();
    /// Returns once every job asked for before has run: a file asked for is never lost at quit.
    ~kiln_cleaned_result_writer();
    kiln_cleaned_result_writer(const kiln_cleaned_result_writer&) = delete;
    kiln_cleaned_result_writer& operator=(const kiln_cleaned_result_writer&) = delete;

    /// Runs @p job on the writer's thread after every job asked for before; from any thread.
    void run(std::function<void()> job);
    /// Runs @p job as run() does; the future gives what it returned. A QFutureWatcher owned by the asker hands it on
    /// as an event, and drops it when the asker has gone first.
    template <typename Result> QFuture<Result> ask(std::function<Result()> job)
    {
        auto promise = std::make_shared<QFutureInterface<Result>>();
        promise->reportStarted();
        run([promise, job = std::move(job)] {
            promise->reportResult(job());
            promise->reportFinished();
        });
        return promise->future();
    }
    /// Runs @p step as an event on @p context's thread once every job asked for before has ended. @p context
    /// outlives the writer (it owns it), and a step still waiting when it goes is dropped with its events.
    void after(QObject* context, std::function<void()> step);

private:
    QThread m_thread;
    QObject m_worker; ///< lives on m_thread: the jobs are its events
};
