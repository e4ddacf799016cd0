#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "MessageBoxCapture.h"
#include "TestAppFolder.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_headerview.h"
#include "kiln_item_delegate.h"
#include "kiln_model.h"
#include "kiln_rendercore.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_ui.h"

#include <memory>

Q_DECLARE_METATYPE(QStyleOptionViewItem)

namespace {

QVariantMap job(int assigned, int failed, int left, int finished)
{
    return {{"job_id", "J1"},
            {"job_increasement", "101"},
            {"job_status", 1},
            {"job_task_assigned", assigned},
            {"job_task_failed", failed},
            {"job_task_left", left},
            {"job_task_finished", finished}};
}

QVariantMap jobWithStatus(int status, const QString& number = "101")
{
    QVariantMap row = job(2, 1, 2, 3);
    row.insert("job_status", status);
    row.insert("job_increasement", number);
    return row;
}

QVariantMap task(const QString& id, int status, const QVariant& exitCode = QVariant())
{
    QVariantMap row{{"task_id", id}, {"task_seqid", id}, {"task_status", status}};
    if (exitCode.isValid())
        row.insert("exit_code", exitCode);
    return row;
}

const QColor kChunk0(255, 0, 0);
const QColor kChunk1(0, 255, 255);
const QColor kChunk2(255, 255, 0);
const QColor kGroove(0, 255, 0);
const QColor kBorder(0, 0, 255);
const QColor kPicture(200, 100, 50);
const QColor kFlag(50, 100, 200);
const QString kLongNumber = "2026122800123456789";
const QChar kEllipsis(0x2026);

/// The painted columns of the job table, by the name the tests give them.
int jobColumn(const QAbstractItemModel* jobs, const QString& kind)
{
    const int role = kind == "progress" ? ROLE_PROGRESS_COLUMN
                     : kind == "status" ? ROLE_STATUS_COLUMN
                                        : ROLE_JOB_NUMBER_COLUMN;
    return jobs->headerData(0, Qt::Horizontal, role).toInt();
}

/// Where the delegate puts a cell's text, from the geometry rules the tests above pin down.
QRect textFollows(const QAbstractItemModel* jobs, const QModelIndex& index, const QRect& cell)
{
    if (index.column() == jobColumn(jobs, "progress"))
        return kiln_item_delegate::progressBarRect(cell, index.column());
    const QPixmap icon = index.data(ROLE_ICON).value<QPixmap>();
    return kiln_item_delegate::iconRect(cell, index.column(), icon.isNull() ? QSize() : icon.size());
}

/// The part of a cell right of where its text starts.
QRect textArea(const QRect& cell, const QRect& after)
{
    return QRect(QPoint(after.left() + after.width() + 5, cell.top()), cell.bottomRight());
}

/// @p text as a plain painter draws it after @p after in @p cell: elided to the cell, baseline 5 below the middle.
QImage plainText(const QSize& canvas, const QRect& cell, const QRect& after, const QColor& color, const QString& text,
                 const QFont& font, int ratio)
{
    QImage image(canvas * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    const QRect area = textArea(cell, after);
    QPainter painter(&image);
    painter.setPen(color);
    painter.setFont(font);
    painter.drawText(QPoint(area.left(), after.top() + after.height() / 2 + 5),
                     QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
    return image;
}

/// Empty when the bar's middle row shows the outline, @p finished pixels of @p chunk and then groove; else the first
/// mismatch. The outline's right end is the caller's: a bar that ends with its cell has it cut.
QString barMismatch(const QImage& image, const QRect& bar, int finished, const QColor& chunk)
{
    const int y = bar.top() + bar.height() / 2;
    for (int x = bar.left() - 1; x <= bar.right(); ++x) {
        const QColor expected = x < bar.left() ? kBorder : x < bar.left() + finished ? chunk : kGroove;
        if (image.pixelColor(x, y) != expected)
            return QString("pixel %1,%2 is %3, expected %4")
                .arg(x)
                .arg(y)
                .arg(image.pixelColor(x, y).name(), expected.name());
    }
    return QString();
}

QString solidPng(const QTemporaryDir& dir, const QString& name, const QColor& color)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(color);
    const QString path = dir.filePath(name);
    icon.save(path, "PNG");
    return path;
}

} // namespace

/// The cells the delegate paints and the error buttons it asks for.
class TestItemDelegate final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void barGeometry_data();
    void barGeometry();
    void finishedPart_data();
    void finishedPart();
    void iconPlacement_data();
    void iconPlacement();
    void progressCellPixels_data();
    void progressCellPixels();
    void barOutlineIsSolid_data();
    void barOutlineIsSolid();
    void barFillsItsFinishedWidth_data();
    void barFillsItsFinishedWidth();
    void keptBarsFollowTheRowAndTheStyle();
    void textsAreDrawnAsAPlainPainterDrawsThem_data();
    void textsAreDrawnAsAPlainPainterDrawsThem();
    void keptTextsFollowWidthTextAndFont();
    void picturesFillTheirPlace_data();
    void picturesFillTheirPlace();
    void nothingIsPaintedOutsideTheCell_data();
    void nothingIsPaintedOutsideTheCell();
    void failedFramesAskForButtons();
    void buttonsAreMadeAfterThePaint();
    void aClearDropsQueuedButtons();
    void paintedTaskTableGetsWorkingButtons();
    void startDelegatesFollowTheSavedColumns_data();
    void startDelegatesFollowTheSavedColumns();
    void chosenColumnsMoveTheDelegate();
    void destructorTakesTheDelegateOffTheViews();

private:
    kiln_ui* page() const { return m_core->Widget(); }
    kiln_model* model(K_TYPE type) const { return m_core->data()->getModels().value(type); }
    /// The page's colours, pictures and radius that the cells are checked against.
    void applyStyles();
    QImage paintCell(const QModelIndex& index, int width) const;
    /// @p index painted into @p cell of a white @p canvas, with the view's font @p font, on a screen of @p ratio
    /// device pixels per pixel.
    QImage paintAt(const QModelIndex& index, const QRect& cell, const QSize& canvas, const QFont& font = QFont(),
                   int ratio = 1) const;
    /// The page made again with the job table's columns in the order of @p labels.
    void remakeWithJobColumns(const QString& labels);
    /// Paints the job-table cell of @p kind in row 0: true when its text shows as a plain painter draws it.
    bool drawnAsPlainText(const QString& kind, const QRect& cell, const QColor& color, const QFont& font = QFont(),
                          int ratio = 1);

