#include "kiln_ad.h"

#include "ui_kiln_ad.h"

#include <QButtonGroup>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include "kiln_auth_service.h"
#include "kiln_paths.h"
#include "kiln_safename.h"
#include "kiln_urlopener.h"

using kiln_general_types::AdInfo;

namespace {

/// The advertisement of the login window, as the service names it.
const QString kAdId = QStringLiteral("client_01");

/// a modulo n in 0 .. n-1, also for negative a.
int wrap(int a, int n)
{
    return ((a % n) + n) % n;
}

int indexOf(const QObject* object)
{
    return object->property("index").toInt();
}

} // namespace

kiln_ad::kiln_ad(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::kiln_ad>())
    , m_dotGroup(new QButtonGroup(this))
{
    m_ui->setupUi(this);
    setFixedSize(size());
    // The button bar lies above the slides.
    m_ui->widget_image->raise();
    m_ui->widget_btn->raise();
    m_dotGroup->setExclusive(true);
    m_nextTimer.setInterval(m_nextInterval);
    m_animationTimer.setInterval(m_animationInterval);
    connect(&m_nextTimer, &QTimer::timeout, this, &kiln_ad::onNext);
    connect(&m_animationTimer, &QTimer::timeout, this, &kiln_ad::onAnimation);
}

kiln_ad::~kiln_ad()
{
    m_nextTimer.stop();
    m_animationTimer.stop();
}

void kiln_ad::setNextInterval(int ms)
{
    m_nextInterval = ms;
    m_nextTimer.setInterval(ms);
}

void kiln_ad::setAnimationInterval(int ms)
{
    m_animationInterval = ms;
    m_animationTimer.setInterval(ms);
}

void kiln_ad::setStep(int pixels)
{
    m_step = qMax(1, pixels);
}

void kiln_ad::setAdLanguage(QString languageCode)
{
    m_language = languageCode;
    Q_EMIT sigLoadAdInfo();
}

int kiln_ad::compareVersion(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QStringList right = b.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const int common = qMin(left.size(), right.size());
    for (int i = 0; i < common; ++i) {
        const qlonglong l = left.at(i).toLongLong();
        const qlonglong r = right.at(i).toLongLong();
        if (l != r)
            return l < r ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    return left.size() > right.size() ? 1 : -1;
}

QString kiln_ad::cacheFile(const QString& src)
{
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(src.toUtf8(), QCryptographicHash::Md5).toHex());
    const QString folder = kiln_paths::userConfigDir() + QStringLiteral("/data/ad/") + digest.at(0) + QLatin1Char('/')
                           + digest.at(1) + QLatin1Char('/') + digest.at(2) + QLatin1Char('/') + digest;
    // The name comes from the service: one that is not a plain file name falls back to the digest.
    const QString name = QUrl(src, QUrl::TolerantMode).fileName(QUrl::FullyDecoded);
    const QString path = kiln_safename::childPath(folder, name);
    return path.isEmpty() ? kiln_safename::childPath(folder, digest + QStringLiteral(".png")) : path;
}

void kiln_ad::onLoadAdInfo(QList<AdInfo> infos)
{
    for (const AdInfo& info : infos) {
        if (info.Language == m_language) {
            m_shownSet.info = info;
            return;
        }
    }
}

void kiln_ad::onLoadAdData(QList<AdInfo> infos)
{
    m_nextTimer.stop();
    m_animationTimer.stop();
    m_shownSet.slides.clear();
    for (const AdInfo& info : infos) {
        if (info.Language != m_language)
            continue;
        AdInfo slide = m_shownSet.info;
        slide.Name = info.Name;
        slide.Src = info.Src;
        slide.Link = info.Link;
        slide.Path = info.Path;
        slide.Image = QImage(slide.Path);
        if (slide.Image.isNull()) {
            // A lost cache file: the next reply of any version counts as newer and brings everything again.
            m_shownSet.info.Version.clear();
            break;
        }
        m_shownSet.slides.append(slide);
    }
    Q_EMIT sigGetAdInfo(kAdId, m_language, QVariant());
    updateView();
}

