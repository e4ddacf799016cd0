// The upload tables' painters, drawn into images: the check picture by state, the status colour of a selected
// row, the job bar with its level colours and label (an empty bar for a total of 0) and the job row's icon.

#include <QApplication>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QtTest>

#include "TestAppFolder.h"
#include "TestSkin.h"
#include "kiln_testmain.h"
#include "kiln_upload_delegates.h"

namespace {

const QRect kCell(0, 0, 200, 40);
const QVariantMap kStyle = {{"border_color", "#000080"}, {"groove_color", "#c0c0c0"}, {"level_0", "#ff0000"},
                            {"level_1", "#00ff00"},      {"level_2", "#0000ff"},      {"text", "#ff00ff"}};

QImage paintCell(const QStyledItemDelegate& delegate, const QModelIndex& index, bool selected = false)
{
    QImage image(kCell.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = kCell;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    if (selected)
        option.state |= QStyle::State_Selected;
    delegate.paint(&painter, option, index);
    painter.end();
    return image;
}

/// How many pixels of @p rect have exactly @p color.
int countColor(const QImage& image, const QRect& rect, const QColor& color)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y) == color)
                ++count;
        }
    }
    return count;
}

/// How many pixels of @p rect are close to @p color (antialiased text).
int countNear(const QImage& image, const QRect& rect, const QColor& color)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) + qAbs(c.green() - color.green()) + qAbs(c.blue() - color.blue()) < 120)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestUploadDelegates final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void checkPictureByState_data();
    void checkPictureByState();
    void selectedStatusCellKeepsItsColour();
    void emptyStatusColourPaintsLikeTheBase();
    void progressBarFillsByLevel_data();
    void progressBarFillsByLevel();
    void progressBarNeedsCountsAndItsColumn();
    void jobRowShowsIconAndName();

private:
    std::unique_ptr<TestAppFolder> m_app;
    QStandardItemModel m_model{1, 4};
};

void TestUploadDelegates::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    m_app = std::make_unique<TestAppFolder>();
    QVERIFY(TestSkin::registerBuiltSkin(m_app->path()));
}

void TestUploadDelegates::init()
{
    m_model.clear();
    m_model.setRowCount(1);
    m_model.setColumnCount(4);
}

void TestUploadDelegates::checkPictureByState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("picture");
    QTest::addRow("unchecked") << 0 << ":/checkbox-icon/unchecked.png";
    QTest::addRow("partial looks checked") << 1 << ":/checkbox-icon/checked.png";
    QTest::addRow("checked") << 2 << ":/checkbox-icon/checked.png";
    QTest::addRow("other values draw nothing") << 5 << "";
}

void TestUploadDelegates::checkPictureByState()
{
    QFETCH(int, state);
    QFETCH(QString, picture);
    m_model.setData(m_model.index(0, 0), state, Qt::UserRole);
    delegate_wrapper::kiln_delegate_checkbox delegate;
    const QImage painted = paintCell(delegate, m_model.index(0, 0));
    const QImage base = paintCell(QStyledItemDelegate(), m_model.index(0, 0));
    if (picture.isEmpty()) {
        QCOMPARE(painted, base);
        return;
    }
    QImage expected = base;
    QPainter painter(&expected);
    const QPixmap pixmap(picture);
    QVERIFY(!pixmap.isNull());
    painter.drawPixmap(QPoint(18, (40 - 9) / 2 - 4), pixmap);
    painter.end();
    QCOMPARE(painted, expected);
}

void TestUploadDelegates::selectedStatusCellKeepsItsColour()
{
    m_model.setData(m_model.index(0, 1), "finish finish finish");
    m_model.setData(m_model.index(0, 1), "#ff0000", Qt::UserRole + 1);
    delegate_wrapper::kiln_delegate_status delegate;
    const QImage painted = paintCell(delegate, m_model.index(0, 1), true);
    QVERIFY(countNear(painted, kCell, Qt::red) > 10);
    // The base class draws a selected row's text in the palette's highlighted text colour, not red.
    const QImage base = paintCell(QStyledItemDelegate(), m_model.index(0, 1), true);
    QCOMPARE(countNear(base, kCell, Qt::red), 0);
}

void TestUploadDelegates::emptyStatusColourPaintsLikeTheBase()
{
    m_model.setData(m_model.index(0, 1), "waiting");
    m_model.setData(m_model.index(0, 1), QString(), Qt::UserRole + 1);
    delegate_wrapper::kiln_delegate_status delegate;
    QCOMPARE(paintCell(delegate, m_model.index(0, 1), true),
             paintCell(QStyledItemDelegate(), m_model.index(0, 1), true));
}

