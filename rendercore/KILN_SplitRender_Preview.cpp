#include "KILN_SplitRender_Preview.h"

#include "KILN_GraphicsView.h"
#include "kiln_preview_image.h"
#include "kiln_rendercore_debug.h"

#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
/// The largest side of a canvas: the service's figures must not make the client allocate without bound.
const int kMaxSide = 32767;
} // namespace

KILN_SplitRender_Preview::KILN_SplitRender_Preview(const QString& jobId, QWidget* parent)
    : QWidget(parent)
    , m_jobId(jobId)
    , m_message(tr("Loading..."))
{
    setObjectName(QStringLiteral("kiln_splitrender_preview"));
    setMinimumSize(715, 581);
    resize(715, 581);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 10);
    auto* content = new QGroupBox(this);
    content->setObjectName(QStringLiteral("gbxContent"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(5, 0, 5, 0);
    auto* buttons = new QGroupBox(this);
    buttons->setObjectName(QStringLiteral("gbxButtons"));
    buttons->setMaximumHeight(31);
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout"));
    buttonLayout->setSpacing(20);
    buttonLayout->setContentsMargins(0, 6, 0, 0);
    auto* zoomIn = new QPushButton(buttons);
    zoomIn->setObjectName(QStringLiteral("btnZoomIn"));
    zoomIn->setFixedSize(34, 22);
    auto* zoomOut = new QPushButton(buttons);
    zoomOut->setObjectName(QStringLiteral("btnZoomOut"));
    zoomOut->setFixedSize(34, 22);
    buttonLayout->addItem(new QSpacerItem(264, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonLayout->addWidget(zoomIn);
    buttonLayout->addWidget(zoomOut);
    buttonLayout->addItem(new QSpacerItem(263, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(content);
    layout->addWidget(buttons);

    m_view = new KILN_GraphicsView;
    m_scene = new QGraphicsScene;
    m_view->setScene(m_scene);
    m_view->setZoomStep(0.1);
    contentLayout->addWidget(m_view);
    m_view->setStyleSheet(QStringLiteral("border: none;"));
    connect(zoomIn, &QPushButton::clicked, m_view, &KILN_GraphicsView::onZoomIn);
    connect(zoomOut, &QPushButton::clicked, m_view, &KILN_GraphicsView::onZoomOut);
    showMessage();
}

KILN_SplitRender_Preview::~KILN_SplitRender_Preview()
{
    delete m_view;
    delete m_scene;
}

void KILN_SplitRender_Preview::getSRPreviewInfo()
{
    Q_EMIT sigGetSRPreviewInfo(m_jobId);
}

void KILN_SplitRender_Preview::showMessage()
{
    m_scene->clear();
    auto* text = m_scene->addSimpleText(m_message);
    QFont font = text->font();
    font.setPixelSize(24);
    text->setFont(font);
    update();
}

void KILN_SplitRender_Preview::onSRPreviewInfo(int nRet, QVariantMap map)
{
    if (nRet != 0) {
        m_message = tr("get images fail, please try again later!");
        showMessage();
        return;
    }
    m_totalBlocks = qMax(1, map.value(QStringLiteral("total_block")).toInt());
    m_overlap = map.value(QStringLiteral("overlap")).toInt();
    m_heightHint = map.value(QStringLiteral("height")).toInt();
    for (const QVariant& value : map.value(QStringLiteral("images")).toList()) {
        const QVariantMap image = value.toMap();
        const QString src = image.value(QStringLiteral("src")).toString();
        const QString fileName = src.mid(src.lastIndexOf(QLatin1Char('/')) + 1);
        Q_EMIT sigGetSRPreviewData(m_jobId, src, fileName, image.value(QStringLiteral("index")).toInt());
    }
}

void KILN_SplitRender_Preview::onSRPreviewData(QByteArray data, QString fileName, QVariantMap map)
{
    if (map.value(QStringLiteral("job_id")).toString() != m_jobId)
        return;
    const QPixmap pixmap = kiln_previewPixmap(data, fileName);
    if (pixmap.isNull())
        return;
    if (m_canvas.isNull()) {
        const qint64 height = m_totalBlocks == 1  ? pixmap.height()
                              : m_heightHint != 0 ? m_heightHint
                                                  : qint64(pixmap.height() - m_overlap) * m_totalBlocks;
        if (height < 1 || height > kMaxSide || pixmap.width() > kMaxSide) {
            qCWarning(KILN_RENDERCORE) << "split-render canvas refused:" << pixmap.width() << "x" << height;
            m_message = tr("get images fail, please try again later!");
            showMessage();
            return;
        }
        m_canvas = QImage(pixmap.width(), int(height), QImage::Format_RGB32);
        m_canvas.fill(Qt::black);
    }
    m_view->setZoomEnabled(true);
    drawImage(map.value(QStringLiteral("index")).toInt(), pixmap);
}

void KILN_SplitRender_Preview::drawImage(int nIndex, QPixmap pixmap)
{
    if (m_canvas.isNull())
        return;
    {
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        const int blockHeight = m_canvas.height() / m_totalBlocks;
        const int top = nIndex == 0 ? 0 : nIndex * blockHeight - m_overlap;
        painter.drawPixmap(QRect(0, top, m_canvas.width(), pixmap.height()), pixmap);
    }
    m_scene->clear();
    m_scene->addPixmap(QPixmap::fromImage(m_canvas));
    update();
}
