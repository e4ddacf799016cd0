#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "KILN_GraphicsView.h"
#include "KILN_RealTime_Preview.h"
#include "KILN_SplitRender_Preview.h"
#include "RenderFixture.h"
#include "kiln_preview.h"
#include "kiln_testmain.h"
#include "kiln_ui.h"

namespace {

QByteArray png(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QVariantMap task(const QString& id, const QString& seq)
{
    return {{"task_id", id}, {"task_seqid", seq}};
}

} // namespace

/// The preview window, the real-time and split-render previews and the zoomable view.
class TestPreviews final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zoomStaysWithinItsBounds();
    void titles_data();
    void titles();
    void refreshIntervals_data();
    void refreshIntervals();
    void frameSelectorSortsBySequence();
    void captureAsksForItsImages();
    void statusCodes_data();
    void statusCodes();
    void imagesFitTheirLabel_data();
    void imagesFitTheirLabel();
    void blocksComposeOneCanvas();
    void blockListEdgeCases();
    void livePreviewAgainstTheService();
    void previewIsEmptyUntilItsPictureAndStaysOnItsScreen();
};

void TestPreviews::zoomStaysWithinItsBounds()
{
    KILN_GraphicsView view;
    QCOMPARE(view.objectName(), QString("kiln_graphicsView"));
    view.setZoomStep(0.1);
    view.onZoomIn();
    QCOMPARE(view.transform().m11(), 1.0);
    view.setZoomEnabled(true);
    view.onZoomIn();
    QVERIFY(qAbs(view.transform().m11() - 1.1) < 1e-6);
    for (int i = 0; i < 200; ++i)
        view.onZoomIn();
    QVERIFY(view.transform().m11() <= 100.0);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    const qreal before = view.transform().m11();
    QCoreApplication::sendEvent(view.viewport(), &wheel);
    QVERIFY(view.transform().m11() < before);
}

void TestPreviews::titles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<QString>("title");
    QTest::addRow("one task") << 0 << QVariantMap{{"isSelectFrame", false}, {"taskSeqId", "7"}} << "preview-A-7";
    QTest::addRow("one task without its number") << 0 << QVariantMap{} << "preview-A-";
    QTest::addRow("a whole job") << 0 << QVariantMap{{"isSelectFrame", true}} << "preview-A";
    QTest::addRow("split render") << 1 << QVariantMap{{"taskSeqId", "7"}} << "split-render preview-A";
    QTest::addRow("another kind hosts nothing") << 2 << QVariantMap{} << "preview";
}

void TestPreviews::titles()
{
    QFETCH(int, kind);
    QFETCH(QVariantMap, options);
    QFETCH(QString, title);
    kiln_preview preview("id", "A", kind, options);
    QCOMPARE(preview.title(), title);
    QCOMPARE(preview.realTime() != nullptr, kind == 0);
    QCOMPARE(preview.splitRender() != nullptr, kind == 1);
    QSignalSpy asks(&preview, &kiln_preview::sigGetPreviewInfo);
    preview.startPreview();
    QCOMPARE(asks.count(), kind <= 1 ? 1 : 0);
}

void TestPreviews::refreshIntervals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("interval");
    QTest::addRow("five minutes") << "300s" << 300000;
    QTest::addRow("below a minute changes nothing") << "30s" << 60000;
    QTest::addRow("no number stops it") << "xs" << 0;
}

void TestPreviews::refreshIntervals()
{
    QFETCH(QString, text);
    QFETCH(int, interval);
    KILN_RealTime_Preview preview("t1", {});
    QCOMPARE(preview.refreshInterval(), 60000);
    QCOMPARE(preview.findChild<QComboBox*>("comboBox")->currentText(), QString("60s"));
    preview.onIntervalChanged(text);
    QCOMPARE(preview.refreshInterval(), interval);
}

void TestPreviews::frameSelectorSortsBySequence()
{
    KILN_RealTime_Preview preview("given", {{"isSelectFrame", true},
                                            {"taskData", QVariantList{task("a", "10"), task("b", "2"), task("c", "2.5"),
                                                                      task("d", "3"), task("e", "3")}}});
    auto* frames = preview.findChild<QComboBox*>("comboBox_frame");
    QStringList shown;
    for (int i = 0; i < frames->count(); ++i)
        shown << frames->itemText(i);
    QCOMPARE(shown, (QStringList{"2", "2.5", "3", "10"}));
    QCOMPARE(preview.taskId(), QString("b"));
    QCOMPARE(frames->itemData(2).toString(), QString("e"));
    QSignalSpy asks(&preview, &KILN_RealTime_Preview::sigGetRTPreviewInfo);
    frames->setCurrentIndex(3);
    QCOMPARE(asks.count(), 1);
    QCOMPARE(asks.first().first().toString(), QString("a"));
    KILN_RealTime_Preview empty("given", {{"isSelectFrame", true}, {"taskData", QVariantList{}}});
    QCOMPARE(empty.taskId(), QString("given"));
}

