#pragma once

#include "kiln_auth_export.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <memory>

#include "kiln_ad_types.h"

class QButtonGroup;
class QLabel;

namespace Ui {
class kiln_ad;
}

/**
 * The advertisement area of the login dialog (240 x 400): keeps the advertisement of the dialog's language in step
 * with the local store and the service, caches its images under the user's data folder and shows them as a
 * carousel, one slide at a time, with a dot button per slide. Slides change every 3.5 s while the pointer is
 * outside the area and slide in one pixel every 5 ms; a click on a slide opens its link (http/https only).
 *
 * It talks to the store and the login service only through the signals and slots that the dialog connects.
 */
class KILN_AUTH_EXPORT kiln_ad : public QWidget
{
    Q_OBJECT

public:
    explicit kiln_ad(QWidget* parent = nullptr);
    ~kiln_ad() override;

    /// Stores the language code ("zh-CN", "en-US", "zh-TW") and asks the store for the stored advertisement.
    void setAdLanguage(QString languageCode);

    /// -1, 0 or 1 as @p a is older than, equal to or newer than @p b ("1.10" > "1.9", "1.0.0" > "1.0").
    static int compareVersion(const QString& a, const QString& b);
    /// The cache file of the image at @p src: "<user data>/ad/h/h/h/<md5 of src>/<file name of src>". A file name
    /// that is not safe on disk is replaced by "<md5>.png".
    static QString cacheFile(const QString& src);

    // Intervals and step of the carousel; the defaults are 3500 ms, 5 ms and 1 px.
    void setNextInterval(int ms);
    void setAnimationInterval(int ms);
    void setStep(int pixels);

    /// The slides in use, in order.
    QList<kiln_general_types::AdInfo> shownSlides() const { return m_shownSet.slides; }
    bool isCycling() const { return m_nextTimer.isActive(); }
    bool isAnimating() const { return m_animationTimer.isActive(); }

public Q_SLOTS:
    void onLoadAdInfo(QList<kiln_general_types::AdInfo> infos);
    void onLoadAdData(QList<kiln_general_types::AdInfo> infos);
    void onNewAdInfo(QList<kiln_general_types::AdInfo> infos);
    void onNewAdData(QList<kiln_general_types::AdInfo> infos);

Q_SIGNALS:
    void sigLoadAdInfo();
    void sigGetAdInfo(QString adId, QString language, QVariant userData);
    void sigGetAdData(QString src, QVariant userData);
    void sigAddAdInfo(QList<kiln_general_types::AdInfo> infos);
    void sigDelAdInfo(QList<kiln_general_types::AdInfo> infos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private Q_SLOTS:
    void onNext();
    void onStartAnimation();
    void onAnimation();

private:
    /// One advertisement: the whole (info), its images in order, and the images still awaited (Src -> index).
    struct AdSet
    {
        kiln_general_types::AdInfo info;
        QList<kiln_general_types::AdInfo> slides;
        QMap<QString, int> pending;
    };

    void completeNewSet();
    void updateView();
    QList<QLabel*> slideLabels() const;
    QLabel* makeSlideLabel(int index, int imageIndex);

    const std::unique_ptr<Ui::kiln_ad> m_ui;
    QButtonGroup* m_dotGroup;
    QString m_language;
    bool m_hovered = false;
    int m_nextInterval = 3500;
    int m_animationInterval = 5;
    int m_step = 1;
    QTimer m_nextTimer;
    QTimer m_animationTimer;
    int m_currentIndex = 0;
    int m_targetIndex = 0;
    AdSet m_shownSet;
    AdSet m_newSet;
};
