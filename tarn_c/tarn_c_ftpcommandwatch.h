#pragma once

#include "qftp.h"
#include "tarn_c_export.h"

#include <QObject>
#include <QString>

/**
 * Follows one command at a time of a client for a check made of several commands: the raw reply that came for it
 * and its end. Other commands of the client (the job's own, another check's) pass unnoticed.
 */
class TARN_C_EXPORT FtpCommandWatch : public QObject
{
    Q_OBJECT

public:
    explicit FtpCommandWatch(QFtp* ftp, QObject* parent = nullptr);

    /// Follows command @p id from now on, in place of any before it.
    void follow(int id);
    /// The code and text of the followed command's raw reply; 0 and empty before it came.
    int replyCode() const { return m_replyCode; }
    QString replyText() const { return m_replyText; }

Q_SIGNALS:
    /// The followed command ended; @p error as QFtp::commandFinished() gives it.
    void ended(bool error);

private:
    void onRawReply(int code, const QString& text);
    void onCommandFinished(int id, bool error);

    int m_id = 0;
    bool m_following = false;
    int m_replyCode = 0;
    QString m_replyText;
};