void TestUploadDelegates::progressBarFillsByLevel_data()
{
    QTest::addColumn<int>("finish");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("fill");
    QTest::addRow("3 of 4") << 3 << 4 << "level_1" << 45;
    QTest::addRow("4 of 4") << 4 << 4 << "level_2" << 60;
    QTest::addRow("1 of 2") << 1 << 2 << "level_0" << 30;
    QTest::addRow("0 of 4: no fill") << 0 << 4 << "level_0" << 0;
    QTest::addRow("0 of 0: empty bar") << 0 << 0 << "level_0" << 0;
}

void TestUploadDelegates::progressBarFillsByLevel()
{
    QFETCH(int, finish);
    QFETCH(int, total);
    QFETCH(QString, level);
    QFETCH(int, fill);
    const QModelIndex index = m_model.index(0, 3);
    m_model.setData(index, QStringList{QString::number(finish), QString::number(total)}, Qt::UserRole);
    m_model.setData(index, kStyle, Qt::UserRole + 1);
    delegate_wrapper::kiln_delegate_progress delegate;
    const QImage image = paintCell(delegate, index);

    // The bar: x 5..64, y 15..21; its middle row is fill colour up to the fill width, groove colour after it.
    const int middle = 18;
    const QColor levelColor(kStyle.value(level).toString());
    const QColor groove(kStyle.value("groove_color").toString());
    if (fill > 4) {
        QCOMPARE(image.pixelColor(5 + fill / 2, middle), levelColor);
        QCOMPARE(image.pixelColor(5 + fill - 3, middle), levelColor);
    }
    if (fill < 56)
        QCOMPARE(image.pixelColor(5 + fill + 3, middle), groove);
    // No other level colour shows anywhere in the bar.
    for (const char* other : {"level_0", "level_1", "level_2"}) {
        if (other != level || fill == 0)
            QCOMPARE(countColor(image, QRect(5, 15, 60, 7), QColor(kStyle.value(other).toString())), 0);
    }
    // The label after the bar, in the text colour.
    QVERIFY(countNear(image, QRect(70, 5, 130, 30), QColor("#ff00ff")) > 5);
}

void TestUploadDelegates::progressBarNeedsCountsAndItsColumn()
{
    delegate_wrapper::kiln_delegate_progress delegate;
    // Without counts only the cell is drawn.
    m_model.setData(m_model.index(0, 3), kStyle, Qt::UserRole + 1);
    QCOMPARE(paintCell(delegate, m_model.index(0, 3)), paintCell(QStyledItemDelegate(), m_model.index(0, 3)));
    // Another column draws no bar.
    m_model.setData(m_model.index(0, 2), QStringList{"1", "2"}, Qt::UserRole);
    m_model.setData(m_model.index(0, 2), kStyle, Qt::UserRole + 1);
    QCOMPARE(paintCell(delegate, m_model.index(0, 2)), paintCell(QStyledItemDelegate(), m_model.index(0, 2)));
}

void TestUploadDelegates::jobRowShowsIconAndName()
{
    const QVariantMap row = {{"text", "shot"}, {"color", "#ff00ff"}, {"icon", ":/other-icon/max.png"}};
    m_model.setData(m_model.index(0, 0), row, Qt::UserRole);
    m_model.setData(m_model.index(0, 1), row, Qt::UserRole);
    delegate_wrapper::kiln_delegate_FileIcon delegate;
    const QImage image = paintCell(delegate, m_model.index(0, 0));
    const QImage icon(":/other-icon/max.png");
    QVERIFY(!icon.isNull());
    // The icon at (16, y0 - 2) with y0 = (40 - 18) / 2, at its natural size.
    QCOMPARE(image.pixelColor(16 + icon.width() / 2, 9 + icon.height() / 2),
             icon.pixelColor(icon.width() / 2, icon.height() / 2));
    QVERIFY(countNear(image, QRect(38, 0, 120, 40), QColor("#ff00ff")) > 10);
    // The name in Times 13 bold: the same pixels as that text drawn there.
    QImage expected(image.size(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(QFont("Times", 13, QFont::Bold, false));
        painter.setPen(QColor("#ff00ff"));
        painter.drawText(QPoint(38, (40 - 18) / 2 + 15), "shot");
    }
    const QRect text(38, 0, 120, 40);
    QCOMPARE(countNear(image, text, QColor("#ff00ff")), countNear(expected, text, QColor("#ff00ff")));
    // Other columns are the base class's.
    QCOMPARE(paintCell(delegate, m_model.index(0, 1)), paintCell(QStyledItemDelegate(), m_model.index(0, 1)));
}

KILN_TEST_MAIN(TestUploadDelegates)

#include "TestUploadDelegates.moc"
