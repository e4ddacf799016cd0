#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QtTest>

#include "MessageBoxCapture.h"
#include "TestAppFolder.h"
#include "kiln_general_set.h"
#include "kiln_rendercore.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_ui.h"

#include <memory>

/// The error buttons of the task table and the explanation of an exit code.
class TestErrorCodes final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void oneButtonPerPosition();
    void explanations_data();
    void explanations();

private:
    QStyleOptionViewItem cell(int x, int y, int width) const
    {
        QStyleOptionViewItem op;
        op.rect = QRect(x, y, width, 40);
        return op;
    }

    std::unique_ptr<TestAppFolder> m_app;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_rendercore> m_core;
};

void TestErrorCodes::init()
{
    m_app = std::make_unique<TestAppFolder>();
    m_core = std::make_unique<kiln_rendercore>(m_set);
}

void TestErrorCodes::cleanup()
{
    m_core.reset();
    m_app.reset();
}

void TestErrorCodes::oneButtonPerPosition()
{
    kiln_ui* page = m_core->Widget();
    QPixmap icon(16, 16);
    page->slotCreateButton(cell(100, 20, 80), icon, 3);
    page->slotCreateButton(cell(100, 20, 80), icon, 3);
    QCOMPARE(page->exitCodeButtons().size(), 1);
    QPushButton* button = page->exitCodeButtons().first();
    QCOMPARE(button->pos(), QPoint(159, 69));
    QCOMPARE(button->size(), QSize(16, 16));
    QCOMPARE(button->parentWidget(), page->findChild<QTableView*>("tbvInfo"));
    page->slotCreateButton(cell(100, 60, 80), icon, 4);
    QCOMPARE(page->exitCodeButtons().size(), 2);
    page->slotClearButtons();
    QVERIFY(page->exitCodeButtons().isEmpty());
}

void TestErrorCodes::explanations_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("table");
    QTest::addColumn<QString>("text");
    QTest::addRow("English") << "kiln_amberfield_client_en_US.qm" << true << "english text";
    QTest::addRow("Simplified Chinese") << "kiln_amberfield_client_zh_CN.qm" << true << "chinese text";
    QTest::addRow("Traditional Chinese") << "kiln_amberfield_client_ZH_tw.qm" << true << "chinese text";
    QTest::addRow("an unknown language has no text") << "kiln_amberfield_client_fr_FR.qm" << true << "";
    QTest::addRow("markup from the service stays text")
        << "kiln_amberfield_client_en_US.qm" << true << "<b>bold</b> <img src=x>";
    QTest::addRow("no table yet")
        << "kiln_amberfield_client_en_US.qm" << false
        << "The error code 3 doesn't exist.\n If you want to know more information, please contact the administrator.";
}

void TestErrorCodes::explanations()
{
    QFETCH(QString, language);
    QFETCH(bool, table);
    QFETCH(QString, text);
    kiln_types::setValue("kiln.general/language", language, m_app->iniFile());
    kiln_ui* page = m_core->Widget();
    if (table)
        Q_EMIT m_core->sigTransErrorInfo(
            {{3, {text.startsWith('<') ? text : QString("english text"), "chinese text"}}});
    page->slotCreateButton(cell(0, 0, 80), QPixmap(16, 16), 3);
    MessageBoxCapture capture("btn_ok");
    page->exitCodeButtons().first()->click();
    QCOMPARE(capture.count(), 1);
    QCOMPARE(QTextDocumentFragment::fromHtml(capture.shown().first().text).toPlainText(), text);
    QVERIFY(!capture.shown().first().visibleButtons.contains("btn_cancel"));
}

KILN_TEST_MAIN(TestErrorCodes)
#include "TestErrorCodes.moc"
