// The job file pane under the real form: three counted tabs with the job row first, batches of 20 as the list is
// scrolled, live updates moving files between the tabs, re-upload of one or all failed files, and clearing.

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "KNFileTable.h"
#include "UploadPageFixture.h"
#include "kiln_tablewidget.h"
#include "kiln_testmain.h"
#include "ui_KNUploadWidget.h"

using kiln_upload_types::File;
using kiln_upload_types::Job;
using namespace upload_fixture;

class TestUploadFilePane final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void formStartsOnItsThirdTab();
    void showsAJobInThreeCountedTabs();
    void longListsComeInBatchesOfTwenty();
    void jobRowIconFollowsTheSceneSuffix_data();
    void jobRowIconFollowsTheSceneSuffix();
    void progressIsClampedAndLevelled();
    void finishedAndFailedFilesMoveTabs();
    void aFinishedFileNotShownYetStillMoves();
    void filesOfAnotherJobStayOut();
    void hiddenPaneDropsTheAnswer();
    void reuploadOneFailedFile();
    void retryAllFromTheMenu();
    void failedTableMenuOnlyOnFileRows_data();
    void failedTableMenuOnlyOnFileRows();
    void clearing();
    void tableReportsTheBottom();

private:
    QTableWidget* table(const char* name) const { return m_host->findChild<QTableWidget*>(name); }
    QTabWidget* tabs() const { return m_ui.tabUpload; }
    void show(const QList<File>& waiting, const QList<File>& failed, const QList<File>& finished,
              const Job& shown = job("j1", kiln_upload_types::Running));

    std::unique_ptr<QWidget> m_host;
    Ui::KNUploadWidget m_ui;
    std::unique_ptr<KNFileTable> m_pane;
};

void TestUploadFilePane::init()
{
    m_host = std::make_unique<QWidget>();
    m_ui.setupUi(m_host.get());
    m_pane = std::make_unique<KNFileTable>(m_ui.wgtFiles);
    m_pane->Initial();
    m_pane->SetStatusStyle({{"default", "#123456"}});
    m_host->resize(989, 631);
    m_host->show();
}

void TestUploadFilePane::cleanup()
{
    m_pane.reset();
    m_host.reset();
}

void TestUploadFilePane::show(const QList<File>& waiting, const QList<File>& failed, const QList<File>& finished,
                              const Job& shown)
{
    m_pane->OnGetUploadFiles(waiting, failed, finished, shown);
}

void TestUploadFilePane::formStartsOnItsThirdTab()
{
    QCOMPARE(tabs()->currentIndex(), 2);
    QCOMPARE(tabs()->tabPosition(), QTabWidget::South);
    // Each table has its header, with a close button, and the columns of its tab.
    QCOMPARE(table("twtUploadFiles")->columnCount(), 5);
    QCOMPARE(table("twtUploadFailedFiles")->columnCount(), 4);
    QCOMPARE(table("twtUploadFinishFiles")->columnCount(), 3);
    for (const char* box : {"gbxFileHeader1", "gbxFileHeader2", "gbxFileHeader3"})
        QVERIFY(m_host->findChild<QGroupBox*>(box)->findChild<QWidget*>("headerView"));
}

void TestUploadFilePane::showsAJobInThreeCountedTabs()
{
    show(files("j1", 3), files("j1", 2, kiln_upload_types::Failed, 10),
         files("j1", 1, kiln_upload_types::Finished, 20));
    QCOMPARE(tabs()->tabText(0), QString("Upload list (3)"));
    QCOMPARE(tabs()->tabText(1), QString("Upload failed (2)"));
    QCOMPARE(tabs()->tabText(2), QString("Upload finish (1)"));
    QCOMPARE(table("twtUploadFiles")->rowCount(), 4);
    QCOMPARE(table("twtUploadFailedFiles")->rowCount(), 3);
    QCOMPARE(table("twtUploadFinishFiles")->rowCount(), 2);
    QCOMPARE(m_pane->shownJob().value<Job>().JobId, QString("j1"));

    // Row 0 is the job; the file rows follow in the manager's order.
    QTableWidget* uploads = table("twtUploadFiles");
    const QVariantMap jobRow = uploads->item(0, 0)->data(Qt::UserRole).toMap();
    QCOMPARE(jobRow.value("text").toString(), QString("j1"));
    QCOMPARE(jobRow.value("color").toString(), QString("#123456"));
    QCOMPARE(uploads->item(1, 0)->text(), QString("   /scenes/j1/tex000.png"));
    QCOMPARE(uploads->item(1, 0)->toolTip(), QString("/scenes/j1/tex000.png"));
    QCOMPARE(uploads->item(3, 0)->toolTip(), QString("/scenes/j1/tex002.png"));
    QCOMPARE(uploads->item(1, 2)->text(), QString("waiting"));
    QCOMPARE(uploads->item(1, 3)->text(), QString("2024-05-01 12:00:00"));
    QCOMPARE(uploads->item(1, 4)->text(), QString("-"));
    QCOMPARE(table("twtUploadFinishFiles")->item(1, 2)->text(), QString("2.00 KB"));
    auto* reupload = table("twtUploadFailedFiles")->cellWidget(1, 3)->findChild<QPushButton*>("btnRowReupload");
    QVERIFY(reupload);
    QCOMPARE(reupload->text(), QString("Re-Upload"));
}

