#pragma once

#include "kiln_upload_export.h"

#include <QJsonDocument>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

class QTimer;
class kiln_localclient;

/**
 * Hands analysis result files over to the background transfer program over its local socket, on a thread of its
 * own so that a missing program never holds up the upload manager. Every hand-over is kept until the program has
 * answered it (it answers once the upload is in its resume file): when the program cannot be reached, or goes
 * away before answering, it is started again and what it has not answered is sent again after a pause. Once it has
 * taken a hand-over, the connection stays open to watch it: a program that goes away while the client runs is
 * started again (it resumes its resume file), after a pause that doubles while it keeps going away.
 *
 * A hand-over is named in the waiting file (kiln_pending_handovers) from the moment it is given until the program
 * has answered it, so that a client killed in between hands it over again at its next start (resume()).
 */
class KILN_UPLOAD_EXPORT KNRetFileSender : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KNRetFileSender)

public:
    explicit KNRetFileSender(const QString& channel);
    ~KNRetFileSender() override;

    /// {"data":{"name":<file name>,"src":<absolute folder>},"type":0}.
    static QJsonDocument handOverMessage(const QString& retFile);

    /// The first pause before the unanswered hand-overs are sent again (1000 ms); it doubles up to 30 s while the
    /// program stays unreachable. Safe from any thread.
    void setRetryInterval(int ms);
    /// Takes @p message as onSendData does, from any thread: it is in the waiting file and counts among
    /// waitingFiles() when this returns. A file that already waits is not handed over twice.
    void handOver(QJsonDocument message);
    /// Hands over what the waiting file still names and the program's resume file does not (given before a kill,
    /// never answered). Call once, after connecting SigLog; returns how many.
    int resume();
    /// The files of the hand-overs given and not answered yet. Safe from any thread.
    QStringList waitingFiles() const;
    /// Names @p message in the waiting file without giving it, unless the program holds it or has sent it: a kill
    /// from here on leaves it for the next start's resume(), and a hand-over given later finds it named. Safe from
    /// any thread and any sender; false with the reason in @p error when the file cannot be written.
    static bool nameOnDisk(const QJsonDocument& message, QString* error);

Q_SIGNALS:
    /// A line for the upload log.
    void SigLog(QString text);

public Q_SLOTS:
    void onSendData(QJsonDocument message);

private:
    /// False when the file waits already.
    bool noteWaiting(const QJsonDocument& message);
    void answered(const QJsonDocument& message);
    /// Adds @p message to the waiting file unless its file is named there, or removes its file's entry from it.
    static bool writeWaiting(const QJsonDocument& message, bool waits, QString* error);
    void keepOnDisk(const QJsonDocument& message, bool waits);
    /// A hand-over of the last run that the program sent before this client heard its answer.
    void upAlready(const QJsonDocument& message);
    /// Removes the file of @p message when the program has sent it as it is now and no hand-over names it.
    void removeIfUp(const QJsonDocument& message);
    void queue(const QJsonDocument& message);
    void deliver();
    void openClient();
    void closeClient();
    void onConnectionFailed();
    void restartProgram();
    void onReply(QJsonDocument reply);

    QString m_channel;
    kiln_localclient* m_client = nullptr; ///< lives on m_thread
    QList<QJsonDocument> m_pending;       ///< not answered yet, in the order given
    int m_sent = 0;                       ///< how many of m_pending went out on the current connection
    bool m_programHoldsHandOvers = false; ///< the program took one: it is watched and started again when it goes
    int m_retryIntervalMs = 1000;
    int m_retryDelayMs = 1000;
    QTimer* m_retryTimer = nullptr;
    mutable QMutex m_waitingLock;
    QList<QJsonDocument> m_waiting; ///< m_pending and the messages on their way to it
    QThread m_thread;
};
