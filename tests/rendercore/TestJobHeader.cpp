#include <QAbstractTableModel>
#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "PopupMenu.h"
#include "TestAppFolder.h"
#include "TestSkin.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_headerview.h"
#include "kiln_maker.h"
#include "kiln_model.h"
#include "kiln_rendercore.h"
#include "kiln_testmain.h"
#include "kiln_ui.h"

#include <functional>
#include <memory>
#include <tuple>

namespace {

/// Header data by section and role, as a render-job model answers it, with every write recorded.
class HeaderModel : public QAbstractTableModel
{
public:
    explicit HeaderModel(int columns)
        : m_columns(columns)
    {
    }

    int rowCount(const QModelIndex& = QModelIndex()) const override { return 2; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return m_columns; }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QVariant();
        const auto it = values.constFind({section, role});
        return it != values.constEnd() ? it.value() : table.value(role);
    }

    bool setHeaderData(int section, Qt::Orientation, const QVariant& value, int role) override
    {
        writes << std::make_tuple(section, role, value);
        return true;
    }

    QHash<QPair<int, int>, QVariant> values; ///< per section and role
    QHash<int, QVariant> table;              ///< roles that every section answers alike
    QList<std::tuple<int, int, QVariant>> writes;

private:
    int m_columns;
};

QStringList texts(const QMenu* menu, bool checkedOnly = false)
{
    QStringList result;
    for (const QAction* action : menu->actions()) {
        if (!checkedOnly || action->isChecked())
            result << action->text();
    }
    return result;
}

void release(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            QTest::mouseRelease(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable("no entry " + text));
}

} // namespace

/// The render-job tables' header: what it paints where, and what a click on each area writes.
class TestJobHeader final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void areasOfEachSection();
    void noMakerIconOutsideTheJobTable();
    void separatorOnEverySectionButTheFirst();
    void labelFitsOrIsElided_data();
    void labelFitsOrIsElided();
    void checkAllBox_data();
    void checkAllBox();
    void sortArrowCycles_data();
    void sortArrowCycles();
    void severalStatusesAreJoined();
    void taskStatusMenuTakesOne();
    void filterWithoutEntriesSwallowsThePress();
    void makerIconOpensTheMakerFilter();
    void jobStatusMenuInCodeOrder();
    void checkStateSyncOnlyForItsTable();
    void stylePropertiesAreJsonObjects();
    void builtSkinStylesTheHeader();
    void defaultSectionSizeFit_data();
    void defaultSectionSizeFit();

private:
    /// A header over @p model in a shown table 900 pixels wide, painted once.
    kiln_headerview* showHeader(QAbstractItemModel* model, const QList<int>& sizes = {});

    std::unique_ptr<QTableView> m_view;
    std::unique_ptr<HeaderModel> m_model;
};

void TestJobHeader::init()
{
    m_view = std::make_unique<QTableView>();
    m_model = std::make_unique<HeaderModel>(4);
    m_model->table.insert(ROLE_VIEW_TYPE, int(K_JOB));
    m_model->table.insert(ROLE_MAKER_COLUMN, 3);
    m_model->table.insert(ROLE_STATUS_COLUMN, 1);
    m_model->table.insert(ROLE_CHECKABLE, true);
    m_model->table.insert(Qt::TextAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter));
    for (int i = 0; i < 4; ++i)
        m_model->values.insert({i, ROLE_TEXT}, QString("Title %1").arg(i));
    m_model->values.insert({1, ROLE_FILTERABLE}, true);
    m_model->values.insert({1, ROLE_COLUMN_KEY}, "job_status");
    m_model->values.insert({1, ROLE_FILTER_ITEMS}, QVariantMap{{"-1", "All"}, {"2", "Paused"}, {"1", "Rendering"}});
    m_model->values.insert({2, ROLE_SORTABLE}, true);
    m_model->values.insert({3, ROLE_FILTERABLE}, true);
    m_model->values.insert({3, ROLE_COLUMN_KEY}, "company_user");
}

