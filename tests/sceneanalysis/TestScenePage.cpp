// The scene page with its own analysis service on the build's process runner and analyser stand-ins: files
// dropped on it (real drag-and-drop events), handed over from the command line or copied to the clipboard go
// through the project choice, become rows, are analysed and show their states; rows come back from the local store.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include "EngineFixture.h"
#include "MessageBoxCapture.h"
#include "ProjectAnswerer.h"
#include "ShownTip.h"
#include "TestSkin.h"
#include "kiln_db.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_scene_cells.h"
#include "kiln_scene_item.h"
#include "kiln_scene_queues.h"
#include "kiln_scene_table.h"
#include "kiln_sceneanalysis.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_testmain.h"

using namespace kiln_general_types;
using kiln_scene_types::Scene;

namespace {

/// Sends a drag of @p urls over @p page and drops it; returns whether the page accepted the drag.
bool dropOn(QWidget* page, const QList<QUrl>& urls, const QString& format = "text/uri-list")
{
    QMimeData mime;
    if (format == "text/uri-list")
        mime.setUrls(urls);
    else
        mime.setText("plain words");
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &drop);
    // The page asks for the project once the drop has ended.
    QCoreApplication::sendPostedEvents(page, QEvent::MetaCall);
    return enter.isAccepted() && move.isAccepted();
}

/// The rows the page shows, by scene name.
QHash<QString, kiln_scene_item*> rowsOf(kiln_sceneanalysis_widget* page)
{
    QHash<QString, kiln_scene_item*> rows;
    kiln_scene_table* table = page->table();
    for (int i = 0; i < table->rowsInUse(); ++i)
        rows.insert(table->row(i)->scene().SceneName, table->row(i));
    return rows;
}

QString cell(kiln_scene_item* row, const char* name)
{
    if (auto* label = row->findChild<QLabel*>(QString::fromLatin1(name)))
        return label->text();
    return row->findChild<QPushButton*>(QString::fromLatin1(name))->text();
}

/// The analysis state of a row: the whole text (its tool tip), after checking that what the cell shows of it fits
/// beside the state icon inside the state column.
QString stateOf(kiln_scene_item* row)
{
    auto* cell = row->findChild<kiln_scene_state_cell*>();
    auto* cellBox = row->findChild<QWidget*>("gbx_state");
    const QRect text = cell->textRect();
    const int advance = cell->textLook()->fontMetrics().horizontalAdvance(cell->shownText());
    const int right = cell->mapTo(cellBox, QPoint(text.left() + advance, 0)).x();
    if (right > cellBox->width())
        return QStringLiteral("overflows its column: ") + cell->shownText();
    return shownTip(cell, QPoint(text.left() + 1, text.center().y()));
}

/// The result text of a row: the whole text (its tool tip), after checking that the cell shows it whole or cut
/// with an ellipsis; a page never laid out leaves the text no room at all.
QString resultOf(kiln_scene_item* row)
{
    auto* cell = row->findChild<kiln_scene_result_cell*>();
    const QString shown = cell->shownText(kiln_scene_result_cell::Text);
    const QRect part = cell->partRect(kiln_scene_result_cell::Text);
    // A text without room has no place for the pointer to rest on: its whole text is the cell's.
    const QString whole = part.width() > 0 ? shownTip(cell, part.center()) : cell->wholeText();
    if (shown == whole || shown.isEmpty() || (shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))))
        return whole;
    return QStringLiteral("shown as \"%1\" of \"%2\"").arg(shown, whole);
}

bool isFinal(int status)
{
    return status == 3 || status == 4 || status == 5 || status == 7;
}

/**
 * A drag's data as another program offers it: the formats come with the drag, the data itself is fetched from
 * the program at each read, and once the program has ended every read comes back empty.
 */
class ForeignDragData : public QMimeData
{
public:
    enum SourceEnds { AfterDrop, BeforeDrop, BeforeEnter };

    explicit ForeignDragData(const QList<QUrl>& urls)
        : m_urls(urls)
    {
    }
    void endSource() { m_sourceRuns = false; }
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }
    bool hasFormat(const QString& format) const override { return formats().contains(format); }

protected:
    QVariant retrieveData(const QString& format, QVariant::Type) const override
    {
        if (!m_sourceRuns || !hasFormat(format))
            return QVariant();
        QVariantList urls;
        for (const QUrl& url : m_urls)
            urls.append(url);
        return urls;
    }