    QTemporaryDir m_pictures;
    std::unique_ptr<TestAppFolder> m_app;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_rendercore> m_core;
};

void TestItemDelegate::init()
{
    qRegisterMetaType<QStyleOptionViewItem>();
    m_app = std::make_unique<TestAppFolder>();
    m_core = std::make_unique<kiln_rendercore>(m_set);
    applyStyles();
}

void TestItemDelegate::applyStyles()
{
    page()->setProgressBarStyle(
        R"({"color-0":"#ff0000","color-1":"#00ffff","color-2":"#ffff00","color-groove":"#00ff00","color-border":"#0000ff","radius":0})");
    page()->setForegroundColor(Qt::black);
    page()->setJobStatusStyle(QString(R"({"color-default":"#333333","color-1":"#4a90e2","color-4":"#5a9e1b",
        "color-7":"#d0021b","icon-5":"%1"})")
                                  .arg(solidPng(m_pictures, "status.png", kPicture)));
    page()->setFlagIconStyle(QString(R"({"icon-child":"%1"})").arg(solidPng(m_pictures, "flag.png", kFlag)));
}

void TestItemDelegate::cleanup()
{
    m_core.reset();
    m_app.reset();
}

QImage TestItemDelegate::paintCell(const QModelIndex& index, int width) const
{
    return paintAt(index, QRect(0, 0, width, 40), QSize(width, 40));
}

