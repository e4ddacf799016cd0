#include "KILN_RealTime_Preview.h"

#include "kiln_controls.h"
#include "kiln_preview_image.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// A screen too low for the window takes the images down to this height, no lower.
constexpr int kLeastImageHeight = 120;

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

/// Larger pictures shrink to the label, keeping their shape; smaller ones are shown as they are.
QPixmap fitted(const QPixmap& pixmap, const QSize& target)
{
    const double rw = double(pixmap.width()) / target.width();
    const double rh = double(pixmap.height()) / target.height();
    if (rw <= 1.0 && rh <= 1.0)
        return pixmap;
    return rw > rh ? pixmap.scaledToWidth(target.width(), Qt::FastTransformation)
                   : pixmap.scaledToHeight(target.height(), Qt::FastTransformation);
}

} // namespace

KILN_RealTime_Preview::KILN_RealTime_Preview(const QString& taskId, const QVariantMap& options, QWidget* parent)
    : QWidget(parent)
    , m_taskId(taskId)
{
    setObjectName(QStringLiteral("kiln_realtime_preview"));
    resize(848, 798);
    auto* layout = named(new QVBoxLayout(this), "verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* op = named(new QWidget(this), "widget_op");
    op->setMaximumHeight(38);
    auto* opLayout = named(new QHBoxLayout(op), "horizontalLayout_4");
    opLayout->setSpacing(20);
    auto* intervalBox = named(new QWidget(op), "widget_interval");
    auto* intervalLayout = named(new QHBoxLayout(intervalBox), "horizontalLayout");
    intervalLayout->setContentsMargins(0, 0, 0, 0);
    intervalLayout->addWidget(named(new QLabel(tr("refresh interval"), intervalBox), "label_refresh"));
    m_interval = named(new QComboBox(intervalBox), "comboBox");
    m_interval->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_interval->addItems({QStringLiteral("60s"), QStringLiteral("120s"), QStringLiteral("300s")});
    kiln_controls::apply({m_interval});
    intervalLayout->addWidget(m_interval);
    m_frameBox = named(new QWidget(op), "widget_frame");
    auto* frameLayout = named(new QHBoxLayout(m_frameBox), "horizontalLayout_2");
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(named(new QLabel(tr("frame"), m_frameBox), "label"));
    m_frames = named(new QComboBox(m_frameBox), "comboBox_frame");
    frameLayout->addWidget(m_frames);
    opLayout->addWidget(intervalBox);
    opLayout->addWidget(m_frameBox);
    opLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(op);
    auto* previewBox = named(new QWidget(this), "widget_preview");
    auto* previewLayout = named(new QVBoxLayout(previewBox), "verticalLayout_2");
    previewLayout->setSpacing(5);
    previewLayout->setContentsMargins(5, 0, 5, 5);
    m_progress = named(new QLabel(previewBox), "label_progress");
    m_progress->setFixedHeight(250);
    m_progress->setAlignment(Qt::AlignCenter);
    m_preview = named(new QLabel(previewBox), "label_preview");
    m_preview->setFixedHeight(500);
    m_preview->setAlignment(Qt::AlignCenter);
    // Status texts are ours; the service's data never reaches the label as markup.
    m_preview->setTextFormat(Qt::PlainText);
    previewLayout->addWidget(m_progress);
    previewLayout->addWidget(m_preview);
    layout->addWidget(previewBox);

    if (options.value(QStringLiteral("isSelectFrame")).toBool())
        fillFrames(options.value(QStringLiteral("taskData")).toList());
    else
        m_frameBox->hide();
    m_progress->hide();
    connect(&m_refreshTimer, &QTimer::timeout, this, &KILN_RealTime_Preview::getRTPreviewInfo);
    connect(&m_fetchTimer, &QTimer::timeout, this, &KILN_RealTime_Preview::getRTPreviewInfoInAPeriod);
    connect(m_interval, &QComboBox::currentTextChanged, this, &KILN_RealTime_Preview::onIntervalChanged);
    connect(m_frames, qOverload<int>(&QComboBox::currentIndexChanged), this, &KILN_RealTime_Preview::onFrameChanged);
    onIntervalChanged(QStringLiteral("60s"));
}

KILN_RealTime_Preview::~KILN_RealTime_Preview()
{
    m_refreshTimer.stop();
    m_fetchTimer.stop();
}

void KILN_RealTime_Preview::fillFrames(const QVariantList& tasks)
{
    m_frames->clear();
    QMap<double, QVariantMap> ordered;
    for (const QVariant& task : tasks) {
        const QVariantMap map = task.toMap();
        ordered.insert(map.value(QStringLiteral("task_seqid")).toString().toDouble(), map);
    }
    for (const QVariantMap& task : qAsConst(ordered))
        m_frames->addItem(task.value(QStringLiteral("task_seqid")).toString(),
                          task.value(QStringLiteral("task_id")).toString());
    if (!ordered.isEmpty())
        m_taskId = ordered.first().value(QStringLiteral("task_id")).toString();
}

void KILN_RealTime_Preview::onIntervalChanged(const QString& text)
{
    setRefreshInterval(text.left(text.size() - 1).toInt());
}

void KILN_RealTime_Preview::setRefreshInterval(int seconds)
{
    if (seconds >= 1 && seconds <= 59)
        return;
    m_refreshTimer.stop();
    if (seconds >= 60)
        m_refreshTimer.start(seconds * 1000);
}

void KILN_RealTime_Preview::onFrameChanged(int index)
{
    m_taskId = m_frames->itemData(index).toString();
    m_progress->clear();
    m_preview->clear();
    getRTPreviewInfo();
}

void KILN_RealTime_Preview::getRTPreviewInfo()
{
    m_fetchTimer.stop();
    Q_EMIT sigGetRTPreviewInfo(m_taskId);
}

int KILN_RealTime_Preview::shrinkBy(int pixels)
{
    int taken = 0;
    for (QLabel* image : {m_preview, m_progress}) {
        const int spare = qMax(image->height() - kLeastImageHeight, 0);
        const int cut = qMin(spare, pixels - taken);
        if (cut <= 0)
            continue;
        image->setFixedHeight(image->height() - cut);
        taken += cut;
    }
    return taken;
}

void KILN_RealTime_Preview::setProgressShown(bool shown)
{
    if (shown == m_progress->isVisible())
        return;
    m_progress->setVisible(shown);
    // The progress label and its spacing: 250 + 5 pixels.
    setGeometry(geometry().adjusted(0, 0, 0, shown ? 255 : -255));
}

void KILN_RealTime_Preview::onRTPreviewInfo(int nRet, QVariantMap varMap)
{
    if (nRet == 0) {
        m_imageUrl = varMap.value(QStringLiteral("image")).toString();
        m_progressUrl = varMap.value(QStringLiteral("progress_image")).toString();
        setProgressShown(!m_progressUrl.isEmpty());
        m_fetchTimer.stop();
        m_fetchTimer.start(m_fetchInterval);
        return;
    }
    if (nRet == -32) {
        m_preview->setText(tr("program initialization..."));
    } else if (nRet == -33) {
        m_preview->setText(tr("screenshot failed!"));
    } else if (nRet == -34) {
        m_preview->setText(tr("render complete!"));
        m_fetchTimer.stop();
        m_refreshTimer.stop();
    } else {
        m_preview->setText(tr("unknown exception!"));
    }
    setProgressShown(false);
}

void KILN_RealTime_Preview::getRTPreviewInfoInAPeriod()
{
    if (!m_progressUrl.isEmpty())
        Q_EMIT sigGetRTPreviewData(m_taskId, m_progressUrl, QString(), 0);
    Q_EMIT sigGetRTPreviewData(m_taskId, m_imageUrl, QString(), 1);
}

void KILN_RealTime_Preview::onRTPreviewData(QByteArray data, QString fileName, QVariantMap varMap)
{
    if (varMap.value(QStringLiteral("task_id")).toString() != m_taskId)
        return;
    const QPixmap pixmap = kiln_previewPixmap(data, fileName);
    if (pixmap.isNull())
        return;
    QLabel* target = varMap.value(QStringLiteral("index")).toInt() == 1 ? m_preview : m_progress;
    m_fetchTimer.stop();
    target->setPixmap(fitted(pixmap, target->size()));
}