void TestUploadFilePane::longListsComeInBatchesOfTwenty()
{
    show(files("j1", 45), {}, files("j1", 25, kiln_upload_types::Finished, 100));
    auto* uploads = qobject_cast<kiln_tablewidget*>(table("twtUploadFiles"));
    auto* finished = qobject_cast<kiln_tablewidget*>(table("twtUploadFinishFiles"));
    QCOMPARE(uploads->rowCount(), 21);
    QCOMPARE(finished->rowCount(), 21);
    Q_EMIT uploads->sigReachedBottom();
    QCOMPARE(uploads->rowCount(), 41);
    Q_EMIT uploads->sigReachedBottom();
    QCOMPARE(uploads->rowCount(), 46);
    QCOMPARE(uploads->item(45, 0)->toolTip(), QString("/scenes/j1/tex044.png"));
    Q_EMIT uploads->sigReachedBottom();
    QCOMPARE(uploads->rowCount(), 46);
    QCOMPARE(finished->rowCount(), 21); // the other table's bottom changes nothing here
    Q_EMIT finished->sigReachedBottom();
    QCOMPARE(finished->rowCount(), 26);
}

void TestUploadFilePane::jobRowIconFollowsTheSceneSuffix_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::addRow("3ds Max") << "shot.final.max"
                             << ":/other-icon/max.png"
                             << "shot.final";
    QTest::addRow("Maya") << "shot.ma"
                          << ":/other-icon/maya.png"
                          << "shot";
    QTest::addRow("any other suffix") << "shot.MAX"
                                      << ":/other-icon/maya.png"
                                      << "shot";
}

void TestUploadFilePane::jobRowIconFollowsTheSceneSuffix()
{
    QFETCH(QString, scene);
    QFETCH(QString, icon);
    QFETCH(QString, text);
    show(files("j1", 1), {}, {}, job("j1", kiln_upload_types::Running, scene));
    for (const char* name : {"twtUploadFiles", "twtUploadFailedFiles", "twtUploadFinishFiles"}) {
        const QVariantMap row = table(name)->item(0, 0)->data(Qt::UserRole).toMap();
        QCOMPARE(row.value("icon").toString(), icon);
        QCOMPARE(row.value("text").toString(), text);
    }
}

void TestUploadFilePane::progressIsClampedAndLevelled()
{
    show(files("j1", 2), {}, {});
    File update = file("j1", 1, kiln_upload_types::Running);
    const auto bar = [this] { return table("twtUploadFiles")->cellWidget(2, 1)->findChild<QProgressBar*>("pgbFile"); };
    struct Step
    {
        int progress;
        double speed;
        int shown;
        int level;
        QString speedText;
    };
    for (const Step& step : {Step{49, 0, 49, 0, "Connecting..."}, Step{50, 3.5, 50, 1, "3.50 Mbps"},
                             Step{100, 1.25, 99, 1, "1.25 Mbps"}}) {
        update.FileProgress = step.progress;
        update.FileSpeed = step.speed;
        m_pane->OnUpdateWaitRunFile(update);
        QCOMPARE(bar()->value(), step.shown);
        QCOMPARE(bar()->property("color_level").toInt(), step.level);
        QCOMPARE(table("twtUploadFiles")->item(2, 2)->text(), QString("running"));
        QCOMPARE(table("twtUploadFiles")->item(2, 4)->text(), step.speedText);
    }
    QCOMPARE(table("twtUploadFiles")->item(1, 4)->text(), QString("-"));
}