QImage TestItemDelegate::paintAt(const QModelIndex& index, const QRect& cell, const QSize& canvas, const QFont& font,
                                 int ratio) const
{
    QImage image(canvas * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = cell;
    option.state = QStyle::State_Enabled;
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    page()->itemDelegate()->paint(&painter, option, index);
    return image;
}

void TestItemDelegate::remakeWithJobColumns(const QString& labels)
{
    m_core.reset();
    kiln_types::setValue("kiln.general/joblabels", labels, m_app->iniFile());
    m_core = std::make_unique<kiln_rendercore>(m_set);
    applyStyles();
}

bool TestItemDelegate::drawnAsPlainText(const QString& kind, const QRect& cell, const QColor& color, const QFont& font,
                                        int ratio)
{
    kiln_model* jobs = model(K_JOB);
    const QModelIndex index = jobs->index(0, jobColumn(jobs, kind));
    const QString text = kind == "progress" ? jobs->headerData(0, Qt::Vertical, ROLE_PROGRESS_TEXT).toString()
                                            : index.data(ROLE_TEXT).toString();
    const QSize canvas(cell.right() + 20, cell.bottom() + 10);
    const QRect after = textFollows(jobs, index, cell);
    const QRect area(textArea(cell, after).topLeft() * ratio, textArea(cell, after).size() * ratio);
    const QImage painted = paintAt(index, cell, canvas, font, ratio);
    return !text.isEmpty() && painted.copy(area) == plainText(canvas, cell, after, color, text, font, ratio).copy(area);
}

void TestItemDelegate::barGeometry_data()
{
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("column");
    QTest::addColumn<QRect>("bar");
    QTest::addRow("a wide cell: 60 by 7, 12 in") << 200 << 3 << QRect(12, 15, 60, 7);
    QTest::addRow("exactly 72 wide") << 72 << 3 << QRect(12, 15, 60, 7);
    QTest::addRow("a narrow cell shortens the bar") << 50 << 3 << QRect(12, 15, 38, 7);
    QTest::addRow("column 0 leaves room for the check box") << 50 << 0 << QRect(32, 15, 18, 7);
}

void TestItemDelegate::barGeometry()
{
    QFETCH(int, cellWidth);
    QFETCH(int, column);
    QFETCH(QRect, bar);
    QCOMPARE(kiln_item_delegate::progressBarRect(QRect(0, 0, cellWidth, 40), column), bar);
}

void TestItemDelegate::finishedPart_data()
{
    QTest::addColumn<QString>("percent");
    QTest::addColumn<int>("width");
    QTest::addRow("3 of 8") << "37.50" << 22;
    QTest::addRow("all") << "100.00" << 60;
    QTest::addRow("no counts") << "" << 0;
    QTest::addRow("not a number") << "abc" << 0;
}

void TestItemDelegate::finishedPart()
{
    QFETCH(QString, percent);
    QFETCH(int, width);
    QCOMPARE(kiln_item_delegate::finishedWidth(60, percent), width);
}

void TestItemDelegate::iconPlacement_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QSize>("icon");
    QTest::addColumn<QRect>("expected");
    QTest::addRow("no icon: the text starts 13 in") << 2 << QSize() << QRect(108, 0, 0, 40);
    QTest::addRow("no icon in column 0: 34 in") << 0 << QSize() << QRect(129, 0, 0, 40);
    QTest::addRow("an icon, centred vertically") << 2 << QSize(16, 15) << QRect(112, 12, 16, 15);
    QTest::addRow("an icon in column 0") << 0 << QSize(16, 16) << QRect(133, 12, 16, 16);
}

void TestItemDelegate::iconPlacement()
{
    QFETCH(int, column);
    QFETCH(QSize, icon);
    QFETCH(QRect, expected);
    QCOMPARE(kiln_item_delegate::iconRect(QRect(100, 0, 200, 40), column, icon), expected);
}

void TestItemDelegate::progressCellPixels_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QColor>("atStart");
    QTest::addColumn<QColor>("atEnd");
    QTest::addRow("3 of 8: a short red part") << job(2, 1, 2, 3) << kChunk0 << kGroove;
    QTest::addRow("half: the middle colour") << job(0, 0, 5, 5) << kChunk1 << kGroove;
    QTest::addRow("all finished: the whole bar") << job(0, 0, 0, 8) << kChunk2 << kChunk2;
    QTest::addRow("no counts: groove only") << job(0, 0, 0, 0) << kGroove << kGroove;
}