void TestJobHeader::cleanup()
{
    m_view.reset();
    m_model.reset();
}

kiln_headerview* TestJobHeader::showHeader(QAbstractItemModel* model, const QList<int>& sizes)
{
    auto* header = new kiln_headerview(Qt::Horizontal);
    header->setStretchLastSection(false);
    m_view->setHorizontalHeader(header);
    m_view->setModel(model);
    m_view->resize(900, 200);
    for (int i = 0; i < sizes.size(); ++i)
        header->resizeSection(i, sizes.at(i));
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return nullptr;
    header->grab();
    return header;
}

void TestJobHeader::areasOfEachSection()
{
    kiln_headerview* header = showHeader(m_model.get(), {200, 200, 200, 200});
    QVERIFY(header);
    QCOMPARE(header->height(), 39);
    QCOMPARE(header->checkBoxArea(), QRect(18, 0, 21, 39));
    // The label starts one pixel after the check box; without a box 19 pixels into its section.
    QCOMPARE(header->labelArea(0).left(), 40);
    QCOMPARE(header->labelArea(1).left(), 219);
    const QRect label = header->labelArea(1);
    QCOMPARE(header->filterIconArea(1), QRect(label.left() + label.width() + 8, 0, 20, 39));
    QCOMPARE(header->sortArea(2), QRect(420, 0, 160, 39));
    QVERIFY(header->sortArea(1).isNull());
    // The maker section gets the maker icon, never the status filter's.
    QVERIFY(header->filterIconArea(3).isNull());
    const QRect makerLabel = header->labelArea(3);
    QCOMPARE(header->makerIconArea(3), QRect(makerLabel.left() + makerLabel.width() + 8, 0, 20, 39));
}

void TestJobHeader::noMakerIconOutsideTheJobTable()
{
    m_model->table.insert(ROLE_VIEW_TYPE, int(K_TASK));
    kiln_headerview* header = showHeader(m_model.get(), {200, 200, 200, 200});
    QVERIFY(header);
    QVERIFY(header->makerIconArea(3).isNull());
    QVERIFY(header->filterIconArea(3).isNull());
    QVERIFY(!header->filterIconArea(1).isNull());
}

void TestJobHeader::separatorOnEverySectionButTheFirst()
{
    auto* header = new kiln_headerview(Qt::Horizontal);
    header->setSeparatorStyle(R"({"color":"#ff0000","width":3,"height":10})");
    m_view->setHorizontalHeader(header);
    m_view->setModel(m_model.get());
    m_view->resize(900, 200);
    for (int i = 0; i < 4; ++i)
        header->resizeSection(i, 200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    const QImage image = header->grab().toImage();
    const QColor red(255, 0, 0);
    QCOMPARE(image.pixelColor(201, 19), red);
    QCOMPARE(image.pixelColor(202, 15), red);
    QVERIFY(image.pixelColor(203, 19) != red);
    // 10 pixels high, centred: rows 14 to 23.
    QVERIFY(image.pixelColor(201, 13) != red);
    QVERIFY(image.pixelColor(201, 24) != red);
    QVERIFY(image.pixelColor(1, 19) != red);
    QCOMPARE(image.pixelColor(401, 19), red);
}

void TestJobHeader::labelFitsOrIsElided_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("elided");
    QTest::addColumn<int>("shift");
    // The room for a label is the section less 19 pixels before it and 20 after it.
    QTest::addRow("wider than the room: elided") << -5 << false << true << 0;
    QTest::addRow("wider than the room is not centred") << -5 << true << true << 0;
    // As wide as the room takes the eliding path, which leaves a fitting text whole and uncentred.
    QTest::addRow("exactly as wide as the room: whole, not centred") << 0 << true << false << 0;
    QTest::addRow("two pixels to spare: centred by one") << 2 << true << false << 1;
    QTest::addRow("centred in the room") << 61 << true << false << 30;
    QTest::addRow("left-aligned stays at the left") << 61 << false << false << 0;
}

void TestJobHeader::labelFitsOrIsElided()
{
    QFETCH(int, extra);
    QFETCH(bool, centred);
    QFETCH(bool, elided);
    QFETCH(int, shift);
    const QString label = "Assignment Status";
    m_model->values.insert({1, ROLE_TEXT}, label);
    if (centred)
        m_model->values.insert({1, Qt::TextAlignmentRole}, int(Qt::AlignCenter));
    kiln_headerview probe(Qt::Horizontal);
    const int width = probe.fontMetrics().horizontalAdvance(label);
    kiln_headerview* header = showHeader(m_model.get(), {200, width + 39 + extra, 200, 200});
    QVERIFY(header);
    QCOMPARE(header->paintedLabel(1) != label, elided);
    QCOMPARE(header->labelArea(1).left(), 200 + 19 + shift);
}

void TestJobHeader::checkAllBox_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("written");
    QTest::addRow("unchecked: check all") << 0 << 2;
    QTest::addRow("partially checked: uncheck all") << 1 << 0;
    QTest::addRow("checked: uncheck all") << 2 << 0;
}