void TestPreviews::captureAsksForItsImages()
{
    KILN_RealTime_Preview preview("t1", {});
    preview.setFetchInterval(20);
    QSignalSpy data(&preview, &KILN_RealTime_Preview::sigGetRTPreviewData);
    preview.onRTPreviewInfo(0, {{"image", "http://h/a.png"}});
    QTRY_VERIFY(!data.isEmpty());
    QCOMPARE(data.first().at(3).toInt(), 1);
    QVERIFY(data.first().at(2).toString().isEmpty());
    data.clear();
    preview.onRTPreviewInfo(0, {{"image", "http://h/a.png"}, {"progress_image", "http://h/b.png"}});
    QTRY_VERIFY(data.count() >= 2);
    QCOMPARE(data.at(0).at(3).toInt(), 0);
    QCOMPARE(data.at(1).at(3).toInt(), 1);
    QVERIFY(preview.findChild<QLabel*>("label_progress")->isVisibleTo(&preview));
}

void TestPreviews::statusCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stops");
    QTest::addRow("starting") << -32 << "program initialization..." << false;
    QTest::addRow("no screenshot") << -33 << "screenshot failed!" << false;
    QTest::addRow("complete") << -34 << "render complete!" << true;
    QTest::addRow("anything else") << -7 << "unknown exception!" << false;
}

void TestPreviews::statusCodes()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, stops);
    KILN_RealTime_Preview preview("t1", {});
    preview.onRTPreviewInfo(0, {{"image", "u"}});
    QVERIFY(preview.fetching());
    preview.onRTPreviewInfo(code, {});
    QCOMPARE(preview.findChild<QLabel*>("label_preview")->text(), text);
    QCOMPARE(preview.fetching(), !stops);
    QCOMPARE(preview.refreshInterval() == 0, stops);
}

void TestPreviews::imagesFitTheirLabel_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("shown");
    QTest::addRow("tall: to the label's height") << QSize(1600, 1200) << QSize(667, 500);
    QTest::addRow("wide: to the label's width") << QSize(2000, 500) << QSize(800, 200);
    QTest::addRow("small: as it is") << QSize(400, 300) << QSize(400, 300);
}

void TestPreviews::imagesFitTheirLabel()
{
    QFETCH(QSize, image);
    QFETCH(QSize, shown);
    KILN_RealTime_Preview preview("t1", {});
    auto* label = preview.findChild<QLabel*>("label_preview");
    label->setFixedSize(800, 500);
    preview.onRTPreviewData(png(image, Qt::red), QString(), {{"task_id", "t1"}, {"index", 1}});
    QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), shown);
    // A late image of another task, and bytes that are no image, change nothing.
    preview.onRTPreviewData(png(QSize(10, 10), Qt::blue), QString(), {{"task_id", "t2"}, {"index", 1}});
    preview.onRTPreviewData("not an image", QString(), {{"task_id", "t1"}, {"index", 1}});
    QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), shown);
}

void TestPreviews::blocksComposeOneCanvas()
{
    KILN_SplitRender_Preview preview("J1");
    QVERIFY(!preview.view()->zoomEnabled());
    QSignalSpy asks(&preview, &KILN_SplitRender_Preview::sigGetSRPreviewData);
    preview.onSRPreviewInfo(0, {{"total_block", 4},
                                {"overlap", 10},
                                {"height", 0},
                                {"images", QVariantList{QVariantMap{{"src", "http://h/p/b2.png"}, {"index", 2}},
                                                        QVariantMap{{"src", "nosep"}, {"index", 0}}}}});
    QCOMPARE(asks.count(), 2);
    QCOMPARE(asks.at(0).at(2).toString(), QString("b2.png"));
    QCOMPARE(asks.at(1).at(2).toString(), QString("nosep"));
    QTemporaryDir dir;
    const QString file = dir.filePath("b2.png");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(png(QSize(1000, 260), Qt::green));
    out.close();
    preview.onSRPreviewData(QByteArray(), file, {{"job_id", "J1"}, {"index", 2}});
    QCOMPARE(preview.canvas().size(), QSize(1000, 1000));
    QVERIFY(preview.view()->zoomEnabled());
    const QImage canvas = preview.canvas();
    QCOMPARE(QColor(canvas.pixel(500, 489)), QColor(Qt::black));
    QCOMPARE(QColor(canvas.pixel(500, 490)), QColor(Qt::green));
    QCOMPARE(QColor(canvas.pixel(500, 749)), QColor(Qt::green));
    QCOMPARE(QColor(canvas.pixel(500, 750)), QColor(Qt::black));
    preview.onSRPreviewData(png(QSize(1000, 260), Qt::red), QString(), {{"job_id", "J1"}, {"index", 0}});
    QCOMPARE(QColor(preview.canvas().pixel(0, 0)), QColor(Qt::red));
    // One item on the scene, however many blocks came.
    QCOMPARE(preview.view()->scene()->items().size(), 1);
    preview.onSRPreviewData(png(QSize(10, 10), Qt::blue), QString(), {{"job_id", "other"}, {"index", 1}});
    QCOMPARE(QColor(preview.canvas().pixel(0, 0)), QColor(Qt::red));
}