void TestItemDelegate::progressCellPixels()
{
    QFETCH(QVariantMap, record);
    QFETCH(QColor, atStart);
    QFETCH(QColor, atEnd);
    kiln_model* jobs = model(K_JOB);
    jobs->setRowList({record});
    const int column = jobs->headerData(0, Qt::Horizontal, ROLE_PROGRESS_COLUMN).toInt();
    QVERIFY(column > 0);
    const QImage image = paintCell(jobs->index(0, column), 200);
    QCOMPARE(image.pixelColor(15, 18), atStart);
    QCOMPARE(image.pixelColor(60, 18), atEnd);
    QCOMPARE(image.pixelColor(80, 5), QColor(Qt::white));
    // The progress text follows the bar 5 pixels after its end.
    bool textDrawn = false;
    for (int x = 77; x < 200 && !textDrawn; ++x) {
        for (int y = 0; y < 40 && !textDrawn; ++y)
            textDrawn = image.pixelColor(x, y).lightness() < 128;
    }
    QVERIFY(textDrawn);
    for (int y = 0; y < 40; ++y)
        QVERIFY(image.pixelColor(75, y).lightness() >= 128);
}

void TestItemDelegate::barOutlineIsSolid_data()
{
    // The bar is (12, 15, 60, 7): its outline is the ring of pixels around it.
    QTest::addColumn<QPoint>("pixel");
    QTest::addRow("above") << QPoint(40, 14);
    QTest::addRow("below") << QPoint(40, 22);
    QTest::addRow("left") << QPoint(11, 18);
    QTest::addRow("right") << QPoint(72, 18);
}

void TestItemDelegate::barOutlineIsSolid()
{
    QFETCH(QPoint, pixel);
    kiln_model* jobs = model(K_JOB);
    jobs->setRowList({job(0, 0, 5, 5)});
    const int column = jobs->headerData(0, Qt::Horizontal, ROLE_PROGRESS_COLUMN).toInt();
    const QImage image = paintCell(jobs->index(0, column), 200);
    QCOMPARE(image.pixelColor(pixel), kBorder);
}

void TestItemDelegate::barFillsItsFinishedWidth_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("finished");
    QTest::addColumn<QColor>("chunk");
    QTest::addColumn<int>("ratio");
    QTest::addRow("none of 8") << job(0, 0, 8, 0) << 0 << 0 << kChunk0 << 1;
    QTest::addRow("no counts") << job(0, 0, 0, 0) << 0 << 0 << kChunk0 << 1;
    QTest::addRow("3 of 8: first colour") << job(2, 1, 2, 3) << 0 << 22 << kChunk0 << 1;
    QTest::addRow("half: second colour") << job(0, 0, 5, 5) << 0 << 30 << kChunk1 << 1;
    QTest::addRow("39 of 40: still the second") << job(0, 0, 1, 39) << 0 << 58 << kChunk1 << 1;
    QTest::addRow("all: third colour") << job(0, 0, 0, 8) << 0 << 60 << kChunk2 << 1;
    QTest::addRow("rounded, none") << job(0, 0, 8, 0) << 3 << 0 << kChunk0 << 1;
    QTest::addRow("rounded, 3 of 8") << job(2, 1, 2, 3) << 3 << 22 << kChunk0 << 1;
    QTest::addRow("rounded, all") << job(0, 0, 0, 8) << 3 << 60 << kChunk2 << 1;
    QTest::addRow("two device pixels a pixel, 3 of 8") << job(2, 1, 2, 3) << 0 << 22 << kChunk0 << 2;
    QTest::addRow("two device pixels a pixel, rounded") << job(2, 1, 2, 3) << 3 << 22 << kChunk0 << 2;
}

void TestItemDelegate::barFillsItsFinishedWidth()
{
    QFETCH(QVariantMap, record);
    QFETCH(int, radius);
    QFETCH(int, finished);
    QFETCH(QColor, chunk);
    QFETCH(int, ratio);
    page()->setProgressBarStyle(QString(R"({"color-0":"#ff0000","color-1":"#00ffff","color-2":"#ffff00",
        "color-groove":"#00ff00","color-border":"#0000ff","radius":%1})")
                                    .arg(radius));
    kiln_model* jobs = model(K_JOB);
    jobs->setRowList({record});
    const QRect cell(30, 10, 200, 30);
    const QImage image = paintAt(jobs->index(0, jobColumn(jobs, "progress")), cell, QSize(260, 50), QFont(), ratio);
    // In device pixels: the bar is (42, 20, 60, 7), its outline one pixel (ratio device pixels) around it.
    const QRect bar(QPoint(42, 20) * ratio, QSize(60, 7) * ratio);
    const QString mismatch = barMismatch(image, bar, finished * ratio, chunk);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    const int middle = bar.top() + bar.height() / 2;
    QCOMPARE(image.pixelColor(bar.right() + ratio, middle), kBorder);
    QCOMPARE(image.pixelColor(70 * ratio, bar.top() - ratio), kBorder);
    QCOMPARE(image.pixelColor(70 * ratio, bar.bottom() + ratio), kBorder);
    // Nothing just outside the outline.
    QCOMPARE(image.pixelColor(70 * ratio, bar.top() - ratio - 1), QColor(Qt::white));
    QCOMPARE(image.pixelColor(70 * ratio, bar.bottom() + ratio + 1), QColor(Qt::white));
    QCOMPARE(image.pixelColor(bar.left() - ratio - 1, middle), QColor(Qt::white));
    QCOMPARE(image.pixelColor(bar.right() + ratio + 1, middle), QColor(Qt::white));
}