void TestJobHeader::checkAllBox()
{
    QFETCH(int, state);
    QFETCH(int, written);
    m_model->values.insert({0, ROLE_CHECK_STATE}, state);
    kiln_headerview* header = showHeader(m_model.get(), {200, 200, 200, 200});
    QVERIFY(header);
    QSignalSpy checkAll(header, &kiln_headerview::sigCheckAll);
    QSignalSpy repaint(header, &kiln_headerview::sigHeaderDataChanged);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->checkBoxArea().center());
    QCOMPARE(m_model->writes.size(), 1);
    QCOMPARE(m_model->writes.first(), std::make_tuple(0, int(ROLE_CHECK_STATE), QVariant(written)));
    QCOMPARE(checkAll.size(), 1);
    QCOMPARE(checkAll.first().at(0).value<K_TYPE>(), K_JOB);
    QCOMPARE(checkAll.first().at(1).toBool(), written == 2);
    QCOMPARE(repaint.size(), 1);
}

void TestJobHeader::sortArrowCycles_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("next");
    QTest::addRow("no order: ascending") << ""
                                         << "asc";
    QTest::addRow("ascending: descending") << "asc"
                                           << "desc";
    QTest::addRow("descending: no order") << "desc"
                                          << "";
    QTest::addRow("another text counts as no order") << "up"
                                                     << "asc";
}

void TestJobHeader::sortArrowCycles()
{
    QFETCH(QString, order);
    QFETCH(QString, next);
    m_model->values.insert({2, ROLE_SORT_ORDER}, order);
    kiln_headerview* header = showHeader(m_model.get(), {200, 200, 200, 200});
    QVERIFY(header);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->sortArea(2).center());
    QCOMPARE(m_model->writes.size(), 1);
    QCOMPARE(m_model->writes.first(), std::make_tuple(2, int(ROLE_CURRENT_SORT), QVariant(next)));
    QCOMPARE(kiln_headerview::nextSortOrder(order), next);
}

void TestJobHeader::severalStatusesAreJoined()
{
    kiln_headerview* header = showHeader(m_model.get(), {200, 200, 200, 200});
    QVERIFY(header);
    QSignalSpy filtered(header, &kiln_headerview::sigStatusFilterChanged);
    QStringList shown;
    QStringList checkedAtOpening;
    onNextPopup([&](QMenu* menu) {
        shown = texts(menu);
        checkedAtOpening = texts(menu, true);
        release(menu, "Rendering");
        release(menu, "Paused");
        QVERIFY(menu->isVisible()); // several choices: the menu stays open
        menu->close();
    });
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside(header->filterIconArea(1)));
    QCOMPARE(shown, (QStringList{"All", "Rendering", "Paused"}));
    QCOMPARE(checkedAtOpening, QStringList{"All"});
    QCOMPARE(m_model->writes.size(), 1);
    const auto [section, role, value] = m_model->writes.first();
    QCOMPARE(section, 1);
    QCOMPARE(role, int(ROLE_FILTER_CONDITIONS));
    QStringList codes = value.toString().split(',');
    codes.sort();
    QCOMPARE(codes, (QStringList{"1", "2"}));
    QCOMPARE(filtered.size(), 1);
}

