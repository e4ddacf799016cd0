// The parameter dialog filled from what each application's analyser stand-in writes for the samples of
// tools/analysers/samples: the engine runs the stand-in through the build's kiln_process, reads its result, and the
// dialog's rows show it, in the skin and in each language, whole within a main window of the default size.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTranslator>
#include <QtTest>

#include <algorithm>

#include "DialogFixture.h"
#include "EngineFixture.h"
#include "LayoutWalk.h"
#include "TestSkin.h"
#include "kiln_language.h"
#include "kiln_paramset.h"
#include "kiln_row_clarisseitem.h"
#include "kiln_row_item.h"
#include "kiln_sceneanalysis.h"
#include "kiln_testmain.h"

using namespace kiln_general_types;
using kiln_scene_types::Scene;

namespace {

/// What one row of the dialog shows.
struct RowView
{
    QString name;
    QString checked; // "on", "off", or "-" where the row shows no check box
    QString frames;
    QStringList cameras;
    QString size;
};

QString text(QWidget* row, const char* name)
{
    auto* edit = row->findChild<QLineEdit*>(QString::fromLatin1(name));
    return edit ? edit->text() : QString();
}

RowView view(kiln_row_item* row)
{
    RowView v;
    auto* box = row->findChild<QCheckBox*>(QStringLiteral("checkBox_row"));
    v.name = box ? box->toolTip() : QString();
    if (box && box->isVisibleTo(row))
        v.checked = row->checkState() == Qt::Checked ? QStringLiteral("on") : QStringLiteral("off");
    else
        v.checked = QStringLiteral("-");
    v.frames = QStringLiteral("%1-%2/%3")
                   .arg(text(row, "lineEdit_startFrame"), text(row, "lineEdit_endFrame"), text(row, "lineEdit_step"));
    if (auto* cameras = row->findChild<QComboBox*>(QStringLiteral("cmbCamera"))) {
        // The camera the row starts with is marked "*".
        for (int i = 0; i < cameras->count(); ++i)
            v.cameras.append(cameras->itemText(i) + (i == cameras->currentIndex() ? QStringLiteral("*") : QString()));
    }
    auto* width = row->findChild<QSpinBox*>(QStringLiteral("spinBox_w"));
    auto* height = row->findChild<QSpinBox*>(QStringLiteral("spinBox_h"));
    if (width && height && width->isVisibleTo(row))
        v.size = QStringLiteral("%1x%2").arg(width->value()).arg(height->value());
    return v;
}

RowView view(kiln_row_clarisseitem* row)
{
    RowView v;
    v.name = row->layerName();
    v.checked = row->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    v.frames = QStringLiteral("%1-%2/%3").arg(row->startFrame(), row->endFrame(), row->frameStep());
    return v;
}

/// The width that the widest row of the dialog's list needs.
int widestRow(QWidget* dialog)
{
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        if (QWidget* row = list->itemWidget(list->item(i)))
            widest = qMax(widest, row->minimumSizeHint().width());
    }
    return widest;
}

/// The column titles cut although the list has room for the rest of them beside the rows. The Clarisse header's
/// titles sit over its rows' columns instead.
QStringList titlesCutWithRoom(QWidget* dialog)
{
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
    const int widest = widestRow(dialog);
    const int chrome = 2 * list->frameWidth()
                       + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    const int room = list->width() - chrome - widest;
    QStringList faults;
    {
        auto* box = dialog->findChild<QWidget*>(QStringLiteral("groupBox_head"));
        if (!box || !box->isVisible())
            return faults;
        for (QLabel* title : box->findChildren<QLabel*>()) {
            const QString whole = title->toolTip();
            if (!title->isVisible() || whole.isEmpty() || title->text() == whole)
                continue;
            const int missing = title->fontMetrics().horizontalAdvance(whole) + 2 - title->width();
            if (missing <= room)
                faults << QStringLiteral("the title \"%1\" shows as \"%2\" with %3 px of room")
                              .arg(whole, title->text())
                              .arg(room);
        }
    }
    return faults;
}

/// The shown column titles of the dialog's headers that run into the next one, read left to right.
QStringList titlesRunTogether(QWidget* dialog)
{
    QStringList faults;
    for (const char* head : {"groupBox_head", "groupBox_head_clarisse"}) {
        auto* box = dialog->findChild<QWidget*>(QLatin1String(head));
        if (!box || !box->isVisible())
            continue;
        QList<QLabel*> titles;
        for (QLabel* title : box->findChildren<QLabel*>()) {
            if (title->isVisible() && !title->text().isEmpty())
                titles << title;
        }
        std::sort(titles.begin(), titles.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        for (int i = 1; i < titles.size(); ++i) {
            if (titles.at(i - 1)->geometry().right() >= titles.at(i)->x())
                faults << QStringLiteral("the titles \"%1\" and \"%2\" run together")
                              .arg(titles.at(i - 1)->text(), titles.at(i)->text());
        }
    }
    return faults;
}

QString describe(const RowView& v)
{
    return QStringLiteral("%1 %2 %3 [%4] %5").arg(v.name, v.checked, v.frames, v.cameras.join(','), v.size);
}

} // namespace