void TestItemDelegate::keptBarsFollowTheRowAndTheStyle()
{
    kiln_model* jobs = model(K_JOB);
    const QRect bar(12, 15, 60, 7);
    const auto check = [&](int width, int barWidth, int finished, const QColor& chunk) {
        const QImage image = paintCell(jobs->index(0, jobColumn(jobs, "progress")), width);
        return barMismatch(image, QRect(bar.topLeft(), QSize(barWidth, bar.height())), finished, chunk);
    };
    jobs->setRowList({job(2, 1, 2, 3)});
    QString mismatch = check(200, 60, 22, kChunk0);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Less finished, the same colour.
    jobs->setRowList({job(2, 1, 4, 1)});
    mismatch = check(200, 60, 7, kChunk0);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    jobs->setRowList({job(0, 0, 0, 8)});
    mismatch = check(200, 60, 60, kChunk2);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // A narrower column: a shorter bar, its finished part measured on the new width.
    jobs->setRowList({job(0, 0, 5, 5)});
    mismatch = check(50, 38, 19, kChunk1);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // A new skin's colours.
    page()->setProgressBarStyle(
        R"({"color-1":"#ff00ff","color-groove":"#00ff00","color-border":"#0000ff","radius":0})");
    mismatch = check(50, 38, 19, QColor(255, 0, 255));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Square corners, then rounded ones: the outline's corner pixel is left out.
    const QImage square = paintCell(jobs->index(0, jobColumn(jobs, "progress")), 50);
    QCOMPARE(square.pixelColor(bar.left() - 1, bar.top() - 1), kBorder);
    page()->setProgressBarStyle(
        R"({"color-1":"#ff00ff","color-groove":"#00ff00","color-border":"#0000ff","radius":3})");
    const QImage rounded = paintCell(jobs->index(0, jobColumn(jobs, "progress")), 50);
    QCOMPARE(rounded.pixelColor(bar.left() - 1, bar.top() - 1), QColor(Qt::white));
}

void TestItemDelegate::textsAreDrawnAsAPlainPainterDrawsThem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("elided");
    QTest::addColumn<int>("ratio");
    const QColor text(Qt::black);
    QTest::addRow("status 1 in its colour") << "status" << jobWithStatus(1) << 200 << QColor("#4a90e2") << false << 1;
    QTest::addRow("status 4 in its colour") << "status" << jobWithStatus(4) << 200 << QColor("#5a9e1b") << false << 1;
    QTest::addRow("status 7 in its colour") << "status" << jobWithStatus(7) << 200 << QColor("#d0021b") << false << 1;
    QTest::addRow("other statuses: the default")
        << "status" << jobWithStatus(2) << 200 << QColor("#333333") << false << 1;
    QTest::addRow("status after its picture") << "status" << jobWithStatus(5) << 200 << QColor("#333333") << false << 1;
    QTest::addRow("status elided") << "status" << jobWithStatus(1) << 40 << QColor("#4a90e2") << true << 1;
    QTest::addRow("status elided after its picture")
        << "status" << jobWithStatus(5) << 60 << QColor("#333333") << true << 1;
    QTest::addRow("job number") << "number" << jobWithStatus(1, kLongNumber) << 300 << text << false << 1;
    QTest::addRow("job number elided") << "number" << jobWithStatus(1, kLongNumber) << 80 << text << true << 1;
    QVariantMap child = jobWithStatus(1, kLongNumber);
    child.insert("has_child", 1);
    QTest::addRow("job number elided after its flag") << "number" << child << 100 << text << true << 1;
    QTest::addRow("progress text") << "progress" << jobWithStatus(1) << 200 << text << false << 1;
    QTest::addRow("progress text elided") << "progress" << jobWithStatus(1) << 95 << text << true << 1;
    QTest::addRow("two device pixels a pixel: status")
        << "status" << jobWithStatus(1) << 200 << QColor("#4a90e2") << false << 2;
    QTest::addRow("two device pixels a pixel: job number elided")
        << "number" << jobWithStatus(1, kLongNumber) << 80 << text << true << 2;
}

void TestItemDelegate::textsAreDrawnAsAPlainPainterDrawsThem()
{
    QFETCH(QString, kind);
    QFETCH(QVariantMap, record);
    QFETCH(int, width);
    QFETCH(QColor, color);
    QFETCH(bool, elided);
    QFETCH(int, ratio);
    kiln_model* jobs = model(K_JOB);
    jobs->setRowList({record});
    const QRect cell(20, 5, width, 30);
    QVERIFY(drawnAsPlainText(kind, cell, color, QFont(), ratio));
    // The case is what its name says: the text does or does not fit.
    const QModelIndex index = jobs->index(0, jobColumn(jobs, kind));
    const QString text = kind == "progress" ? jobs->headerData(0, Qt::Vertical, ROLE_PROGRESS_TEXT).toString()
                                            : index.data(ROLE_TEXT).toString();
    const int room = textArea(cell, textFollows(jobs, index, cell)).width();
    QCOMPARE(QFontMetrics(QFont()).elidedText(text, Qt::ElideRight, room).endsWith(kEllipsis), elided);
}

void TestItemDelegate::keptTextsFollowWidthTextAndFont()
{
    kiln_model* jobs = model(K_JOB);
    const QColor text(Qt::black);
    jobs->setRowList({jobWithStatus(1, kLongNumber)});
    QVERIFY2(drawnAsPlainText("number", QRect(0, 0, 300, 30), text), "300 wide");
    QVERIFY2(drawnAsPlainText("number", QRect(0, 0, 80, 30), text), "80 wide");
    QVERIFY2(drawnAsPlainText("number", QRect(0, 0, 110, 30), text), "110 wide");
    QVERIFY2(drawnAsPlainText("number", QRect(0, 0, 300, 30), text), "300 wide");
    // The same cell and width with another text.
    jobs->setRowList({jobWithStatus(1, "2026122899999999999")});
    QVERIFY2(drawnAsPlainText("number", QRect(0, 0, 80, 30), text), "80 wide, another text");
    jobs->setRowList({jobWithStatus(1, "7")});
    QVERIFY2(drawnAsPlainText("number", QRect(0, 0, 80, 30), text), "80 wide, a short text");
    // Another font at a width seen before.
    jobs->setRowList({jobWithStatus(1, kLongNumber)});
    QFont large;
    large.setPixelSize(20);
    QVERIFY2(drawnAsPlainText("number", QRect(0, 0, 110, 30), text, large), "110 wide, large font");
    QVERIFY2(drawnAsPlainText("number", QRect(0, 0, 110, 30), text), "110 wide, the view's font again");
}

void TestItemDelegate::picturesFillTheirPlace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QColor>("picture");
    QVariantMap child = jobWithStatus(1);
    child.insert("has_child", 1);
    QTest::addRow("status picture") << "status" << jobWithStatus(5) << kPicture;
    QTest::addRow("flag of a parent job") << "number" << child << kFlag;
}

