#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTextItem>
#include <QWidget>

#include <climits>
#include <cmath>
#include <memory>

/**
 * What a widget or an item delegate paints, as a user would read it: each text with the font and pen it is drawn
 * in, and each filled rectangle with its colour, in the coordinates of what was painted. Pictures are not kept.
 */
class PaintRecord
{
public:
    struct Text
    {
        QString text;
        QFont font;
        QColor pen;
        /// Where the text's baseline starts.
        QPointF at;
        /// The width the text takes in its font.
        qreal width() const { return QFontMetricsF(font).horizontalAdvance(text); }
    };
    struct Fill
    {
        QRectF rect;
        QColor colour;
    };

    QList<Text> texts;
    QList<Fill> fills;

    /// What @p widget paints itself, without its children.
    static PaintRecord of(QWidget* widget)
    {
        PaintRecord record;
        Device device(widget->size(), &record);
        widget->render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return record;
    }

    /// What the delegate of @p view paints for @p index in its place, with @p extra states (a selection, say).
    static PaintRecord ofCell(QAbstractItemView* view, const QModelIndex& index, QStyle::State extra)
    {
        PaintRecord record;
        const QRect cell = view->visualRect(index);
        Device device(QSize(cell.right() + 1, cell.bottom() + 1), &record);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        option.rect = cell;
        option.state |= QStyle::State_Enabled | QStyle::State_Active | extra;
        option.showDecorationSelected =
            view->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, view);
        QPainter painter(&device);
        view->itemDelegate(index)->paint(&painter, option, index);
        return record;
    }

    /// The colour last filled under @p point, or an invalid colour when nothing was.
    QColor fillUnder(const QPointF& point) const
    {
        for (auto it = fills.crbegin(); it != fills.crend(); ++it) {
            if (it->rect.contains(point) && it->colour.alpha() > 0)
                return it->colour;
        }
        return QColor();
    }

    /// The contrast of two colours as the web's accessibility rules count it: 1 (none) to 21 (black on white).
    static double contrast(const QColor& a, const QColor& b)
    {
        const double first = luminance(a) + 0.05;
        const double second = luminance(b) + 0.05;
        return qMax(first, second) / qMin(first, second);
    }

private:
    static double channel(double value)
    {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    }
    static double luminance(const QColor& colour)
    {
        const QColor rgb = colour.toRgb();
        return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
    }

    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PaintRecord* record)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_record(record)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
            if (state.state() & DirtyPen)
                m_pen = state.pen();
            if (state.state() & DirtyBrush)
                m_brush = state.brush();
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            m_record->texts << Text{item.text(), item.font(), m_pen.color(), m_transform.map(at)};
        }
        void drawRects(const QRectF* rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                fill(rects[i]);
        }
        void drawRects(const QRect* rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                fill(QRectF(rects[i]));
        }
        void drawPath(const QPainterPath& path) override { fill(path.boundingRect()); }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
        {
            fill(QPolygonF(QVector<QPointF>(points, points + count)).boundingRect());
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}

    private:
        void fill(const QRectF& rect)
        {
            if (m_brush.style() == Qt::SolidPattern)
                m_record->fills << Fill{m_transform.mapRect(rect), m_brush.color()};
        }

        PaintRecord* m_record;
        QTransform m_transform;
        QPen m_pen;
        QBrush m_brush;
    };

    class Device : public QPaintDevice
    {
    public:
        Device(const QSize& size, PaintRecord* record)
            : m_size(size)
            , m_engine(std::make_unique<Engine>(record))
        {
        }
        ~Device() override = default;
        QPaintEngine* paintEngine() const override { return m_engine.get(); }

    protected:
        int metric(PaintDeviceMetric metric) const override
        {
            // The screen's resolution, so that fonts measure as they do on it.
            const QScreen* screen = QGuiApplication::primaryScreen();
            const int dpiX = screen ? qRound(screen->logicalDotsPerInchX()) : 96;
            const int dpiY = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
            switch (metric) {
            case PdmWidth:
                return m_size.width();
            case PdmHeight:
                return m_size.height();
            case PdmWidthMM:
                return m_size.width() * 254 / (10 * dpiX);
            case PdmHeightMM:
                return m_size.height() * 254 / (10 * dpiY);
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmPhysicalDpiX:
                return dpiX;
            case PdmDpiY:
            case PdmPhysicalDpiY:
                return dpiY;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            }
            return 0;
        }

    private:
        QSize m_size;
        std::unique_ptr<Engine> m_engine;
    };
};
