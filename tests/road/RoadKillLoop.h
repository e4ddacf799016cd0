#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <random>

#include "RoadClient.h"

/**
 * The client killed at a random moment of one stage of the road, started again on the same folders and run until
 * every frame of its jobs is down, then checked: each scene of the round accepted as one job, every uploaded file
 * whole on the storage, every rendered file down whole (MD5), and no temporary file left on either side. The
 * client runs as a child process (the owning program's main() hands its switch to runChild()), so that it can
 * really be killed. The kill-loop test runs a round per stage, bench_road_kills many.
 */
class RoadKillLoop
{
public:
    enum class Stage {
        Analysis,        ///< while the scene is analysed
        CheckToCommit,   ///< between the end of the analysis and the commit of the job
        TarnUpload,      ///< at a random share of the assets' bytes, over TARN
        FtpUpload,       ///< the same over FTP
        AsperaUpload,    ///< the same over Aspera (the `ascp` stand-in)
        UnpackWait,      ///< while the service unpacks the packed scene before the submit
        OutputLists,     ///< shortly after an output-file list request
        Downloads,       ///< at a random share of the frames of several jobs coming down
        DropBurst,       ///< shortly after a burst of dropped scenes
        ReRender,        ///< the same unchanged scene rendered again, during the second render's upload
        ReRenderQuit,    ///< the same, the client quitting as the user does instead of being killed
        ReRenderCutOff,  ///< the same, the service cutting the second render's submits off for a while; no kill
        ReRenderProject, ///< rendered again in the project's folder, killed while the service is cut off
        MarkFile,        ///< after a submit whose answer is held back, the submit marks file then cut short
        Accepted,        ///< shortly after the service took the submit of a job whose result is handed over
        PromptAnswer,    ///< right after the project question's answer is back at the event loop
        SubmitTaken, ///< 1-15 ms after the service took the submit of a job whose result the background program uploads
    };
    static QList<Stage> stages();
    static QString nameOf(Stage stage);

    RoadKillLoop(const QString& work, quint32 seed, const char* childSwitch);

    bool start();
    /// One round; false with @p why when a check failed. @p killed: the client still ran when it was killed.
    bool round(Stage stage, int index, QString* why, bool* killed);
    /// A failed round's client logs, for the report.
    QString lastLogTail() const { return RoadClient::logTail(m_lastFolder, 30); }

    /// The main() of the client child: runs until every file its round expects is down.
    static int runChild(int argc, char* argv[]);

private:
    struct Round;
    struct KillPoint;

    Round plan(Stage stage, int index);
    KillPoint drawKillPoint(Stage stage);
    bool writeScenes(Round& round);
    bool startClient(QProcess& process, const Round& round, const QStringList& scenes);
    bool killAt(QProcess& process, const KillPoint& point, const Round& round, bool* killed);
    /// Cuts the killed client's submit marks file at a random length.
    void cutMarks(const Round& round);
    bool finish(const Round& round, QString* why);
    bool check(const Round& round, QString* why);
    bool checkStorage(const Round& round, QString* why);
    bool checkDownloads(const Round& round, QString* why);
    /// Whether the round's files went by its method: by Aspera all of them, otherwise none.
    bool checkMethod(const Round& round, QString* why);
    /// Whether each accepted render's analysis result is still handed over: the client names it in its waiting
    /// file (no background program runs beside the road's client, so none answers).
    bool checkHandOvers(const Round& round, QString* why);
    /// With the background program running: each accepted render's result received by the storage once, and
    /// nothing left to hand over or in the scenes' folders.
    bool checkResultsUp(const Round& round, int receipts, QString* why);

    QString m_work;
    const char* m_childSwitch;
    RoadFarm m_farm;
    std::mt19937 m_random;
    QString m_lastFolder;
};