void TestItemDelegate::picturesFillTheirPlace()
{
    QFETCH(QString, kind);
    QFETCH(QVariantMap, record);
    QFETCH(QColor, picture);
    kiln_model* jobs = model(K_JOB);
    jobs->setRowList({record});
    const QRect cell(20, 5, 200, 30);
    const QModelIndex index = jobs->index(0, jobColumn(jobs, kind));
    const QImage image = paintAt(index, cell, QSize(240, 40));
    const QRect place = textFollows(jobs, index, cell);
    QCOMPARE(place.size(), QSize(16, 16));
    for (int y = place.top() - 1; y <= place.bottom() + 1; ++y) {
        for (int x = place.left() - 1; x <= place.right() + 1; ++x)
            QCOMPARE(image.pixelColor(x, y), place.contains(x, y) ? picture : QColor(Qt::white));
    }
}

void TestItemDelegate::nothingIsPaintedOutsideTheCell_data()
{
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<int>("width");
    const QString progressFirst = "Rendering/Failed/Rest/Finished,Job Num,Assignment Status";
    for (int width : {200, 72, 50, 13, 10, 0})
        QTest::addRow("progress, %d wide", width) << ""
                                                  << "progress" << job(0, 0, 2, 6) << width;
    for (int width : {100, 50, 40, 30, 10})
        QTest::addRow("progress in column 0, %d wide", width)
            << progressFirst << "progress" << job(0, 0, 2, 6) << width;
    for (int width : {60, 28, 20, 8})
        QTest::addRow("status picture, %d wide", width) << ""
                                                        << "status" << jobWithStatus(5) << width;
    QTest::addRow("long status text") << ""
                                      << "status" << jobWithStatus(1) << 30;
    QTest::addRow("long job number") << ""
                                     << "number" << jobWithStatus(1, kLongNumber) << 60;
}