/// A language's catalogue installed for one test, removed again however the test ends.
class InstalledLanguage
{
public:
    explicit InstalledLanguage(const QString& language)
        : m_loaded(kiln_language::load(&m_translator, language))
    {
        if (m_loaded)
            QCoreApplication::installTranslator(&m_translator);
    }
    ~InstalledLanguage() { QCoreApplication::removeTranslator(&m_translator); }
    bool isLoaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    const bool m_loaded;
};

class TestStandinParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogRowsShowTheAnalysis_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("rows");
        QTest::addRow("3ds Max") << int(RENDER_MAX) << "interior.max" << QStringList{"persp on 1-10/1 [] 1920x1080"};
        QTest::addRow("Maya") << int(RENDER_MAYA) << "product.ma"
                              << QStringList{"masterLayer off 1-10/1 [(default),persp*] 1920x1080",
                                             "beauty on 1-10/1 [(default),persp*] 1920x1080"};
        QTest::addRow("Houdini") << int(RENDER_HOUDINI) << "shot.hip" << QStringList{"/out/mantra1 on 1-10/1 [] "};
        QTest::addRow("Cinema 4D") << int(RENDER_C4D) << "logo.c4d" << QStringList{" - 1-10/1 [] 1920x1080"};
        QTest::addRow("Clarisse") << int(RENDER_CLARISSE) << "forest.project" << QStringList{"beauty on 1-10/1 [] "};
    }
    void dialogRowsShowTheAnalysis()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QStringList, rows);
        EngineFixture fixture;
        QVERIFY(fixture.isValid());
        Scene scene = analysed(fixture, type, file);
        QCOMPARE(scene.AnalysisStatus, 3);

        QStringList shown;
        whileModal("kiln_paramset", [&shown](QWidget* dialog) {
            for (kiln_row_item* row : listRows<kiln_row_item>(dialog))
                shown.append(describe(view(row)));
            for (kiln_row_clarisseitem* row : listRows<kiln_row_clarisseitem>(dialog))
                shown.append(describe(view(row)));
        });
        kiln_paramset dialog(EngineFixture::project(type), &scene, fixture.general(), nullptr);
        dialog.run();
        QCOMPARE(shown, rows);
    }

    void dialogsFitTheWindowInEachLanguage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("language");
        const QList<QPair<int, QString>> samples = {{RENDER_MAX, "interior.max"},
                                                    {RENDER_MAYA, "product.ma"},
                                                    {RENDER_HOUDINI, "shot.hip"},
                                                    {RENDER_C4D, "logo.c4d"},
                                                    {RENDER_CLARISSE, "forest.project"}};
        for (const QString& language : {kiln_language::englishFile(), kiln_language::simplifiedChineseFile(),
                                        kiln_language::traditionalChineseFile()}) {
            for (const auto& sample : samples)
                QTest::addRow("%s %s", qPrintable(sample.second), qPrintable(language.section('_', 3, 4)))
                    << sample.first << sample.second << language;
        }
    }

    /// Nothing cut without an ellipsis and a tip, no column title cut while there is room for it, nothing
    /// overlapping, the dialog within the main window's size or, where its rows are wider, within theirs.
    void dialogsFitTheWindowInEachLanguage()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QString, language);
        EngineFixture fixture;
        QVERIFY(fixture.isValid());
        QVERIFY(TestSkin::registerBuiltSkin(fixture.appPath(QString())));
        const InstalledLanguage installed(language);
        QVERIFY(installed.isLoaded());
        const Scene scene = analysed(fixture, type, file);
        QCOMPARE(scene.AnalysisStatus, 3);

        // The main window at its default size.
        QWidget window;
        window.resize(1150, 700);
        window.show();
        QStringList faults;
        whileModal("kiln_paramset", [&faults, &window, &file](QWidget* dialog) {
            QCoreApplication::processEvents();
            keepPicture(dialog);
            const LayoutWalk walk;
            faults << walk.faults(dialog) << walk.fieldFaults(dialog) << titlesCutWithRoom(dialog)
                   << titlesRunTogether(dialog);
            if (dialog->findChild<QListWidget*>(QStringLiteral("listWidget"))->horizontalScrollBar()->isVisible())
                faults << QStringLiteral("the rows need a horizontal scroll bar");
            // Every row says how many frames a task renders, from the scene or else from its project.
            for (QLineEdit* perTask : dialog->findChildren<QLineEdit*>(QStringLiteral("lineEdit_subTask"))) {
                if (perTask->isVisible() && perTask->text().isEmpty())
                    faults << QStringLiteral("frames per task: empty, shows \"%1\"").arg(perTask->placeholderText());
            }
            // A dialog whose rows are wider than the window (a Clarisse row, a 3ds Max row at its columns' widths)
            // may be as wide as they are with its frame and the list's, but no wider.
            const int room = qMax(window.width(), widestRow(dialog) + 60);
            if (dialog->width() > room || dialog->height() > window.height())
                faults << QStringLiteral("the dialog, %1 x %2, is larger than the window")
                              .arg(dialog->width())
                              .arg(dialog->height());
        });
        Scene shown = scene;
        kiln_paramset dialog(EngineFixture::project(type), &shown, fixture.general(), &window);
        dialog.run();
        faults.removeDuplicates();
        if (!faults.isEmpty())
            qInfo().noquote() << faults.join(QLatin1Char('\n'));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
    }

    void clarisseDialogIsAsWideAsItsRows_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& language : {kiln_language::englishFile(), kiln_language::simplifiedChineseFile(),
                                        kiln_language::traditionalChineseFile()})
            QTest::addRow("%s", qPrintable(language.section('_', 3, 4))) << language;
    }

    /// The dialog is as wide as its rows need, whatever room the window that opens it has: a title longer than
    /// its column takes the room beside the rows in the list, or is cut with its whole text in its tip.
    void clarisseDialogIsAsWideAsItsRows()
    {
        QFETCH(QString, language);
        EngineFixture fixture;
        QVERIFY(fixture.isValid());
        QVERIFY(TestSkin::registerBuiltSkin(fixture.appPath(QString())));
        const InstalledLanguage installed(language);
        QVERIFY(installed.isLoaded());
        const Scene scene = analysed(fixture, RENDER_CLARISSE, QStringLiteral("forest.project"));
        QCOMPARE(scene.AnalysisStatus, 3);
        const auto shownWidth = [&](int windowWidth) {
            QWidget window;
            window.resize(windowWidth, 700);
            window.show();
            int width = 0;
            whileModal("kiln_paramset", [&width](QWidget* dialog) {
                QCoreApplication::processEvents();
                width = dialog->width();
            });
            Scene shown = scene;
            kiln_paramset(EngineFixture::project(RENDER_CLARISSE), &shown, fixture.general(), &window).run();
            return width;
        };
        const int inDefaultWindow = shownWidth(1150);
        const int inWideWindow = shownWidth(2400);
        QVERIFY(inDefaultWindow > 0);
        QCOMPARE(inWideWindow, inDefaultWindow);
    }