private:
    const QList<QUrl> m_urls;
    bool m_sourceRuns = true;
};

/// Whether one of the service's log lines caught by @p logs holds @p text.
bool logged(const QSignalSpy& logs, const QString& text)
{
    for (const QList<QVariant>& line : logs) {
        if (line.at(2).toString().contains(text))
            return true;
    }
    return false;
}

} // namespace

class TestScenePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The page's service is built inside the fixture's application folder, as the client builds it in its own.
        m_fixture.reset(new EngineFixture([this] {
            m_page.reset(new kiln_sceneanalysis_widget(&m_host));
            return m_page->service();
        }));
        QVERIFY(m_fixture->isValid());
        m_fixture->general().setargument = true;
        m_fixture->general().analysiserror = true;
        m_fixture->applyGeneral();
        Q_EMIT m_page->service()->sigLoadProject(EngineFixture::allProjects());
    }
    void cleanup()
    {
        m_page.reset();
        m_fixture.reset();
    }

    void droppedAndHandedOverFilesAreAnalysedIntoRows()
    {
        ProjectAnswerer answerer;
        answerer.set(EngineFixture::project(RENDER_MAYA).ProjId, false, true);
        const QString good = m_fixture->writeScene("good.max", {{"result", EngineFixture::soundResult(RENDER_MAX)}});
        QJsonObject holes = EngineFixture::soundResult(RENDER_MAYA);
        holes.insert("missing_file", QJsonArray{"/nowhere/tex.png"});
        const QString warned = m_fixture->writeScene("holes.mb", {{"result", holes}});
        const QString broken = m_fixture->writeScene("broken.hip", {{"mode", "fail"}});

        // The 3ds Max scene goes to the current project without a question.
        QVERIFY(dropOn(m_page.get(), {QUrl::fromLocalFile(good)}));
        QVERIFY(answerer.shown().isEmpty());
        // With the question on, the Maya scene goes where the user says, and so does the command line's.
        {
            const QMutexLocker lock(&m_page->service()->data().settingsLock);
            m_page->service()->data().general.showSelectProjDialog = true;
        }
        QVERIFY(dropOn(m_page.get(), {QUrl::fromLocalFile(warned)}));
        answerer.set(EngineFixture::project(RENDER_HOUDINI).ProjId, false, true);
        m_page->handleInputFiles({broken});
        QCOMPARE(answerer.shown().size(), 2);

        QTRY_VERIFY_WITH_TIMEOUT(
            rowsOf(m_page.get()).size() == 3 &&
                [this] {
                    for (kiln_scene_item* row : rowsOf(m_page.get())) {
                        if (!isFinal(row->scene().AnalysisStatus))
                            return false;
                    }
                    return true;
                }(),
            30000);
        const auto rows = rowsOf(m_page.get());
        QVERIFY2(rows.value("good")->scene().AnalysisStatus == 3, qPrintable(resultOf(rows.value("good"))));
        QCOMPARE(stateOf(rows.value("good")), QString("analysis finished"));
        QCOMPARE(rows.value("good")->scene().ProjId, EngineFixture::project(RENDER_MAX).ProjId);
        QCOMPARE(stateOf(rows.value("holes")), QString("analysis warning"));
        QCOMPARE(resultOf(rows.value("holes")), QString("Missing files"));
        QCOMPARE(rows.value("holes")->scene().ProjId, EngineFixture::project(RENDER_MAYA).ProjId);
        QCOMPARE(stateOf(rows.value("broken")), QString("analysis failed"));
        QCOMPARE(resultOf(rows.value("broken")), QString("Analysis failed"));
        QCOMPARE(cell(rows.value("broken"), "label_projName"), EngineFixture::project(RENDER_HOUDINI).ProjName);
    }

    void projectChoiceDecidesWhereABatchGoes_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("projects");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("dontPrompt");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("sentId");
        QTest::addRow("question off") << false << true << true << false << 0 << "p1000";
        QTest::addRow("no project known") << true << false << true << false << 0 << "p1000";
        QTest::addRow("answered") << true << true << true << false << 1 << "p4000";
        QTest::addRow("cancelled, box ticked") << true << true << false << true << 1 << "";
        QTest::addRow("answered, never again") << true << true << true << true << 1 << "p4000";
    }
    void projectChoiceDecidesWhereABatchGoes()
    {
        QFETCH(bool, ask);
        QFETCH(bool, projects);
        QFETCH(bool, accepted);
        QFETCH(bool, dontPrompt);
        QFETCH(int, questions);
        QFETCH(QString, sentId);
        m_fixture->setConcurrency(0);
        kiln_scene_types::SceneData& data = m_page->service()->data();
        {
            const QMutexLocker lock(&data.settingsLock);
            data.general.showSelectProjDialog = ask;
            if (!projects)
                data.projects.clear();
        }
        ProjectAnswerer answerer;
        answerer.set("p4000", dontPrompt, accepted);
        QSignalSpy scans(m_page.get(), &kiln_sceneanalysis_widget::sigScanDrop);
        QSignalSpy never(m_page.get(), &kiln_sceneanalysis_widget::sigDonotShowSelectProjDlg);
        QVERIFY(dropOn(m_page.get(), {QUrl::fromLocalFile("/a/one.max"), QUrl("https://example.com/two.max"),
                                      QUrl::fromLocalFile("/a/three.max")}));
        QCOMPARE(answerer.shown().size(), questions);
        QCOMPARE(scans.size(), sentId.isEmpty() ? 0 : 1);
        if (!sentId.isEmpty()) {
            QCOMPARE(scans.first().at(0).toStringList(), (QStringList{"/a/one.max", "", "/a/three.max"}));
            QCOMPARE(scans.first().at(1).toString(), sentId);
        }
        if (questions) {
            QCOMPARE(answerer.shown().first().current, EngineFixture::project(RENDER_MAX).ProjName);
            QCOMPARE(answerer.shown().first().entries, EngineFixture::allProjects().size());
        }
        const bool cleared = accepted && dontPrompt;
        QCOMPARE(never.size(), cleared ? 1 : 0);
        if (cleared) {
            QCOMPARE(never.first().at(0).toString(), QString("ShowSelectProjDialog"));
            QCOMPARE(never.first().at(1), QVariant(false));
            m_page->handleInputFiles({"/a/four.max"});
            QCOMPARE(answerer.shown().size(), 1);
            QCOMPARE(scans.size(), 2);
        }
        QCOMPARE(m_page->service()->general().showSelectProjDialog, ask && !cleared);
    }

    // The drop ends before the project prompt opens, and its paths are read while the drag is over the page: a
    // source that ends right after the drop takes its data with it, and the files still go to the project the user
    // picks. A drop that never brought a path asks nothing and says so in the log.
    void aDropWhoseSourceEndsAtOnceReachesThePromptsProject_data()
    {
        QTest::addColumn<int>("sourceEnds");
        QTest::addColumn<bool>("reached");
        QTest::addRow("after the drop event") << int(ForeignDragData::AfterDrop) << true;
        QTest::addRow("before the drop event") << int(ForeignDragData::BeforeDrop) << true;
        QTest::addRow("before the drag entered") << int(ForeignDragData::BeforeEnter) << false;
    }
    void aDropWhoseSourceEndsAtOnceReachesThePromptsProject()
    {
        QFETCH(int, sourceEnds);
        QFETCH(bool, reached);
        m_fixture->setConcurrency(0);
        {
            const QMutexLocker lock(&m_page->service()->data().settingsLock);
            m_page->service()->data().general.showSelectProjDialog = true;
        }
        ProjectAnswerer answerer;
        answerer.set("p4000", false, true);
        QSignalSpy scans(m_page.get(), &kiln_sceneanalysis_widget::sigScanDrop);
        QSignalSpy logs(m_page->service(), &kiln_sceneanalysis::sigLog);
        auto* source = new ForeignDragData({QUrl::fromLocalFile("/a/gone.max"), QUrl::fromLocalFile("/a/too.max")});
        const QPoint at(20, 20);
        if (sourceEnds == ForeignDragData::BeforeEnter)
            source->endSource();
        QDragEnterEvent enter(at, Qt::CopyAction, source, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_page.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, source, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_page.get(), &move);
        if (sourceEnds == ForeignDragData::BeforeDrop)
            source->endSource();
        QDropEvent drop(at, Qt::CopyAction, source, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_page.get(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QVERIFY2(answerer.shown().isEmpty(), "the prompt was open while the drop was delivered");
        delete source;
        if (!reached) {
            QVERIFY(logged(logs, "a drop brought no file"));
            QCoreApplication::sendPostedEvents(m_page.get(), QEvent::MetaCall);
            QCOMPARE(answerer.shown().size(), 0);
            QCOMPARE(scans.size(), 0);
            return;
        }
        QTRY_COMPARE(answerer.shown().size(), 1);
        QTRY_COMPARE(scans.size(), 1);
        QCOMPARE(scans.first().at(0).toStringList(), (QStringList{"/a/gone.max", "/a/too.max"}));
        QCOMPARE(scans.first().at(1).toString(), QString("p4000"));
    }

    void dragsWithoutFileListsAreRefused()
    {
        QSignalSpy scans(m_page.get(), &kiln_sceneanalysis_widget::sigScanDrop);
        QVERIFY(!dropOn(m_page.get(), {}, "text/plain"));
        QCOMPARE(scans.size(), 0);
    }

    void clipboardIsTakenOncePerActivationAndNeverCleared()
    {
        m_fixture->setConcurrency(0);
        QClipboard* clipboard = QGuiApplication::clipboard();
        QCOMPARE(clipboard->text(), QString("kept from before")); // set before the page was built
        QSignalSpy scans(m_page.get(), &kiln_sceneanalysis_widget::sigScanDrop);
        const auto copyFiles = [clipboard](const QString& path) {
            auto* mime = new QMimeData;
            mime->setUrls({QUrl::fromLocalFile(path)});
            clipboard->setMimeData(mime);
        };
        copyFiles("/a/unarmed.max");
        QCOMPARE(scans.size(), 0);
        // Taking from the clipboard is off: the change still disarms.
        QMetaObject::invokeMethod(m_page.get(), "onActiveStateChange");
        copyFiles("/a/off.max");
        m_fixture->general().clipboardsubmitting = true;
        m_fixture->applyGeneral();
        copyFiles("/a/disarmed.max");
        QCOMPARE(scans.size(), 0);
        QMetaObject::invokeMethod(m_page.get(), "onActiveStateChange");
        copyFiles("/a/first.max");
        copyFiles("/a/second.max");
        QCOMPARE(scans.size(), 1);
        QCOMPARE(scans.first().first().toStringList(), QStringList{"/a/first.max"});
        QMetaObject::invokeMethod(m_page.get(), "onActiveStateChange");
        QMetaObject::invokeMethod(m_page.get(), "onMinimizedStateChange");
        copyFiles("/a/minimised.max");
        QCOMPARE(scans.size(), 1);
    }

    void toolbarButtonsWearTheirPictures_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picture");
        QTest::addRow("start") << "btnStartAnalysis"
                               << ":/image/image/kais.png";
        QTest::addRow("stop") << "btnStopAnalysis"
                              << ":/image/image/tingz.png";
        QTest::addRow("restart") << "btnRestartAnalysis"
                                 << ":/image/image/chongxfx.png";
        QTest::addRow("delete") << "btnDeleteAnalysis"
                                << ":/image/image/shancfx.png";
        QTest::addRow("commit") << "btnSubmitAnalysis"
                                << ":/image/image/tij.png";
        QTest::addRow("priority") << "btnPriorityAnalysis"
                                  << ":/image/image/zhid.png";
        QTest::addRow("search") << "btnSearch"
                                << ":/image/image/sous.png";
    }
    void toolbarButtonsWearTheirPictures()
    {
        QFETCH(QString, button);
        QFETCH(QString, picture);
        QVERIFY(TestSkin::registerBuiltSkin(m_fixture->appPath(".")));
        // The buttons take their pictures as the page is built: a page built in the skin.
        cleanup();
        init();
        const QImage expected = QIcon(picture).pixmap(16, 16).toImage();
        QVERIFY2(!expected.isNull(), qPrintable(picture));
        auto* shown = m_page->findChild<QPushButton*>(button);
        QVERIFY(shown);
        QCOMPARE(shown->icon().pixmap(16, 16).toImage(), expected);
    }

    // Each tool bar button reaches its operation of the table, which sends the checked scene on.
    void toolbarButtonsReachTheirTableOperations_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("signal");
        QTest::addRow("start") << "btnStartAnalysis"
                               << QByteArray(SIGNAL(sigStartScene(QList<kiln_scene_types::Scene>)));
        QTest::addRow("stop") << "btnStopAnalysis" << QByteArray(SIGNAL(sigPauseScene(QList<kiln_scene_types::Scene>)));
        QTest::addRow("restart") << "btnRestartAnalysis"
                                 << QByteArray(SIGNAL(sigRestartScene(QList<kiln_scene_types::Scene>)));
        QTest::addRow("delete") << "btnDeleteAnalysis"
                                << QByteArray(SIGNAL(sigRemoveScene(QList<kiln_scene_types::Scene>)));
        QTest::addRow("commit") << "btnSubmitAnalysis" << QByteArray(SIGNAL(sigUpload(QList<kiln_scene_types::Scene>)));
        QTest::addRow("priority") << "btnPriorityAnalysis"
                                  << QByteArray(SIGNAL(sigPriorityScene(QList<kiln_scene_types::Scene>)));
    }
    void toolbarButtonsReachTheirTableOperations()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, signal);
        Scene scene;
        scene.SceneId = "0a1b2c3d4e5f";
        scene.SceneName = "hall";
        scene.ProjId = EngineFixture::project(RENDER_MAX).ProjId;
        scene.SceneType = RENDER_MAX;
        scene.AnalysisStatus = 1;
        m_page->table()->onLoadScene({scene});
        auto* list = m_page->findChild<QListWidget*>("analyzeListWidget");
        QTRY_VERIFY(list->count() > 0 && !list->item(0)->isHidden());
        list->item(0)->setSelected(true);
        QSignalSpy sent(m_page->table(), signal.constData());
        MessageBoxCapture capture("btn_ok");
        m_page->findChild<QPushButton*>(button)->click();
        QCOMPARE(sent.size(), 1);
        // A waiting scene is not committable: the commit sends an empty list.
        const int count = button == "btnSubmitAnalysis" ? 0 : 1;
        QCOMPARE(sent.first().first().value<QList<Scene>>().size(), count);
    }

    void searchLineAndButtonAskTheTable()
    {
        QSignalSpy searches(m_page.get(), &kiln_sceneanalysis_widget::sigSearchScene);
        auto* line = m_page->findChild<QLineEdit*>("searchLineEditAnalysis");
        line->setText("shot");
        QTest::keyClick(line, Qt::Key_Return);
        line->clear();
        m_page->findChild<QPushButton*>("btnSearch")->click();
        QCOMPARE(searches.size(), 2);
        QCOMPARE(searches.at(0).first().toString(), QString("shot"));
        QCOMPARE(searches.at(1).first().toString(), QString());
        QCOMPARE(m_page->table()->scenes().mode(), 1);
    }

    void currentProjectFollowsTheServiceAndAnUnknownIdKeepsIt()
    {
        QSignalSpy ended(m_page->service(), &kiln_sceneanalysis::sigCurrentProjChangedEnd);
        Q_EMIT m_page->service()->sigCurrentProjChanged(EngineFixture::project(RENDER_C4D).ProjId);
        QCOMPARE(m_page->service()->currentProject().ProjId, EngineFixture::project(RENDER_C4D).ProjId);
        Q_EMIT m_page->service()->sigCurrentProjChanged("no such project");
        QCOMPARE(m_page->service()->currentProject().ProjId, EngineFixture::project(RENDER_C4D).ProjId);
        QCOMPARE(ended.size(), 2);
        QCOMPARE(ended.last().first().toString(), QString("no such project"));
    }

    void serviceErrorsShareThePagesOneMessageBox()
    {
        m_host.show();
        const auto hide = qScopeGuard([this] { m_host.hide(); });
        MessageBoxCapture capture{QString()}; // left open
        Q_EMIT m_page->service()->sigRaiseErrorMsgBox("Current project configuration is not correct!");
        Q_EMIT m_page->service()->sigRaiseErrorMsgBox("second");
        QCOMPARE(capture.count(), 1);
        const auto boxes = m_host.findChildren<kiln_messagebox_dialog*>();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->findChild<QLabel*>("label_text")->text(), QString("second"));
    }

    // A submit that failed at start-up, before the main window is shown: the notice waits for the window and
    // then comes above it (its transient parent), names the scene rather than its id, says how to submit again
    // with nothing cut, and tells the same failure once; a new attempt that fails is told again.
    void notSubmittedNoticeComesOverTheWindowNamedOncePerFailure()
    {
        const auto hide = qScopeGuard([this] { m_host.hide(); });
        MessageBoxCapture capture{QString()}; // left open
        kiln_sceneanalysis* service = m_page->service();
        Scene scene;
        scene.SceneId = "be4604c99a1404aa52";
        scene.SceneName = "living room";
        scene.ProjId = EngineFixture::project(RENDER_MAX).ProjId;
        scene.SceneType = RENDER_MAX;
        scene.AnalysisStatus = 4;
        service->onInsertQueue({scene}, 4, true); // on the page, not handed over (its project was missing)
        service->onCommit(scene.SceneId);         // the resumed upload asks for it at start-up
        service->onSubmitFailed(scene.SceneId);   // and the same failure comes once more
        QTest::qWait(50);
        QCOMPARE(capture.count(), 0);
        m_host.show();
        QTRY_COMPARE(capture.count(), 1);
        QTest::qWait(50);
        QCOMPARE(capture.count(), 1);
        auto* box = m_host.findChild<kiln_messagebox_dialog*>();
        QVERIFY(box && box->isVisible());
        QVERIFY(box->windowHandle() && box->windowHandle()->transientParent() == m_host.windowHandle());
        const QString text = capture.shown().first().text;
        QVERIFY2(text.contains("living room") && text.contains("re-submit") && !text.contains(scene.SceneId),
                 qPrintable(text));
        auto* label = box->findChild<QLabel*>("label_text");
        QVERIFY2(label->height() >= label->heightForWidth(label->width()), "the notice's text is cut");
        box->findChild<QPushButton*>("btn_ok")->click();

        // Handed over and tried again: that attempt's failure is a new one.
        scene.AnalysisStatus = 10;
        service->onInsertQueue({scene}, 3, true);
        service->onCommit(scene.SceneId);
        service->onSubmitFailed(scene.SceneId);
        QTRY_COMPARE(capture.count(), 2);
        QVERIFY(capture.shown().last().text.contains("living room"));
    }

    void rowsComeBackFromTheStoreAfterARestart()
    {
        kiln_db db;
        AuthSet::LoginInfo login;
        login.UserName = "u1";
        login.server.ServerId = "1";
        db.SlotSetCurrentUser(login);
        const auto store = [&db](kiln_sceneanalysis* service) {
            connect(service, &kiln_sceneanalysis::sigInsertIntoDb, &db, &kiln_db::SlotAddAnalysisSceneData);
            connect(service, &kiln_sceneanalysis::sigUpdateFromDb, &db, &kiln_db::SlotAddAnalysisSceneData);
            connect(service, &kiln_sceneanalysis::sigRemoveFromDb, &db, &kiln_db::SlotDelAnalysisSceneData);
        };
        store(m_page->service());
        const QJsonObject sound{{"result", EngineFixture::soundResult(RENDER_MAX)}};
        m_page->handleInputFiles({m_fixture->writeScene("kept.max", sound), m_fixture->writeScene("also.max", sound)});
        QTRY_VERIFY_WITH_TIMEOUT(rowsOf(m_page.get()).size() == 2
                                     && rowsOf(m_page.get()).value("kept")->scene().AnalysisStatus == 3
                                     && rowsOf(m_page.get()).value("also")->scene().AnalysisStatus == 3,
                                 30000);
        // The user removes one of them before the client ends.
        MessageBoxCapture capture("btn_ok");
        m_page->table()->removeFromTable(rowsOf(m_page.get()).value("also")->scene());
        QTest::qWait(100);
        db.FlushAll();

        m_page.reset(new kiln_sceneanalysis_widget(&m_host));
        m_fixture->adopt(m_page->service());
        m_fixture->general().setargument = true;
        m_fixture->applyGeneral();
        store(m_page->service());
        connect(&db, SIGNAL(SigLoadAnalysisSceneDataEnd(QList<kiln_scene_types::Scene>)), m_page->service(),
                SIGNAL(sigLoadScene(QList<kiln_scene_types::Scene>)));
        db.SlotLoadAnalysisDataBegin();
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(m_page.get()).keys(), QStringList{"kept"}, kiln_test::kEventBoundMs);
        QCOMPARE(stateOf(rowsOf(m_page.get()).value("kept")), QString("analysis finished"));
    }

private:
    QWidget m_host;
    std::unique_ptr<kiln_sceneanalysis_widget> m_page;
    std::unique_ptr<EngineFixture> m_fixture;
};

int main(int argc, char* argv[])
{
    kiln_test::prepareProcess();
    QApplication app(argc, argv);
    // Something the user copied before the client started; the page must leave it alone.
    QGuiApplication::clipboard()->setText("kept from before");
    TestScenePage test;
    return kiln_test::exec(&test, argc, argv);
}
#include "TestScenePage.moc"