void TestUploadFilePane::finishedAndFailedFilesMoveTabs()
{
    show(files("j1", 22), {}, {});
    QTableWidget* uploads = table("twtUploadFiles");
    QCOMPARE(uploads->rowCount(), 21);
    m_pane->OnUpdateWaitRunFile(file("j1", 0, kiln_upload_types::Finished));
    m_pane->OnUpdateWaitRunFile(file("j1", 1, kiln_upload_types::Failed));
    QCOMPARE(tabs()->tabText(0), QString("Upload list (20)"));
    QCOMPARE(tabs()->tabText(1), QString("Upload failed (1)"));
    QCOMPARE(tabs()->tabText(2), QString("Upload finish (1)"));
    // The list stays topped up to 20 file rows with the files behind.
    QCOMPARE(uploads->rowCount(), 21);
    QCOMPARE(uploads->item(1, 0)->toolTip(), QString("/scenes/j1/tex002.png"));
    QCOMPARE(uploads->item(20, 0)->toolTip(), QString("/scenes/j1/tex021.png"));
    QCOMPARE(table("twtUploadFinishFiles")->item(1, 0)->toolTip(), QString("/scenes/j1/tex000.png"));
    QCOMPARE(table("twtUploadFailedFiles")->item(1, 0)->toolTip(), QString("/scenes/j1/tex001.png"));
}

void TestUploadFilePane::aFinishedFileNotShownYetStillMoves()
{
    show(files("j1", 45), {}, {});
    m_pane->OnUpdateWaitRunFile(file("j1", 30, kiln_upload_types::Finished));
    QCOMPARE(tabs()->tabText(0), QString("Upload list (44)"));
    QCOMPARE(tabs()->tabText(2), QString("Upload finish (1)"));
    QCOMPARE(table("twtUploadFiles")->rowCount(), 21);
    // Scrolling on no longer shows it among the waiting files.
    Q_EMIT qobject_cast<kiln_tablewidget*>(table("twtUploadFiles"))->sigReachedBottom();
    QCOMPARE(table("twtUploadFiles")->rowCount(), 41);
    QCOMPARE(table("twtUploadFiles")->item(31, 0)->toolTip(), QString("/scenes/j1/tex031.png"));
}

void TestUploadFilePane::filesOfAnotherJobStayOut()
{
    show(files("j1", 2), {}, {});
    File other = file("j1", 0, kiln_upload_types::Finished);
    other.JobId = "j2";
    m_pane->OnUpdateWaitRunFile(other);
    QCOMPARE(tabs()->tabText(2), QString("Upload finish (0)"));
    QCOMPARE(table("twtUploadFinishFiles")->rowCount(), 1);
}

void TestUploadFilePane::hiddenPaneDropsTheAnswer()
{
    m_ui.wgtFiles->hide();
    show(files("j1", 2), {}, {});
    QVERIFY(!m_pane->shownJob().isValid());
    QCOMPARE(table("twtUploadFiles")->rowCount(), 0);
}

void TestUploadFilePane::reuploadOneFailedFile()
{
    QList<File> failed = files("j1", 2, kiln_upload_types::Failed, 10);
    failed[0].FailReason = "<a href='file:///etc'>refused</a>";
    show(files("j1", 1), failed, {});
    // A reason from the transfer side or a server shows as it came, never as markup or a link.
    auto* reason = table("twtUploadFailedFiles")->cellWidget(1, 3)->findChild<QLabel*>();
    QCOMPARE(reason->textFormat(), Qt::PlainText);
    QCOMPARE(reason->text(), failed[0].FailReason);
    QSignalSpy reupload(m_pane.get(), &KNFileTable::SigFailedFileReupload);
    auto* button = table("twtUploadFailedFiles")->cellWidget(2, 3)->findChild<QPushButton*>("btnRowReupload");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(reupload.count(), 1);
    QCOMPARE(reupload.first().first().value<File>().FileId, QString("j1-f11"));
    QCOMPARE(tabs()->tabText(0), QString("Upload list (2)"));
    QCOMPARE(tabs()->tabText(1), QString("Upload failed (1)"));
    QCOMPARE(table("twtUploadFiles")->item(2, 0)->toolTip(), QString("/scenes/j1/tex011.png"));
}

