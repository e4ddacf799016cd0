#pragma once

#include "tarn_c_export.h"

#include "kiln_aspera_types.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

/// Receiver of one Aspera session's events; the base of what the session calls.
class TARN_C_EXPORT AsperaCallBack
{
public:
    virtual ~AsperaCallBack() = default;
    virtual void onEvent(int event, const kiln_aspera::SessionStats& session, const kiln_aspera::FileStats& file) = 0;
};

/**
 * The events of one `ascp` session, for the request that holds it: the running file's progress goes into the
 * request's progress values, and the request waits here for the session's start and for each file's outcome.
 *
 * Outcomes are kept until they are waited for, so one that comes before the wait is never lost. A session that
 * failed or ended stays so: every later wait returns false. Both waits end after a time-out of their own.
 */
class TARN_C_EXPORT AsperaJobCallBack : public AsperaCallBack
{
public:
    AsperaJobCallBack() = default;
    AsperaJobCallBack(const AsperaJobCallBack&) = delete;
    AsperaJobCallBack& operator=(const AsperaJobCallBack&) = delete;

    void onEvent(int event, const kiln_aspera::SessionStats& session, const kiln_aspera::FileStats& file) override;
    /// True once the session runs; false when it failed, ended, or did not start within the session time-out.
    virtual bool waitSessionStarted();
    /// Marks the session running without waking anybody (a reused session sends no start again).
    virtual void setSessionStarted();
    /// Forgets the outcome of the previous file; called before a file is handed to the session.
    virtual void beginFile();
    /// True when the current file finished; false when it failed, the session ended or nothing came for the
    /// file time-out.
    virtual bool waitFileFinished();
    /// Where progress goes; all null (clearProgressSinks()) while no request holds the session.
    virtual void setProgressSinks(double* rate, qint64* bytesDone, qint64* bytesTotal, int* state);
    void clearProgressSinks() { setProgressSinks(nullptr, nullptr, nullptr, nullptr); }
    virtual QString errorText() const;
    /// True once the session failed or ended.
    bool sessionEnded() const;

    /// Time-outs of the waits (defaults: 60000 for the start, 120000 without any event during a file).
    static void setWaitLimitsMs(int sessionStartMs, int fileSilenceMs);
    static void resetWaitLimits();

private:
    enum class Outcome { None, Success, Failure };

    void settleSession(Outcome outcome);
    void settleFile(Outcome outcome, const QString& error = QString());
    void logEvent(const QString& jobId, const QString& text) const;

    mutable QMutex m_sessionMutex;
    QWaitCondition m_sessionChanged;
    Outcome m_session = Outcome::None;
    bool m_sessionEnded = false;

    mutable QMutex m_fileMutex;
    QWaitCondition m_fileChanged;
    Outcome m_file = Outcome::None;
    qint64 m_lastEventMs = 0; ///< when the session last said anything, for the file wait's silence limit

    mutable QMutex m_sinkMutex; ///< so a released session never writes into a request that has gone
    double* m_rate = nullptr;
    qint64* m_bytesDone = nullptr;
    qint64* m_bytesTotal = nullptr;
    int* m_state = nullptr;

    mutable QMutex m_errorMutex;
    QString m_errorText;
};
