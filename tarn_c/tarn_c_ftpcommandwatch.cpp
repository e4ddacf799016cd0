#include "tarn_c_ftpcommandwatch.h"

FtpCommandWatch::FtpCommandWatch(QFtp* ftp, QObject* parent)
    : QObject(parent)
{
    connect(ftp, &QFtp::rawCommandReply, this, &FtpCommandWatch::onRawReply);
    connect(ftp, &QFtp::commandFinished, this, &FtpCommandWatch::onCommandFinished);
}

void FtpCommandWatch::follow(int id)
{
    m_id = id;
    m_following = true;
    m_replyCode = 0;
    m_replyText.clear();
}

void FtpCommandWatch::onRawReply(int code, const QString& text)
{
    // Commands run one after another: a raw reply belongs to the command running, whose end comes next.
    m_replyCode = code;
    m_replyText = text;
}

void FtpCommandWatch::onCommandFinished(int id, bool error)
{
    if (!m_following || id != m_id)
        return;
    m_following = false;
    Q_EMIT ended(error);
}