void TestPreviews::blockListEdgeCases()
{
    KILN_SplitRender_Preview single("J1");
    single.onSRPreviewInfo(0, {{"total_block", -3}, {"images", QVariantList{}}});
    QCOMPARE(single.message(), QString("Loading..."));
    single.onSRPreviewData(png(QSize(100, 40), Qt::red), QString(), {{"job_id", "J1"}, {"index", 0}});
    QCOMPARE(single.canvas().size(), QSize(100, 40));

    KILN_SplitRender_Preview failed("J1");
    failed.onSRPreviewInfo(-1, {});
    QCOMPARE(failed.message(), QString("get images fail, please try again later!"));

    // A height hint beyond the bound is refused instead of allocated.
    KILN_SplitRender_Preview huge("J1");
    huge.onSRPreviewInfo(0, {{"total_block", 3}, {"height", 100000}});
    huge.onSRPreviewData(png(QSize(100, 40), Qt::red), QString(), {{"job_id", "J1"}, {"index", 0}});
    QVERIFY(huge.canvas().isNull());
    QCOMPARE(huge.message(), QString("get images fail, please try again later!"));
    huge.view()->onZoomIn();
    QCOMPARE(huge.view()->transform().m11(), 1.0);
}

void TestPreviews::livePreviewAgainstTheService()
{
    RenderFixture f;
    QVERIFY(f.login());
    QVERIFY(f.loadAllJobs());
    bool shown = false;
    QString title;
    RenderFixture::onNextModal("kiln_preview", [&shown, &title](QWidget* dialog) {
        auto* preview = static_cast<kiln_preview*>(dialog);
        title = preview->title();
        preview->realTime()->setFetchInterval(20);
        // The first frame's task has finished (no screenshot); the second one renders.
        preview->findChild<QComboBox*>("comboBox_frame")->setCurrentIndex(1);
        auto* clock = new QElapsedTimer;
        clock->start();
        auto* poll = new QTimer(dialog);
        QObject::connect(poll, &QTimer::timeout, dialog, [&shown, preview, dialog, clock] {
            shown = !preview->findChild<QLabel*>("label_preview")->pixmap(Qt::ReturnByValue).isNull();
            if (shown || clock->elapsed() > 8000) {
                delete clock;
                dialog->close();
            }
        });
        poll->start(20);
    });
    // The whole job's tasks arrive, the window opens on the first (rendering) task and shows its screenshot.
    f.services()->slotGetFrames({{"job_id", "J10"}, {"job_name", "Rendering 1.max"}});
    QTRY_VERIFY_WITH_TIMEOUT(shown, kiln_test::kEventBoundMs);
    QCOMPARE(title, QString("preview-Rendering 1.max"));
    QVERIFY(f.m_farm.http().requestCount("/api/web/v1/task/capture_screen") >= 1);
}

/// Until its first picture a task's preview shows nothing in its picture's place; it opens, and stays once its
/// progress image shows, inside the available part of its screen, lowering its pictures when the screen is too low.
void TestPreviews::previewIsEmptyUntilItsPictureAndStaysOnItsScreen()
{
    kiln_preview preview("t1", "A", 0, {{"taskSeqId", "2"}});
    const QRect room = preview.screen()->availableGeometry();
    preview.move(room.left() + 20, room.top() + room.height() / 3);
    preview.startPreview();
    auto* image = preview.findChild<QLabel*>("label_preview");
    QVERIFY(image->text().isEmpty());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY2(room.contains(preview.frameGeometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                    .arg(preview.frameGeometry().x())
                                                                    .arg(preview.frameGeometry().y())
                                                                    .arg(preview.width())
                                                                    .arg(preview.height())));
    Q_EMIT preview.sigRTPreviewInfo(0, {{"image", "http://h/a.png"}, {"progress_image", "http://h/b.png"}});
    QTRY_VERIFY(preview.findChild<QLabel*>("label_progress")->isVisible());
    QTRY_VERIFY2(room.contains(preview.frameGeometry()), qPrintable(QString("%1,%2 %3x%4 in %5x%6")
                                                                        .arg(preview.frameGeometry().x())
                                                                        .arg(preview.frameGeometry().y())
                                                                        .arg(preview.width())
                                                                        .arg(preview.height())
                                                                        .arg(room.width())
                                                                        .arg(room.height())));
    QVERIFY(image->height() >= 100);
    QVERIFY(image->text().isEmpty());
    Q_EMIT preview.sigRTPreviewData(png(QSize(40, 30), Qt::red), QString(), {{"task_id", "t1"}, {"index", 1}});
    QVERIFY(image->text().isEmpty());
    QVERIFY(!image->pixmap(Qt::ReturnByValue).isNull());
}

KILN_TEST_MAIN(TestPreviews)
#include "TestPreviews.moc"
