#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QWidgetAction>
#include <QtTest>

#include "ClientTranslation.h"
#include "LayoutWalk.h"
#include "RenderFixture.h"
#include "TestSkin.h"
#include "kiln_fill_frame.h"
#include "kiln_frame_list.h"
#include "kiln_skin.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_ui.h"

using localfarm::HttpRequest;
using Error = kiln_frame_list::Error;
Q_DECLARE_METATYPE(Error)

/// The repair-frames dialog: the frame-list rules and the repair request at the stand-in.
class TestRepairFrames final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void frameLists_data();
    void frameLists();
    void submit_data();
    void submit();
    void anotherJobClearsTheFields();
    void fieldsStayInsideTheirBoxes_data();
    void fieldsStayInsideTheirBoxes();
    void menuEntryOpensTheDialog();

private:
    std::unique_ptr<RenderFixture> f;
};

void TestRepairFrames::init()
{
    f = std::make_unique<RenderFixture>();
    kiln_types::setValue("kiln.general/camerasplitcount", "0,2,4", f->m_app.iniFile());
    QVERIFY(f->login());
}

void TestRepairFrames::cleanup()
{
    f.reset();
}

void TestRepairFrames::frameLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<Error>("error");
    QTest::addRow("the example counts 25") << "1,2-10x1,21-30x2,31-40x1a2" << Error::None;
    QTest::addRow("1000 frames pass") << "1-1000" << Error::None;
    QTest::addRow("1001 frames do not") << "1-1001" << Error::TooMany;
    QTest::addRow("a per-task count is no step") << "1-1000a3" << Error::None;
    QTest::addRow("a count does not shrink a huge range") << "1-100000a1000" << Error::TooMany;
    QTest::addRow("eight-digit ranges do not wrap") << "1-99999999,1-99999999,1-99999999" << Error::TooMany;
    QTest::addRow("commas only") << ",," << Error::TooMany;
    QTest::addRow("start after end") << "10-1" << Error::StartAfterEnd;
    QTest::addRow("unfinished range") << "1-" << Error::Syntax;
    QTest::addRow("unfinished step") << "1-10x" << Error::Syntax;
    QTest::addRow("an empty entry is allowed") << "1,,5" << Error::None;
    QTest::addRow("negative ranges") << "-5--1" << Error::None;
    QTest::addRow("empty") << "" << Error::Empty;
}

void TestRepairFrames::frameLists()
{
    QFETCH(QString, list);
    QFETCH(Error, error);
    QCOMPARE(kiln_frame_list::check(list), error);
    Error e = Error::None;
    QCOMPARE(kiln_frame_list::framesCount("1-10a3", &e), qint64(10));
    QCOMPARE(kiln_frame_list::framesCount("21-30x2", &e), qint64(5));
    QCOMPARE(kiln_frame_list::framesCount("-5--1", &e), qint64(5));
}

void TestRepairFrames::submit_data()
{
    QTest::addColumn<int>("businessType");
    QTest::addColumn<QString>("jobType");
    QTest::addColumn<QString>("jobName");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("sent");
    QTest::addRow("blank job name") << 0 << "Maya 2019"
                                    << "  "
                                    << "1-10"
                                    << ""
                                    << "job name is empty" << QStringList{};
    QTest::addRow("spaces are removed") << 0 << "Maya 2019"
                                        << "shot"
                                        << "1 - 10"
                                        << ""
                                        << ""
                                        << QStringList{"frame_list=1-10", "split_render=false", "job_name=shot",
                                                       "job_type=Maya 2019"};
    QTest::addRow("too many frames") << 0 << "Maya 2019"
                                     << "shot"
                                     << "1-1001"
                                     << ""
                                     << "maximum frame number is 1000" << QStringList{};
    QTest::addRow("3ds Max job in two blocks")
        << 0 << "3ds Max 2018"
        << "shot"
        << "1,5"
        << "2"
        << "" << QStringList{"frame_list=1,5", "split_render=true", "split_block=2"};
    QTest::addRow("blocks hidden: no split") << 0 << "Maya 2019"
                                             << "shot"
                                             << "3"
                                             << "4"
                                             << "" << QStringList{"split_render=false", "split_block=0"};
    QTest::addRow("single frame takes any accepted text") << 1 << "Maya 2019"
                                                          << "shot"
                                                          << "-"
                                                          << ""
                                                          << "" << QStringList{"frame_list=-"};
}

void TestRepairFrames::submit()
{
    QFETCH(int, businessType);
    QFETCH(QString, jobType);
    QFETCH(QString, jobName);
    QFETCH(QString, frames);
    QFETCH(QString, blocks);
    QFETCH(QString, message);
    QFETCH(QStringList, sent);
    kiln_fill_frame dialog(nullptr, businessType, jobType);
    dialog.setJobInfo("J40", jobName);
    dialog.findChild<QLineEdit*>("lineEdit_custom_frame")->setText(frames);
    if (!blocks.isEmpty())
        dialog.findChild<QComboBox*>("comboBox_blocks")->setCurrentText(blocks);
    dialog.show();
    dialog.findChild<QPushButton*>("btn_ok")->click();
    QCOMPARE(dialog.lastMessage(), message);
    const QString path = "/api/web/v1/job/repair";
    if (sent.isEmpty()) {
        QVERIFY(dialog.isVisible());
        QTest::qWait(100);
        QCOMPARE(f->m_farm.http().requestCount(path), 0);
        return;
    }
    QVERIFY(!dialog.isVisible());
    QVERIFY(f->waitForRequests(path, 1));
    QStringList params;
    const QList<HttpRequest> requests = f->m_farm.http().requests(path);
    for (const auto& param : requests.last().params)
        params << param.first + "=" + param.second;
    QVERIFY(params.contains("job_id=J40"));
    for (const QString& param : sent)
        QVERIFY2(params.contains(param), qPrintable(params.join(' ')));
}

