#include <QLabel>
#include <QMovie>

#include "TestAppFolder.h"
#include "TestSkin.h"
#include "kiln_loadingWgt.h"
#include "kiln_skin.h"
#include "kiln_testmain.h"

class TestLoadingWgt final : public QObject
{
    Q_OBJECT

private:
    TestAppFolder m_app;

private Q_SLOTS:
    void initTestCase() { QVERIFY(TestSkin::registerBuiltSkin(m_app.path())); }

    void startsHiddenWithTheSkinAnimation()
    {
        QWidget page;
        auto* overlay = new kiln_loadingWgt(&page);
        QCOMPARE(overlay->objectName(), QStringLiteral("wgtLoading"));
        QCOMPARE(overlay->parentWidget(), &page);
        page.show();
        QVERIFY(overlay->isHidden());
        QMovie* movie = overlay->movie();
        QVERIFY(movie);
        QVERIFY2(movie->isValid(), "the skin brings :/other-icon/wait.gif");
        QCOMPARE(movie->state(), QMovie::Running);
        auto* label = overlay->findChild<QLabel*>(QStringLiteral("lblLoading"));
        QCOMPARE(label->minimumSize(), QSize(50, 54));
        QCOMPARE(label->maximumSize(), QSize(50, 54));
    }

    void showAndHideAsTheWindowDoes()
    {
        QWidget page;
        page.resize(640, 480);
        auto* overlay = new kiln_loadingWgt(&page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int i = 0; i < 2; ++i) {
            overlay->setGeometry(QRect(QPoint(0, 0), page.size()));
            overlay->raise();
            overlay->setVisible(true);
        }
        QVERIFY(overlay->isVisible());
        QCOMPARE(page.findChildren<kiln_loadingWgt*>().size(), 1);
        // The animation stays centred in whatever the overlay covers.
        auto* label = overlay->findChild<QLabel*>(QStringLiteral("lblLoading"));
        QTRY_COMPARE(label->geometry().center(), overlay->rect().center());
        overlay->setVisible(false);
        QVERIFY(overlay->isHidden());
    }

    void skinChangeRestartsWithoutHiding()
    {
        QWidget page;
        auto* overlay = new kiln_loadingWgt(&page);
        page.show();
        overlay->show();
        QPointer<QMovie> first = overlay->movie();
        overlay->OnChangeSkin();
        QVERIFY(first.isNull());
        QVERIFY(overlay->movie());
        QCOMPARE(overlay->movie()->state(), QMovie::Running);
        QCOMPARE(overlay->movie()->currentFrameNumber(), 0);
        QVERIFY(overlay->isVisible());
    }
};

KILN_TEST_MAIN(TestLoadingWgt)
#include "TestLoadingWgt.moc"