void TestItemDelegate::nothingIsPaintedOutsideTheCell()
{
    QFETCH(QString, labels);
    QFETCH(QString, kind);
    QFETCH(QVariantMap, record);
    QFETCH(int, width);
    if (!labels.isEmpty())
        remakeWithJobColumns(labels);
    kiln_model* jobs = model(K_JOB);
    jobs->setRowList({record});
    const QModelIndex index = jobs->index(0, jobColumn(jobs, kind));
    QCOMPARE(index.column() == 0, !labels.isEmpty());
    const QRect cell(40, 20, width, 30);
    const QImage image = paintAt(index, cell, QSize(360, 70));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!cell.contains(x, y) && image.pixelColor(x, y) != QColor(Qt::white))
                QFAIL(qPrintable(QString("painted at %1,%2 outside the cell").arg(x).arg(y)));
        }
    }
}

void TestItemDelegate::failedFramesAskForButtons()
{
    kiln_model* tasks = model(K_TASK);
    tasks->setRowList({task("1", 3, 7), task("2", 2, 9), task("3", 3), task("4", 3, "x")});
    const int status = tasks->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt();
    QCOMPARE(status, 2);
    QSignalSpy asked(page()->itemDelegate(), &kiln_item_delegate::sigCreateButton);
    for (int row = 0; row < 4; ++row)
        paintCell(tasks->index(row, status), 200);
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked.at(0).at(2).toInt(), 7);
    QCOMPARE(asked.at(1).at(2).toInt(), 0);
    QCOMPARE(asked.at(2).at(2).toInt(), 0);
    QCOMPARE(asked.at(0).at(0).value<QStyleOptionViewItem>().rect, QRect(0, 0, 200, 40));
    // Every paint asks again.
    paintCell(tasks->index(0, status), 200);
    QCOMPARE(asked.size(), 4);

    // A failed job in the job table asks for nothing.
    kiln_model* jobs = model(K_JOB);
    QVariantMap failedJob = job(0, 1, 0, 0);
    failedJob.insert("job_status", 7);
    jobs->setRowList({failedJob});
    paintCell(jobs->index(0, jobs->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt()), 200);
    QCOMPARE(asked.size(), 4);
}

void TestItemDelegate::buttonsAreMadeAfterThePaint()
{
    QStyleOptionViewItem op;
    op.rect = QRect(100, 20, 80, 40);
    Q_EMIT page()->itemDelegate()->sigCreateButton(op, QPixmap(16, 16), 5);
    Q_EMIT page()->itemDelegate()->sigCreateButton(op, QPixmap(16, 16), 5);
    QVERIFY(page()->exitCodeButtons().isEmpty());
    QTRY_COMPARE(page()->exitCodeButtons().size(), 1);
    QCOMPARE(page()->exitCodeButtons().first()->pos(), QPoint(159, 69));
}

void TestItemDelegate::aClearDropsQueuedButtons()
{
    QStyleOptionViewItem op;
    op.rect = QRect(100, 20, 80, 40);
    Q_EMIT page()->itemDelegate()->sigCreateButton(op, QPixmap(16, 16), 5);
    page()->slotClearButtons();
    QTest::qWait(20);
    QVERIFY(page()->exitCodeButtons().isEmpty());
}