private:
    /// The scene of @p file as the stand-in of @p type analyses the sample of that name.
    Scene analysed(EngineFixture& fixture, int type, const QString& file)
    {
        QFile sample(QStringLiteral(KILN_ANALYSER_SAMPLES) + QLatin1Char('/') + file);
        if (!sample.open(QIODevice::ReadOnly))
            return Scene();
        const QJsonObject standin = QJsonDocument::fromJson(sample.readAll()).object().value("standin").toObject();
        kiln_sceneanalysis& service = fixture.service();
        Scene scene;
        const auto keep = [&scene, file](const Scene& s) {
            if (s.SceneName == QFileInfo(file).completeBaseName())
                scene = s;
        };
        const QMetaObject::Connection ended = connect(&service, &kiln_sceneanalysis::sigAnalysisEnd, this, keep);
        const QMetaObject::Connection failed = connect(&service, &kiln_sceneanalysis::sigAnalysisError, this, keep);
        service.onScanDrop({fixture.writeScene(file, standin)}, EngineFixture::project(type).ProjId);
        if (!QTest::qWaitFor([&scene] { return scene.AnalysisStatus == 3 || scene.AnalysisStatus == 4; },
                             kiln_test::kEventBoundMs))
            qWarning() << file << "was not analysed in time";
        disconnect(ended);
        disconnect(failed);
        return scene;
    }

    /// Keeps a picture of @p dialog in the folder KILN_SCREENSHOT_DIR names, when it names one.
    static void keepPicture(QWidget* dialog)
    {
        const QString folder = qEnvironmentVariable("KILN_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            dialog->grab().save(QStringLiteral("%1/parameters_%2.png")
                                    .arg(folder, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    }
};

KILN_TEST_MAIN(TestStandinParams)
#include "TestStandinParams.moc"