void TestJobHeader::taskStatusMenuTakesOne()
{
    m_model->table.insert(ROLE_VIEW_TYPE, int(K_TASK));
    m_model->table.insert(ROLE_FILTER_CONDITIONS, QVariantMap{{"job_status", "1"}});
    kiln_headerview* header = showHeader(m_model.get(), {200, 200, 200, 200});
    QVERIFY(header);
    QStringList checkedAtOpening;
    onNextPopup([&](QMenu* menu) {
        checkedAtOpening = texts(menu, true);
        release(menu, "Paused"); // one choice closes the menu
    });
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside(header->filterIconArea(1)));
    QCOMPARE(checkedAtOpening, QStringList{"Rendering"});
    QCOMPARE(m_model->writes.size(), 1);
    QCOMPARE(m_model->writes.first(), std::make_tuple(1, int(ROLE_FILTER_CONDITIONS), QVariant("2")));
}

void TestJobHeader::filterWithoutEntriesSwallowsThePress()
{
    m_model->values.insert({1, ROLE_FILTER_ITEMS}, QVariantMap());
    kiln_headerview* header = showHeader(m_model.get(), {200, 200, 200, 200});
    QVERIFY(header);
    QSignalSpy clicked(header, &QHeaderView::sectionPressed);
    QSignalSpy filtered(header, &kiln_headerview::sigStatusFilterChanged);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside(header->filterIconArea(1)));
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(clicked.size(), 0);
    QCOMPARE(filtered.size(), 0);
    QVERIFY(m_model->writes.isEmpty());
}

void TestJobHeader::makerIconOpensTheMakerFilter()
{
    m_model->table.insert(ROLE_FILTER_CONDITIONS, QVariantMap{{"company_user", "anna"}});
    kiln_headerview* header = showHeader(m_model.get(), {200, 200, 200, 200});
    QVERIFY(header);
    QString opened;
    QPoint at;
    QTimer::singleShot(0, qApp, [&] {
        QTRY_VERIFY(qobject_cast<kiln_maker*>(QApplication::activeModalWidget()));
        auto* popup = qobject_cast<kiln_maker*>(QApplication::activeModalWidget());
        auto* line = popup->findChild<QLineEdit*>("lineEdit");
        opened = line->text();
        at = popup->pos();
        line->setText("  bert ");
        popup->findChild<QPushButton*>("btn_ok")->click();
    });
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside(header->makerIconArea(3)));
    QCOMPARE(opened, QString("anna"));
    QCOMPARE(at, header->viewport()->mapToGlobal(header->makerIconArea(3).bottomLeft()) - QPoint(0, 10));
    QCOMPARE(m_model->writes.size(), 1);
    QCOMPARE(m_model->writes.first(), std::make_tuple(3, int(ROLE_FILTER_CONDITIONS), QVariant("bert")));
}

void TestJobHeader::jobStatusMenuInCodeOrder()
{
    TestAppFolder app;
    kiln_general_types::GeneralSet set;
    kiln_rendercore core(set);
    kiln_ui* page = core.Widget();
    page->resize(1800, 600);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    kiln_headerview* header = page->jobHeader();
    kiln_model* model = core.data()->getModels().value(K_JOB);
    const int status = model->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt();
    QVERIFY(status >= 0);
    header->grab();
    QStringList shown;
    onNextPopup([&](QMenu* menu) {
        shown = texts(menu);
        release(menu, "Failed");
        menu->close();
    });
    QSignalSpy filtered(model, &kiln_model::sigCurrentFilterChanged);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside(header->filterIconArea(status)));
    QCOMPARE(shown, (QStringList{"All", "Waiting", "Rendering", "Paused", "Pending", "Completed", "Deleted",
                                 "Waiting for rendering", "Failed", "Arrears", "Stopped"}));
    QCOMPARE(filtered.size(), 1);
    QCOMPARE(model->headerData(0, Qt::Horizontal, ROLE_FILTER_CONDITIONS).toMap().value("job_status").toString(),
             QString("7"));
}