void TestRepairFrames::anotherJobClearsTheFields()
{
    kiln_fill_frame dialog(nullptr, 0, "3dsMax 2020");
    QVERIFY(!dialog.findChild<QGroupBox*>("groupBox_blocks")->isHidden());
    QCOMPARE(dialog.findChild<QComboBox*>("comboBox_blocks")->currentText(), QString("0"));
    dialog.setJobInfo("J1", "one");
    dialog.findChild<QLineEdit*>("lineEdit_custom_frame")->setText("1-5");
    dialog.setJobInfo("J1", "one");
    QCOMPARE(dialog.findChild<QLineEdit*>("lineEdit_custom_frame")->text(), QString("1-5"));
    dialog.setJobInfo("J2", "two");
    QVERIFY(dialog.findChild<QLineEdit*>("lineEdit_custom_frame")->text().isEmpty());
    QCOMPARE(dialog.findChild<QLineEdit*>("lineEdit_job_name")->text(), QString("two"));
}

void TestRepairFrames::fieldsStayInsideTheirBoxes_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("shown");
    QTest::addRow("English") << "en_US"
                             << "en_US";
    QTest::addRow("Simplified Chinese") << "zh_CN"
                                        << "zh_CN";
    QTest::addRow("Traditional Chinese") << "zh_TW"
                                         << "zh_TW";
    QTest::addRow("opened in Chinese, switched to English") << "zh_CN"
                                                            << "en_US";
}

void TestRepairFrames::fieldsStayInsideTheirBoxes()
{
    QFETCH(QString, opened);
    QFETCH(QString, shown);
    QVERIFY(TestSkin::registerBuiltSkin(f->m_app.path()));
    // The dialog wears the render page's sheet, as when the page opens it.
    QWidget page;
    page.setStyleSheet(kiln_skin::styleSheet("kiln_rendercore"));
    auto translation = std::make_unique<ClientTranslation>(opened);
    QVERIFY(translation->isLoaded());
    kiln_fill_frame dialog(&page, 0, "3ds Max 2018");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (shown != opened) {
        translation = std::make_unique<ClientTranslation>(shown);
        QVERIFY(translation->isLoaded());
        QCoreApplication::processEvents();
    }
    auto* frames = dialog.findChild<QLineEdit*>("lineEdit_custom_frame");
    auto* box = dialog.findChild<QGroupBox*>("groupBox_custom_frame");
    QTRY_VERIFY2(box->rect().contains(frames->geometry()), qPrintable(QString("the field at %1..%2 in a box %3 wide")
                                                                          .arg(frames->geometry().left())
                                                                          .arg(frames->geometry().right())
                                                                          .arg(box->width())));
    // The labels take their new widths once the dialog's layout has run.
    QStringList faults;
    const auto laidOut = [&] {
        faults = LayoutWalk().faults(&dialog);
        return faults.isEmpty();
    };
    QTRY_VERIFY2(laidOut(), qPrintable(faults.join('\n')));
}

void TestRepairFrames::menuEntryOpensTheDialog()
{
    QVERIFY(f->loadAllJobs());
    kiln_ui* page = f->m_core->Widget();
    auto* jobs = page->findChild<QTableView*>("tbvAssignment");
    f->check(K_JOB, {"J70"});
    jobs->setCurrentIndex(f->model(K_JOB)->index(f->model(K_JOB)->findRow("J70"), 0));
    page->prepareContextMenu(jobs);
    QPushButton* repair = nullptr;
    for (QAction* action : page->contextMenu(K_JOB)->actions()) {
        if (action->objectName() == "Repair Frame")
            repair = qobject_cast<QPushButton*>(static_cast<QWidgetAction*>(action)->defaultWidget());
    }
    QVERIFY(repair && repair->isEnabled());
    RenderFixture::onNextModal("kiln_fill_frame", [](QWidget* dialog) {
        QCOMPARE(dialog->findChild<QLineEdit*>("lineEdit_job_name")->text(), QString("Failed 1.max"));
        dialog->findChild<QLineEdit*>("lineEdit_custom_frame")->setText("1-3");
        dialog->findChild<QPushButton*>("btn_ok")->click();
    });
    const int lists = f->m_farm.http().requestCount("/api/web/v1/job/list");
    repair->click();
    QVERIFY(f->waitForRequests("/api/web/v1/job/repair", 1));
    // The repair's reply reloads the list, as every job operation does.
    QVERIFY(f->waitForRequests("/api/web/v1/job/list", lists + 1));
}

KILN_TEST_MAIN(TestRepairFrames)
#include "TestRepairFrames.moc"