void TestItemDelegate::paintedTaskTableGetsWorkingButtons()
{
    Q_EMIT m_core->sigTransErrorInfo({{7, {"out of memory", "chinese text"}}, {0, {"other", "other"}}});
    page()->resize(1400, 700);
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    page()->resetTableViewStyle(HR_FRAME);
    model(K_TASK)->setRowList({task("1", 2), task("2", 3, 7)});
    QTRY_COMPARE(page()->exitCodeButtons().size(), 1);
    auto* info = page()->findChild<QTableView*>("tbvInfo");
    QCOMPARE(page()->exitCodeButtons().first()->parentWidget(), info);
    MessageBoxCapture capture("btn_ok");
    page()->exitCodeButtons().first()->click();
    QCOMPARE(capture.count(), 1);
    // The explanation of the frame's exit code (its language choice is the error viewer's own test).
    const QString text = QTextDocumentFragment::fromHtml(capture.shown().first().text).toPlainText();
    QVERIFY2(text.contains("out of memory") || text.contains("chinese text"), qPrintable(text));
    // New rows remove the buttons; the next paint places them again.
    model(K_TASK)->setRowList({task("1", 2)});
    QTRY_VERIFY(page()->exitCodeButtons().isEmpty());
}

void TestItemDelegate::startDelegatesFollowTheSavedColumns_data()
{
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QList<int>>("painted");
    QTest::addRow("default columns") << "" << QList<int>{1, 3, 4};
    QTest::addRow("empty parts are dropped, unknown titles ignored")
        << ",Job Num,,Assignment Status,Frames" << QList<int>{0, 1};
    QTest::addRow("no painted column") << "Cost,Scene" << QList<int>{};
    QTest::addRow("a foreign title before the painted columns")
        << "Size,Scene,Job Num,Frames,Cost,Assignment Status" << QList<int>{1, 3};
}

void TestItemDelegate::startDelegatesFollowTheSavedColumns()
{
    QFETCH(QString, labels);
    QFETCH(QList<int>, painted);
    m_core.reset();
    kiln_types::setValue("kiln.general/joblabels", labels, m_app->iniFile());
    m_core = std::make_unique<kiln_rendercore>(m_set);
    auto* jobs = page()->findChild<QTableView*>("tbvAssignment");
    QList<int> found;
    for (int i = 0; i < 12; ++i) {
        if (jobs->itemDelegateForColumn(i) == page()->itemDelegate())
            found << i;
    }
    QCOMPARE(found, painted);
    QCOMPARE(page()->findChild<QTableView*>("tbvInfo")->itemDelegateForColumn(2), page()->itemDelegate());
}

void TestItemDelegate::chosenColumnsMoveTheDelegate()
{
    kiln_model* jobs = model(K_JOB);
    QTimer::singleShot(0, qApp, [] {
        auto* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* list = dialog->findChild<QListWidget*>("lwtVisible");
        for (int i = 0; i < list->count(); ++i) {
            const QString title = list->item(i)->data(Qt::UserRole).toString();
            list->item(i)->setCheckState(title == "Cost" || title == "Assignment Status" ? Qt::Checked : Qt::Unchecked);
        }
        dialog->findChild<QPushButton*>("btn_ok")->click();
    });
    page()->showSetColumn(jobs, QPoint());
    auto* view = page()->findChild<QTableView*>("tbvAssignment");
    const int status = jobs->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt();
    QVERIFY(status >= 0);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(view->itemDelegateForColumn(i) == page()->itemDelegate(), i == status);
}

void TestItemDelegate::destructorTakesTheDelegateOffTheViews()
{
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    const QList<QTableView*> views = page()->findChildren<QTableView*>();
    QCOMPARE(views.size(), 2);
    QPointer<QHeaderView> header = page()->jobHeader();
    int stillInstalled = -1;
    connect(page()->itemDelegate(), &QObject::destroyed, this, [&](QObject* delegate) {
        stillInstalled = 0;
        for (QTableView* view : views) {
            for (int i = 0; i < 20; ++i) {
                if (view->itemDelegateForColumn(i) == delegate)
                    ++stillInstalled;
            }
            // The headers are the views' own until the views go.
            if (view->horizontalHeader()->parent() != view)
                ++stillInstalled;
        }
    });
    m_core.reset();
    QCOMPARE(stillInstalled, 0);
    QVERIFY(header.isNull());
}

KILN_TEST_MAIN(TestItemDelegate)
#include "TestItemDelegate.moc"
