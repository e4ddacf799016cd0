// Reply handling of a 10 MB job list through the engine's reply path (parse, log rewrite, masking) against
// QJsonDocument::fromJson alone on the same bytes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "kiln_httpreqrep.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QJsonArray jobs;
    QByteArray body;
    for (int i = 0; body.size() < 10 * 1024 * 1024; ++i) {
        QJsonObject job;
        job.insert("id", QString::number(100000 + i));
        job.insert("name", QString("scene_%1.max").arg(i));
        job.insert("status", i % 5);
        job.insert("token_hint", "x");
        job.insert("output", QString("/studio/demo/output/%1/frames").arg(i));
        jobs.append(job);
        if (i % 5000 == 4999)
            body = QJsonDocument(QJsonObject{{"ret", 0}, {"data", QJsonObject{{"jobs", jobs}}}}).toJson(QJsonDocument::Compact);
    }
    const int rounds = 5;
    QElapsedTimer timer;
    timer.start();
    int sink = 0;
    for (int i = 0; i < rounds; ++i)
        sink += QJsonDocument::fromJson(body).object().size();
    const double raw = timer.nsecsElapsed() / 1e6 / rounds;
    timer.restart();
    for (int i = 0; i < rounds; ++i) {
        QString log;
        sink += kiln_httpreqrep::replyDocument(1001, body, &log).object().size() + log.size() % 2;
    }
    const double engine = timer.nsecsElapsed() / 1e6 / rounds;
    std::printf("reply handling, %.1f MB job list: engine %.1f ms, QJsonDocument::fromJson %.1f ms, ratio %.2f "
                "(goal <= 2.00) [%d]\n",
                body.size() / 1048576.0, engine, raw, engine / raw, sink % 2);
    return 0;
}
