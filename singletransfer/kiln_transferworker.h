#pragma once

// The background transfer program's worker: its own transfer client, the configuration of the result uploads,
// and the list of uploads taken on and not yet finished, which "ret.json" saves at quit and the next start
// resumes.

#include "tarn_types.h"

#include <QList>
#include <QObject>
#include <QThread>

#include <memory>

class TarnClient;

class kiln_transferworker : public QObject
{
    Q_OBJECT

public:
    explicit kiln_transferworker(QObject* parent = nullptr);
    ~kiln_transferworker() override;

    // Sets the worker up on its thread and resumes what "ret.json" holds; called once its log is connected.
    void start();

    // The file of unfinished uploads, in the program folder.
    static QString resumeFile();
    // The worker's transfer configuration, from the settings.
    static TarnTransConfig workerConfig();

Q_SIGNALS:
    void sigInitial();
    void sigWriteLog(int logLevel, QString log, const wchar_t* fileName, int lineNum);

public Q_SLOTS:
    void onInitial();
    void onTaskCreate(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void onTaskFailure(TarnTransTask task);
    void onTaskFinish(TarnTransTask task);
    void onUploadRet(TarnTransTask task);
    void onQuitSave();

private:
    void resume();
    /// Sets the damaged resume file aside, logs it and tells the user; @p salvaged of its uploads resume.
    void keepAsideDamaged(const QString& why, int salvaged);
    void save();
    void log(int level, const QString& text, int line);

    std::unique_ptr<TarnClient> m_client;
    TarnTransConfig m_config;
    QList<TarnTransTask> m_pending;
    QThread m_thread;
};