void TestUploadFilePane::retryAllFromTheMenu()
{
    show({}, files("j1", 3, kiln_upload_types::Failed), {});
    QSignalSpy reupload(m_pane.get(), &KNFileTable::SigFailedFileReupload);
    MenuWatcher menus([](QMenu* menu) { menu->actions().first()->trigger(); });
    m_pane->OnFailedItemClicked(2, 1);
    QCOMPARE(menus.seen().size(), 1);
    QCOMPARE(menus.seen().first().texts, QStringList{"Retry All"});
    QCOMPARE(reupload.count(), 3);
    QStringList ids;
    for (const QList<QVariant>& signal : reupload)
        ids << signal.first().value<File>().FileId;
    QCOMPARE(ids, QStringList({"j1-f0", "j1-f1", "j1-f2"}));
    QCOMPARE(table("twtUploadFailedFiles")->rowCount(), 1);
    QCOMPARE(tabs()->tabText(1), QString("Upload failed (0)"));
    QCOMPARE(tabs()->tabText(0), QString("Upload list (3)"));
}

void TestUploadFilePane::failedTableMenuOnlyOnFileRows_data()
{
    QTest::addColumn<int>("failedFiles");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("menu");
    QTest::addRow("a file row") << 2 << 1 << 0 << true;
    QTest::addRow("the reason column") << 2 << 1 << 3 << false;
    QTest::addRow("the job row") << 2 << 0 << 0 << false;
    QTest::addRow("no failed file") << 0 << 0 << 1 << false;
}

void TestUploadFilePane::failedTableMenuOnlyOnFileRows()
{
    QFETCH(int, failedFiles);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, menu);
    show({}, files("j1", failedFiles, kiln_upload_types::Failed), {});
    MenuWatcher menus;
    m_pane->OnFailedItemClicked(row, column);
    QCOMPARE(menus.seen().size(), menu ? 1 : 0);
}

void TestUploadFilePane::clearing()
{
    show(files("j1", 2), files("j1", 1, kiln_upload_types::Failed, 5), {});
    // Another job's removal leaves the pane as it is.
    m_pane->OnClearUploadDetails({job("j2", 0)});
    QCOMPARE(tabs()->tabText(0), QString("Upload list (2)"));
    m_pane->OnClearUploadDetails({job("j2", 0), job("j1", 0)});
    QCOMPARE(tabs()->tabText(0), QString("Upload list (0)"));
    QCOMPARE(tabs()->tabText(1), QString("Upload failed (0)"));
    QVERIFY(!m_pane->shownJob().isValid());
    QCOMPARE(table("twtUploadFiles")->rowCount(), 0);
    QCOMPARE(table("twtUploadFailedFiles")->cellWidget(1, 3), nullptr);

    show(files("j1", 2), {}, {});
    m_pane->OnClearUploadDetails({});
    QVERIFY(!m_pane->shownJob().isValid());

    // The header's close button hides the pane and clears it.
    show(files("j1", 2), {}, {});
    auto* close = m_host->findChild<QGroupBox*>("gbxFileHeader1")->findChild<QPushButton*>("btnClose");
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(m_ui.wgtFiles->isHidden());
    QVERIFY(!m_pane->shownJob().isValid());
}

void TestUploadFilePane::tableReportsTheBottom()
{
    kiln_tablewidget table;
    QCOMPARE(table.allRowHeight(), 30);
    table.setColumnCount(1);
    table.setRowCount(200);
    table.resize(200, 200);
    table.show();
    QTRY_VERIFY(table.verticalScrollBar()->maximum() > 0);
    QSignalSpy bottom(&table, &kiln_tablewidget::sigReachedBottom);
    QSignalSpy moved(&table, &kiln_tablewidget::sigSliderChanged);
    table.verticalScrollBar()->setValue(1);
    QCOMPARE(bottom.count(), 0);
    QCOMPARE(moved.count(), 1);
    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    QCOMPARE(bottom.count(), 1);
    QCOMPARE(moved.count(), 2);
}

KILN_TEST_MAIN(TestUploadFilePane)

#include "TestUploadFilePane.moc"