void kiln_ad::onNewAdInfo(QList<AdInfo> infos)
{
    for (const AdInfo& info : infos) {
        if (info.Language == m_language) {
            m_newSet.info = info;
            break;
        }
    }
    const bool sameLanguage = m_newSet.info.Language == m_shownSet.info.Language;
    if (compareVersion(m_newSet.info.Version, QStringLiteral("0.0.0")) == 0
        && (m_shownSet.info.Language.isEmpty() || sameLanguage)) {
        // Withdrawn: the stored advertisement goes.
        m_newSet.slides.clear();
        m_newSet.pending.clear();
        completeNewSet();
        return;
    }
    if (compareVersion(m_newSet.info.Version, m_shownSet.info.Version) <= 0 && sameLanguage)
        return;

    m_newSet.slides.clear();
    m_newSet.pending.clear();
    for (const AdInfo& info : infos) {
        if (info.Language != m_language)
            continue;
        if (!kiln_auth_service::isWebAddress(info.Src))
            continue;
        AdInfo slide = m_newSet.info;
        slide.Name = info.Name;
        slide.Src = info.Src;
        slide.Link = info.Link;
        slide.Path = cacheFile(info.Src);
        m_newSet.pending.insert(slide.Src, m_newSet.slides.size());
        m_newSet.slides.append(slide);
    }
    if (m_newSet.slides.isEmpty()) {
        m_newSet.pending.clear();
        completeNewSet();
        return;
    }
    // Asked for after the set is complete, so an answer that comes at once finds its place.
    const QList<AdInfo> requested = m_newSet.slides;
    for (const AdInfo& slide : requested)
        Q_EMIT sigGetAdData(slide.Src, QVariant());
}

void kiln_ad::onNewAdData(QList<AdInfo> infos)
{
    bool arrived = false;
    for (const AdInfo& info : infos) {
        if (!m_newSet.pending.contains(info.Src))
            continue;
        const int index = m_newSet.pending.take(info.Src);
        arrived = true;
        if (index < 0 || index >= m_newSet.slides.size())
            continue;
        AdInfo& slide = m_newSet.slides[index];
        slide.Image = info.Image;
        if (!slide.Image.isNull()) {
            QDir().mkpath(QFileInfo(slide.Path).absolutePath());
            slide.Image.save(slide.Path);
        }
    }
    // Only an awaited image completes a set; a stray answer must not hand the shown slides to the store again.
    if (!arrived || !m_newSet.pending.isEmpty())
        return;
    completeNewSet();
}

void kiln_ad::completeNewSet()
{
    for (int i = m_newSet.slides.size() - 1; i >= 0; --i) {
        if (m_newSet.slides.at(i).Image.isNull())
            m_newSet.slides.removeAt(i);
    }
    Q_EMIT sigDelAdInfo(m_shownSet.slides);
    Q_EMIT sigAddAdInfo(m_newSet.slides);
    m_shownSet = m_newSet;
    updateView();
}

QList<QLabel*> kiln_ad::slideLabels() const
{
    return m_ui->widget_image->findChildren<QLabel*>(QRegularExpression(QStringLiteral("label_ad_*")));
}

QLabel* kiln_ad::makeSlideLabel(int index, int imageIndex)
{
    auto* label = new QLabel(m_ui->widget_image);
    label->setObjectName(QStringLiteral("label_ad_%1").arg(index));
    label->setProperty("index", index);
    label->setFixedSize(size());
    label->setPixmap(QPixmap::fromImage(
        m_shownSet.slides.at(imageIndex).Image.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    label->installEventFilter(this);
    label->move(0, 0);
    label->show();
    return label;
}

void kiln_ad::updateView()
{
    // A new set replaces whatever change was running.
    m_nextTimer.stop();
    m_animationTimer.stop();
    const QList<QPushButton*> dots =
        m_ui->widget_buttons->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("btn_ad_*")));
    qDeleteAll(dots);
    qDeleteAll(slideLabels());
    m_targetIndex = 0;

    const int count = m_shownSet.slides.size();
    if (count == 0)
        return;
    if (count >= 2) {
        for (int i = 0; i < count; ++i) {
            auto* dot = new QPushButton(m_ui->widget_buttons);
            dot->setObjectName(QStringLiteral("btn_ad_%1").arg(i));
            dot->setProperty("index", i);
            dot->setCheckable(true);
            dot->setCursor(Qt::PointingHandCursor);
            m_ui->widget_buttons->layout()->addWidget(dot);
            m_dotGroup->addButton(dot);
            dot->setChecked(i == m_targetIndex);
            connect(dot, &QPushButton::clicked, this, &kiln_ad::onStartAnimation);
        }
    }
    makeSlideLabel(m_targetIndex, m_targetIndex);
    if (count >= 2 && !m_hovered)
        m_nextTimer.start();
}

