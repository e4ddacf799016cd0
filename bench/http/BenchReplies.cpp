// Reply handling of a 10 MB job list through the engine's reply path (parse, log rewrite, masking) against
// QJsonDocument::fromJson alone on the same bytes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "kiln_httpreqrep.h"
#include "kiln_timezone.h"

int main(int argc, char* argv[])
{
    kiln_timezone::init();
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
            body = QJsonDocument(QJsonObject{{"ret", 0}, {"data", QJsonObject{{"jobs", jobs}}}})
                       .toJson(QJsonDocument::Compact);
    }
    // Best of several interleaved rounds after a warm-up of each, so neither side pays for cold caches alone.
    const int rounds = 5;
    int sink = 0;
    QString warmLog;
    sink += QJsonDocument::fromJson(body).object().size();
    sink += kiln_httpreqrep::replyDocument(1001, body, &warmLog).object().size();
    double raw = 1e12;
    double engine = 1e12;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        sink += QJsonDocument::fromJson(body).object().size();
        raw = qMin(raw, timer.nsecsElapsed() / 1e6);
        timer.start();
        QString log;
        sink += kiln_httpreqrep::replyDocument(1001, body, &log).object().size() + log.size() % 2;
        engine = qMin(engine, timer.nsecsElapsed() / 1e6);
    }
    std::printf("reply handling, %.1f MB job list: engine %.1f ms, QJsonDocument::fromJson %.1f ms, ratio %.2f "
                "(goal <= 2.00) [%d]\n",
                body.size() / 1048576.0, engine, raw, engine / raw, sink % 2);
    return 0;
}
