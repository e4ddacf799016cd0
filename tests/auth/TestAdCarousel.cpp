#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "LoginFixture.h"
#include "UrlOpenerCapture.h"
#include "kiln_ad.h"
#include "kiln_safename.h"
#include "kiln_testmain.h"

using kiln_general_types::AdInfo;

class TestAdCarousel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoginFixture> f;

    static QList<QLabel*> slides(kiln_ad* ad) { return ad->findChildren<QLabel*>(QRegularExpression("^label_ad_")); }
    static QList<QPushButton*> dots(kiln_ad* ad)
    {
        return ad->findChildren<QPushButton*>(QRegularExpression("^btn_ad_"));
    }
    static QString cacheRoot() { return kiln_paths::userConfigDir() + "/data/ad"; }

    static AdInfo record(const QString& src, const QString& version = "1.0", const QString& language = "en-US")
    {
        AdInfo info;
        info.Id = "client_01";
        info.Version = version;
        info.Language = language;
        info.Src = src;
        info.Link = src.isEmpty() ? QString() : src + "/link";
        return info;
    }
    static AdInfo image(const QString& src, const QColor& colour)
    {
        AdInfo info;
        info.Src = src;
        info.Image = QImage(8, 8, QImage::Format_RGB32);
        info.Image.fill(colour);
        return info;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<LoginFixture>(); }
    void cleanup() { f.reset(); }

    void compareVersion_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        QTest::addRow("1.10 > 1.9") << "1.10"
                                    << "1.9" << 1;
        QTest::addRow("1.0.0 > 1.0") << "1.0.0"
                                     << "1.0" << 1;
        QTest::addRow("0.00.0 = 0.0.0") << "0.00.0"
                                        << "0.0.0" << 0;
        QTest::addRow("empty < 0") << ""
                                   << "0" << -1;
        QTest::addRow("1.2.0 < 1.10") << "1.2.0"
                                      << "1.10" << -1;
        QTest::addRow("letters count 0") << "1.x"
                                         << "1.0" << 0;
    }
    void compareVersion()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, result);
        QCOMPARE(kiln_ad::compareVersion(a, b), result);
    }

    void cacheFileStaysInTheCache_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("name");
        QTest::addRow("plain") << "http://h/img/a.png"
                               << "a.png";
        QTest::addRow("encoded backslash") << "http://h/img/..%5C..%5Cevil.png"
                                           << "";
        QTest::addRow("dot dot") << "http://h/img/%2E%2E"
                                 << "";
        QTest::addRow("no file name") << "http://h/img/"
                                      << "";
    }
    void cacheFileStaysInTheCache()
    {
        QFETCH(QString, src);
        QFETCH(QString, name);
        const QString file = kiln_ad::cacheFile(src);
        const QString digest = QCryptographicHash::hash(src.toUtf8(), QCryptographicHash::Md5).toHex();
        const QString folder =
            cacheRoot() + "/" + digest.left(1) + "/" + digest.mid(1, 1) + "/" + digest.mid(2, 1) + "/" + digest;
        QCOMPARE(QFileInfo(file).absolutePath(), folder);
        QCOMPARE(QFileInfo(file).fileName(), name.isEmpty() ? digest + ".png" : name);
    }

    void loadsCachesAndAnimates()
    {
        UrlOpenerCapture urls;
        auto dialog = f->shownDialog();
        auto* ad = dialog->findChild<kiln_ad*>();
        QVERIFY(ad);
        QTRY_COMPARE_WITH_TIMEOUT(ad->shownSlides().size(), 2, kiln_test::kEventBoundMs);
        QCOMPARE(f->m_farm.http().requestCount("/ad/ad1.png"), 1);
        QCOMPARE(f->m_farm.http().requestCount("/ad/ad2.png"), 1);
        for (const AdInfo& slide : ad->shownSlides()) {
            QVERIFY(QFile::exists(slide.Path));
            QVERIFY(kiln_safename::isUnder(cacheRoot(), slide.Path));
            QCOMPARE(QImage(slide.Path).size(), QSize(24, 40));
        }
        QCOMPARE(dots(ad).size(), 2);
        QCOMPARE(slides(ad).size(), 1);
        QCOMPARE(slides(ad).first()->objectName(), QString("label_ad_0"));
        QVERIFY(ad->isCycling());

        ad->setAnimationInterval(1);
        ad->setStep(16);
        // The timer starts changes by itself...
        ad->setNextInterval(30);
        QTRY_VERIFY_WITH_TIMEOUT(ad->isAnimating() || slides(ad).first()->objectName() != "label_ad_0",
                                 kiln_test::kEventBoundMs);
        ad->setNextInterval(100000);
        QTRY_VERIFY_WITH_TIMEOUT(!ad->isAnimating(), kiln_test::kEventBoundMs);
        QCOMPARE(slides(ad).size(), 1);
        const QString resting = slides(ad).first()->objectName();
        QVERIFY(ad->findChild<QPushButton*>(QString(resting).replace("label", "btn"))->isChecked());
        // ...and each change slides the next one in, ending with it alone at the origin.
        QVERIFY(QMetaObject::invokeMethod(ad, "onNext"));
        QVERIFY(ad->isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!ad->isAnimating(), kiln_test::kEventBoundMs);
        QCOMPARE(slides(ad).size(), 1);
        QVERIFY(slides(ad).first()->objectName() != resting);
        QCOMPARE(slides(ad).first()->pos(), QPoint(0, 0));
        QVERIFY(ad->isCycling());

        // A click on a slide opens its link; a right click does not.
        QLabel* shown = slides(ad).first();
        QTest::mouseClick(shown, Qt::RightButton);
        QVERIFY(urls.opened().isEmpty());
        QTest::mouseClick(shown, Qt::LeftButton);
        QCOMPARE(urls.opened().size(), 1);
        QCOMPARE(urls.opened().first().path(), QString("/promotion/%1").arg(shown->property("index").toInt() + 1));

        // A dot click brings its slide back.
        const QString other = slides(ad).first()->objectName() == "label_ad_0" ? "1" : "0";
        QTest::mouseClick(ad->findChild<QPushButton*>("btn_ad_" + other), Qt::LeftButton);
        QVERIFY(ad->isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!ad->isAnimating(), kiln_test::kEventBoundMs);
        QCOMPARE(slides(ad).first()->objectName(), "label_ad_" + other);
        // The dot of the slide being shown changes nothing.
        QTest::mouseClick(ad->findChild<QPushButton*>("btn_ad_" + other), Qt::LeftButton);
        QVERIFY(!ad->isAnimating());

        // Next start: the same version comes from the cache, nothing is downloaded again.
        dialog.reset();
        f->m_db->FlushAll();
        f->newPass();
        auto next = f->shownDialog();
        auto* cached = next->findChild<kiln_ad*>();
        QTRY_COMPARE_WITH_TIMEOUT(cached->shownSlides().size(), 2, kiln_test::kEventBoundMs);
        QTRY_COMPARE_WITH_TIMEOUT(f->m_farm.http().requestCount("/api.php"), 2, kiln_test::kEventBoundMs);
        QTest::qWait(200);
        QCOMPARE(f->m_farm.http().requestCount("/ad/ad1.png"), 1);
        QCOMPARE(cached->shownSlides().first().Version, QString("1.0"));
    }

    void staysStillWithOneImage()
    {
        f->m_farm.ads().setAdvertisement("2.0", 1);
        auto dialog = f->shownDialog();
        auto* ad = dialog->findChild<kiln_ad*>();
        ad->setNextInterval(10);
        ad->setAnimationInterval(1);
        QTRY_COMPARE_WITH_TIMEOUT(ad->shownSlides().size(), 1, kiln_test::kEventBoundMs);
        QCOMPARE(slides(ad).size(), 1);
        QCOMPARE(dots(ad).size(), 0);
        QVERIFY(!ad->isCycling());
        QTest::qWait(100);
        QVERIFY(!ad->isCycling());
        QVERIFY(!ad->isAnimating());
        QCOMPARE(slides(ad).first()->pos(), QPoint(0, 0));
        // Leaving the area does not start it either.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(ad, &leave);
        QVERIFY(!ad->isCycling());
    }

    void noSlidesNeverDivideByZero()
    {
        kiln_ad ad;
        ad.setAdLanguage("en-US");
        QVERIFY(QMetaObject::invokeMethod(&ad, "onNext"));
        QVERIFY(QMetaObject::invokeMethod(&ad, "onAnimation"));
        QVERIFY(QMetaObject::invokeMethod(&ad, "onStartAnimation"));
        QVERIFY(ad.isAnimating());
        QVERIFY(QMetaObject::invokeMethod(&ad, "onAnimation"));
        QVERIFY(!ad.isAnimating());
        QVERIFY(!ad.isCycling());
    }

    void newVersionReplacesTheShownOne()
    {
        kiln_ad ad;
        ad.setAdLanguage("en-US");
        QSignalSpy wanted(&ad, &kiln_ad::sigGetAdData);
        QSignalSpy added(&ad, &kiln_ad::sigAddAdInfo);
        QSignalSpy removed(&ad, &kiln_ad::sigDelAdInfo);
        // Only web addresses are fetched; the file address is dropped like an empty one.
        ad.onNewAdInfo({record("http://h/a.png"), record("file:///etc/passwd"), record("https://h/b.png")});
        QCOMPARE(wanted.size(), 2);
        QCOMPARE(wanted.at(0).at(0).toString(), QString("http://h/a.png"));
        QCOMPARE(wanted.at(1).at(0).toString(), QString("https://h/b.png"));
        // Answers in reverse order; completion waits for both.
        ad.onNewAdData({image("https://h/b.png", Qt::blue)});
        QCOMPARE(added.size(), 0);
        ad.onNewAdData({});
        QCOMPARE(added.size(), 0);
        ad.onNewAdData({image("http://h/a.png", Qt::red)});
        QCOMPARE(added.size(), 1);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().value<QList<AdInfo>>().size(), 0);
        const auto slidesAdded = added.first().first().value<QList<AdInfo>>();
        QCOMPARE(slidesAdded.size(), 2);
        QCOMPARE(slidesAdded.at(0).Src, QString("http://h/a.png"));
        QCOMPARE(QImage(slidesAdded.at(1).Path).pixelColor(0, 0), QColor(Qt::blue));
        // A stray answer after completion hands nothing to the store again.
        ad.onNewAdData({image("http://h/a.png", Qt::red)});
        ad.onNewAdData({});
        QCOMPARE(added.size(), 1);

        // The same version again asks for nothing; a withdrawn one empties the store's copy.
        ad.onNewAdInfo({record("http://h/a.png")});
        QCOMPARE(wanted.size(), 2);
        ad.onNewAdInfo({record(QString(), "0.0.0")});
        QCOMPARE(removed.size(), 2);
        QCOMPARE(removed.last().first().value<QList<AdInfo>>().size(), 2);
        QCOMPARE(added.last().first().value<QList<AdInfo>>().size(), 0);
        QVERIFY(ad.shownSlides().isEmpty());
        QVERIFY(!ad.isCycling());
    }

    void lostCacheFileRefetches()
    {
        kiln_ad ad;
        ad.setAdLanguage("en-US");
        QSignalSpy info(&ad, &kiln_ad::sigGetAdInfo);
        AdInfo stored = record("http://h/a.png");
        stored.Path = kiln_ad::cacheFile(stored.Src); // never written
        ad.onLoadAdInfo({stored});
        ad.onLoadAdData({stored});
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.first().at(0).toString(), QString("client_01"));
        QCOMPARE(info.first().at(1).toString(), QString("en-US"));
        QVERIFY(ad.shownSlides().isEmpty());
        QSignalSpy wanted(&ad, &kiln_ad::sigGetAdData);
        ad.onNewAdInfo({record("http://h/a.png")}); // same version, but the stored one was emptied
        QCOMPARE(wanted.size(), 1);
    }
};

KILN_TEST_MAIN(TestAdCarousel)
#include "TestAdCarousel.moc"
