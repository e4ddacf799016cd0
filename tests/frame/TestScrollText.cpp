#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "KILN_ScrollText.h"
#include "TextItem.h"
#include "UrlOpenerCapture.h"
#include "kiln_announce_text.h"
#include "kiln_testmain.h"

namespace {

QVariantList entries(const QStringList& texts)
{
    QVariantList list;
    for (const QString& text : texts)
        list.append(QVariantMap{{QStringLiteral("content"), text}});
    return list;
}

void sendEnterLeave(QWidget* w, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(w, &event);
}

} // namespace

class TestScrollText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsStoppedWithItsLook()
    {
        KILN_ScrollText ticker(entries({"a"}));
        QCOMPARE(ticker.objectName(), QStringLiteral("ScrollText"));
        QVERIFY(!ticker.isScrolling());
        QCOMPARE(ticker.interval(), 20);
        QCOMPARE(ticker.step(), 1);
        QCOMPARE(ticker.distance(), 100);
        QVERIFY(ticker.autoFillBackground());
        QCOMPARE(ticker.palette().color(QPalette::Window), QColor(48, 48, 48));
        QVERIFY(ticker.findChild<QPushButton*>(QStringLiteral("btn_close"))->isHidden());
        QVERIFY(ticker.labels().isEmpty());
    }

    void oneEntryEntersAgainAfterTheDistance()
    {
        KILN_ScrollText ticker(entries({"only news"}));
        ticker.resize(400, 40);
        ticker.setStep(5);
        ticker.scroll();
        QCOMPARE(ticker.labels().size(), 1);
        QLabel* first = ticker.labels().first();
        QCOMPARE(first->x(), 400 - 5);
        QCOMPARE(first->y(), (40 - first->height()) / 2);
        int ticks = 1;
        while (ticker.labels().size() == 1 && ticks < 1000) {
            ticker.scroll();
            ++ticks;
        }
        QCOMPARE(ticker.labels().size(), 2);
        // The new one entered when the first's right edge was the distance inside the right edge.
        QVERIFY(first->geometry().right() <= 400 - 100);
        QVERIFY(first->geometry().right() > 400 - 100 - 5);
        QCOMPARE(ticker.labels().last()->text(), QStringLiteral("only news"));
        QCOMPARE(ticker.contents().size(), 1);
        // The first label goes once its right edge would reach 0.
        while (ticker.labels().first() == first && ticks < 2000) {
            ticker.scroll();
            ++ticks;
        }
        QVERIFY(ticker.labels().first() != first);
    }

    void narrowTickerStillScrolls()
    {
        KILN_ScrollText ticker(entries({"x"}));
        ticker.resize(50, 40);
        ticker.setStep(10);
        QSet<QLabel*> seen;
        for (int i = 0; i < 40; ++i) {
            ticker.scroll();
            QVERIFY(!ticker.labels().isEmpty() || i > 0);
            for (QLabel* label : ticker.labels())
                seen.insert(label);
        }
        QVERIFY(seen.size() >= 2);
    }

    void newContentsShowAfterRefresh()
    {
        KILN_ScrollText ticker(entries({"a1", "a2"}));
        ticker.resize(400, 40);
        ticker.setStep(50);
        for (int i = 0; i < 8; ++i)
            ticker.scroll();
        QVERIFY(ticker.labels().size() >= 2);
        const QStringList before{ticker.labels().at(0)->text(), ticker.labels().at(1)->text()};
        ticker.setContents(entries({"new first", "new second"}));
        QCOMPARE(ticker.labels().at(0)->text(), before.at(0));
        const QPoint firstPos = ticker.labels().at(0)->pos();
        ticker.refreshText();
        QCOMPARE(ticker.labels().at(0)->text(), QStringLiteral("new first"));
        QCOMPARE(ticker.labels().at(1)->text(), QStringLiteral("new second"));
        QCOMPARE(ticker.labels().at(0)->pos(), firstPos);
        QCOMPARE(ticker.labels().at(1)->x(), ticker.labels().at(0)->geometry().right() + 100);
        QCOMPARE(ticker.labels().at(1)->y(), ticker.labels().at(0)->y());
    }

    void emptyQueueChangesNothing()
    {
        KILN_ScrollText ticker;
        ticker.addLabel();
        ticker.refreshText();
        ticker.scroll();
        QVERIFY(ticker.labels().isEmpty());
        KILN_ScrollText broken(QVariantList{QVariant(5), QVariantMap{}});
        broken.scroll();
        QCOMPARE(broken.labels().size(), 1);
        QCOMPARE(broken.labels().first()->text(), QString());
    }

    void scrollsOnItsThreadAndPausesUnderTheMouse()
    {
        KILN_ScrollText ticker(entries({"moving"}));
        ticker.resize(400, 40);
        ticker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ticker));
        ticker.setInterval(2);
        QVERIFY(ticker.isScrolling());
        QTRY_VERIFY(!ticker.labels().isEmpty());
        QLabel* label = ticker.labels().first();
        const int x0 = label->x();
        QTRY_VERIFY(label->x() < x0);

        sendEnterLeave(&ticker, QEvent::Enter);
        QVERIFY(!ticker.isScrolling());
        auto* close = ticker.findChild<QPushButton*>(QStringLiteral("btn_close"));
        QVERIFY(close->isVisible());
        QCOMPARE(close->geometry().right(), ticker.width() - 1);
        const int frozen = label->x();
        QTest::qWait(30);
        QCOMPARE(label->x(), frozen);

        // Leaving right after entering resumes: the pause has ended the thread before the restart.
        sendEnterLeave(&ticker, QEvent::Leave);
        QVERIFY(ticker.isScrolling());
        QVERIFY(close->isHidden());
        QTRY_VERIFY(label->x() < frozen);
    }

    void stopAndStartRestarts()
    {
        KILN_ScrollText ticker(entries({"t"}));
        ticker.resize(200, 40);
        ticker.start();
        QVERIFY(ticker.isScrolling());
        for (int i = 0; i < 5; ++i) {
            ticker.stop();
            QVERIFY(!ticker.isScrolling());
            ticker.start();
            QVERIFY(ticker.isScrolling());
        }
        ticker.setInterval(3);
        QVERIFY(ticker.isScrolling());
        QCOMPARE(ticker.interval(), 3);
        QTRY_VERIFY(!ticker.labels().isEmpty());
    }

    void closeButtonClosesOnce()
    {
        QWidget parent;
        auto* ticker = new KILN_ScrollText(entries({"c"}), &parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        ticker->start();
        QSignalSpy closed(ticker, &KILN_ScrollText::sigScrollAnnounceClose);
        sendEnterLeave(ticker, QEvent::Enter);
        QTest::mouseClick(ticker->findChild<QPushButton*>(QStringLiteral("btn_close")), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!ticker->isScrolling());
        QVERIFY(ticker->isHidden());
    }

    // The cross takes the click also where a scrolling label lies under it.
    void closeButtonIsOnTopOfTheLabels()
    {
        QWidget parent;
        auto* ticker = new KILN_ScrollText(entries({"a long announcement that lies under the cross"}), &parent);
        ticker->resize(400, 40);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        ticker->setStep(25);
        ticker->scroll();
        ticker->scroll();
        auto* close = ticker->findChild<QPushButton*>(QStringLiteral("btn_close"));
        sendEnterLeave(ticker, QEvent::Enter);
        const QRect covered = close->geometry() & ticker->labels().first()->geometry();
        QVERIFY(!covered.isEmpty());
        const QPoint cross = covered.center();
        QCOMPARE(ticker->childAt(cross), close);
        QSignalSpy closed(ticker, &KILN_ScrollText::sigScrollAnnounceClose);
        QTest::mouseClick(ticker->childAt(cross), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
    }

    void linksOpenOnlyWhenWeb()
    {
        KILN_ScrollText ticker(entries({QStringLiteral(
            "See <a href=\"https://example.com/a?b=1&amp;c=2\">news</a> and <a href='file:///etc/passwd'>this</a> "
            "<b>now</b> <img src=\"file:///x.png\"><a href=\"javascript:alert(1)\">js</a>")}));
        ticker.resize(400, 40);
        ticker.scroll();
        QLabel* label = ticker.labels().first();
        QCOMPARE(label->textFormat(), Qt::RichText);
        QVERIFY(!label->openExternalLinks());
        QCOMPARE(label->text(), QStringLiteral("See <a href=\"https://example.com/a?b=1&amp;c=2\">news</a> and this "
                                               "now js"));
        UrlOpenerCapture capture;
        Q_EMIT label->linkActivated(QStringLiteral("https://example.com/a?b=1&c=2"));
        Q_EMIT label->linkActivated(QStringLiteral("file:///etc/passwd"));
        QCOMPARE(capture.opened().size(), 1);
        QCOMPARE(capture.opened().first(), QUrl(QStringLiteral("https://example.com/a?b=1&c=2")));
    }

    void serviceMarkupIsShownAsText_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("rich");
        QTest::addColumn<QString>("plain");
        QTest::addRow("plain") << "price < 5 & more"
                               << "price &lt; 5 &amp; more"
                               << "price < 5 & more";
        QTest::addRow("tags dropped") << "<font color=red>hot</font>"
                                      << "hot"
                                      << "hot";
        QTest::addRow("escaped markup stays text") << "&lt;b&gt;"
                                                   << "&lt;b&gt;"
                                                   << "<b>";
        QTest::addRow("http link") << "<a href=\"http://h/p\">go</a>"
                                   << "<a href=\"http://h/p\">go</a>"
                                   << "go";
        QTest::addRow("quote in target") << "<a href='https://h/\"onclick'>x</a>"
                                         << "<a href=\"https://h/%22onclick\">x</a>"
                                         << "x";
    }

    void serviceMarkupIsShownAsText()
    {
        QFETCH(QString, service);
        QFETCH(QString, rich);
        QFETCH(QString, plain);
        QCOMPARE(kiln_announce_text::toSafeRichText(service), rich);
        QCOMPARE(kiln_announce_text::toPlainText(service), plain);
    }

    void paintedItemsMoveAndDieWithTheTicker()
    {
        QPointer<TextItem> item;
        {
            KILN_ScrollText ticker(entries({"<i>painted</i>", "second"}));
            ticker.setScrollMode(1);
            ticker.resize(300, 40);
            ticker.scroll();
            QCOMPARE(ticker.items().size(), 1);
            item = ticker.items().first();
            QCOMPARE(item->text(), QStringLiteral("painted"));
            QCOMPARE(item->rect().x(), 300 - 1);
            QCOMPARE(ticker.contents().size(), 1); // the painted presentation consumes its entries
            ticker.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ticker));
            ticker.repaint();
        }
        QVERIFY(item.isNull());
    }
};

KILN_TEST_MAIN(TestScrollText)
#include "TestScrollText.moc"