void kiln_ad::onNext()
{
    const int count = m_shownSet.slides.size();
    if (count < 2) {
        m_nextTimer.stop();
        return;
    }
    const int next = (m_targetIndex + 1) % count;
    if (next == m_targetIndex)
        return;
    m_currentIndex = m_targetIndex;
    m_targetIndex = next;
    if (QPushButton* dot =
            m_ui->widget_buttons->findChild<QPushButton*>(QStringLiteral("btn_ad_%1").arg(m_targetIndex)))
        dot->setChecked(true);
    m_nextTimer.stop();
    m_animationTimer.start();
}

void kiln_ad::onStartAnimation()
{
    const int count = m_shownSet.slides.size();
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button) {
        if (count == 0)
            return;
        const int target = wrap(indexOf(button), count);
        if (target == m_targetIndex)
            return;
        m_currentIndex = m_targetIndex;
        m_targetIndex = target;
        button->setChecked(true);
    } else if (QPushButton* dot =
                   m_ui->widget_buttons->findChild<QPushButton*>(QStringLiteral("btn_ad_%1").arg(m_targetIndex))) {
        dot->setChecked(true);
    }
    m_nextTimer.stop();
    m_animationTimer.start();
}

void kiln_ad::onAnimation()
{
    const int count = m_shownSet.slides.size();
    // Nothing to slide between: the change is over (and no modulo by zero below).
    if (count < 2 || m_targetIndex >= count) {
        m_animationTimer.stop();
        return;
    }
    int direction = 0;
    if (m_currentIndex != m_targetIndex) {
        const int forward = wrap(m_targetIndex - m_currentIndex, count);
        const int backward = wrap(m_currentIndex - m_targetIndex, count);
        direction = forward > backward ? 2 : 1;
    }

    const QRect area = m_ui->widget_image->rect();
    QList<QLabel*> labels;
    for (QLabel* label : slideLabels()) {
        const QRect r = label->geometry();
        if (area.contains(r.topLeft()) || area.contains(r.topRight()) || area.contains(r.bottomLeft())
            || area.contains(r.bottomRight()))
            labels.append(label);
        else
            delete label;
    }

    QLabel* arrived = nullptr;
    if (direction == 0) {
        // Nothing is moving: end here rather than tick for ever.
        m_animationTimer.stop();
        return;
    }
    if (labels.isEmpty()) {
        arrived = makeSlideLabel(m_targetIndex, m_targetIndex);
    } else {
        if (labels.size() == 1) {
            const int index = wrap(indexOf(labels.first()) + (direction == 1 ? 1 : -1), count);
            QLabel* incoming = makeSlideLabel(index, m_targetIndex);
            incoming->move(direction == 1 ? width() - 1 : -width(), 0);
            labels.append(incoming);
        }
        for (QLabel* label : qAsConst(labels)) {
            if (indexOf(label) == m_targetIndex && qAbs(label->x()) < m_step) {
                arrived = label;
                break;
            }
            label->move(label->x() + (direction == 1 ? -m_step : m_step), 0);
        }
    }
    if (!arrived)
        return;

    m_animationTimer.stop();
    arrived->move(0, 0);
    for (QLabel* label : slideLabels()) {
        if (label != arrived)
            delete label;
    }
    if (!m_hovered)
        m_nextTimer.start();
}

void kiln_ad::enterEvent(QEvent* event)
{
    m_hovered = true;
    m_nextTimer.stop();
    QWidget::enterEvent(event);
}

void kiln_ad::leaveEvent(QEvent* event)
{
    m_hovered = false;
    if (!m_animationTimer.isActive() && m_shownSet.slides.size() >= 2)
        m_nextTimer.start();
    QWidget::leaveEvent(event);
}

bool kiln_ad::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && slideLabels().contains(qobject_cast<QLabel*>(watched))) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = indexOf(watched);
        if (mouse->button() == Qt::LeftButton && index >= 0 && index < m_shownSet.slides.size()) {
            const QString link = m_shownSet.slides.at(index).Link;
            if (!link.isEmpty())
                kiln_urlopener::openServiceUrl(link);
        }
    }
    return QWidget::eventFilter(watched, event);
}