void TestJobHeader::checkStateSyncOnlyForItsTable()
{
    kiln_headerview* header = showHeader(m_model.get(), {200, 200, 200, 200});
    QVERIFY(header);
    QSignalSpy repaint(header, &kiln_headerview::sigHeaderDataChanged);
    header->slotStateSingleChanged(K_TASK);
    QCOMPARE(repaint.size(), 0);
    header->slotStateSingleChanged(K_JOB);
    QCOMPARE(repaint.size(), 1);
    QCOMPARE(repaint.first().at(1).toInt(), 0);
}

void TestJobHeader::stylePropertiesAreJsonObjects()
{
    kiln_headerview header(Qt::Horizontal);
    QVERIFY(header.setProperty("sortStyle", R"({"icon-up":":/up.png"})"));
    QCOMPARE(QJsonDocument::fromJson(header.property("sortStyle").toString().toUtf8()).object().value("icon-up"),
             QJsonValue(":/up.png"));
    header.setSortStyle("[1, 2]");
    QCOMPARE(QJsonDocument::fromJson(header.sortStyle().toUtf8()).object(), QJsonObject());
    header.setHeaderItemStyle(R"({"a":1})");
    QVERIFY(header.headerItemStyle().contains("\"a\": 1"));
}

void TestJobHeader::builtSkinStylesTheHeader()
{
    TestAppFolder app;
    QVERIFY(TestSkin::registerBuiltSkin(app.path()));
    kiln_general_types::GeneralSet set;
    kiln_rendercore core(set);
    kiln_ui* page = core.Widget();
    page->onChangedSkin();
    page->resize(1800, 600);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    kiln_headerview* header = page->jobHeader();
    for (const QString& text : {header->checkBoxStyle(), header->dropDownStyle(), header->sortStyle()}) {
        const QJsonObject style = QJsonDocument::fromJson(text.toUtf8()).object();
        QVERIFY2(!style.isEmpty(), qPrintable(text));
        for (const QJsonValue& path : style)
            QVERIFY2(!QPixmap(path.toString()).isNull(), qPrintable(path.toString()));
    }
    QVERIFY(page->progressBarColor(0).isValid());
    // The error buttons of failed frames need the warning icon for their size.
    QCOMPARE(QPixmap(":/status-icon/warning2.png").size(), QSize(16, 16));
    // The box is painted: the checked-box image sits in the first section's box area.
    const QImage painted = header->grab().toImage();
    const QRect box = header->checkBoxArea();
    QVERIFY(box.isValid());
    bool drawn = false;
    for (int x = box.left(); x <= box.right() && !drawn; ++x)
        drawn = painted.pixelColor(x, box.center().y()) != painted.pixelColor(box.right() + 30, 2);
    QVERIFY(drawn);
}

void TestJobHeader::defaultSectionSizeFit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::addRow("width shared") << 2 << 600 << 300;
    QTest::addRow("never below 120") << 3 << 300 << 120;
    QTest::addRow("no count: unchanged") << 0 << 600 << -1;
    QTest::addRow("no width: unchanged") << 2 << 0 << -1;
}

void TestJobHeader::defaultSectionSizeFit()
{
    QFETCH(int, count);
    QFETCH(int, width);
    QFETCH(int, expected);
    kiln_headerview header(Qt::Horizontal);
    const int before = header.defaultSectionSize();
    header.fitDefaultSectionSize(count, width);
    QCOMPARE(header.defaultSectionSize(), expected < 0 ? before : expected);
}

KILN_TEST_MAIN(TestJobHeader)
#include "TestJobHeader.moc"
