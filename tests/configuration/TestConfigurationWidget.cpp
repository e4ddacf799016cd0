#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtConcurrent>

#include <atomic>

#include "MessageBoxCapture.h"
#include "TestAppFolder.h"
#include "TestSkin.h"
#include "UrlOpenerCapture.h"
#include "WindowFixture.h"
#include "kiln_camera_dialog.h"
#include "kiln_configuration_widget.h"
#include "kiln_filewatcher.h"
#include "kiln_pluginoptions.h"
#include "kiln_installed_apps.h"
#include "kiln_itemoperation_widget.h"
#include "kiln_monitoritem_widget.h"
#include "FormGeometry.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"
#include "kiln_transfer_settings.h"
#include "kiln_user_settings_file.h"

class TestConfigurationWidget final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppFolder> m_app;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_configuration_widget> m_window;
    QStringList m_chosen; ///< answers of the folder chooser, first first

    kiln_configuration_widget* window() { return m_window.get(); }
    QSettings userFile() { return QSettings(kiln_user_settings_file::path("alice"), QSettings::IniFormat); }

    /// Shows the window modally, runs @p action on it, and returns once it is closed again.
    void showAnd(bool versionPage, std::function<void(QWidget*)> action)
    {
        onNextModal("kiln_configuration_widget", [action](QWidget* w) {
            action(w);
            if (w->isVisible())
                w->close();
        });
        window()->ShowConf(versionPage);
    }

    void apply() { QVERIFY(QMetaObject::invokeMethod(window(), "TriggerApply")); }

    /// The user's settings file from the template, its region 7 set to @p method.
    void seedUserFile(const QString& method)
    {
        {
            QSettings user(kiln_user_settings_file::path("alice"), QSettings::IniFormat);
            QDir().mkpath(QFileInfo(user.fileName()).absolutePath());
            QFile::copy(m_app->filePath("data/kiln_users.ini"), user.fileName());
        }
        QSettings user = userFile();
        user.setValue("kiln.transfer.7/transfertype", method);
        user.sync();
    }

    static QVariantMap serverMap(bool aspera)
    {
        QVariantMap map{
            {"TRANSMISSION_TYPE_FTP", QVariantMap{}},
            {"TRANSMISSION_TYPE_TARN", QVariantMap{{"max_upload_speed", 12800}, {"max_download_speed", 12800}}}};
        if (aspera)
            map.insert("TRANSMISSION_TYPE_ASPERA", QVariantMap{{"max_upload_speed", 640}, {"max_download_speed", 640}});
        return map;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<TarnTransConfig>();
        kiln_configuration_widget::setFolderChooser([this](QWidget*, const QString&, const QString&) {
            return m_chosen.isEmpty() ? QString() : m_chosen.takeFirst();
        });
    }

    void init()
    {
        m_app = std::make_unique<TestAppFolder>();
        QVERIFY(m_app->seedDataFile("kiln_users.ini"));
        QDir(kiln_paths::userConfigDir()).removeRecursively();
        // Maya 2022 installed in a fake tree, found through the file-backed lookup.
        QDir().mkpath(m_app->filePath("dcc/maya2022/bin"));
        QFile(m_app->filePath("dcc/maya2022/bin/mayabatch")).open(QIODevice::WriteOnly);
        QSettings entries(m_app->filePath("entries.ini"), QSettings::IniFormat);
        entries.setValue("maya2022/InstallLocation", m_app->filePath("dcc/maya2022"));
        entries.sync();
        kiln_installed_apps::setInstance(std::make_unique<kiln_installed_apps_file>(m_app->filePath("entries.ini")));
        m_set = kiln_general_types::GeneralSet();
        m_window = std::make_unique<kiln_configuration_widget>(m_set, nullptr);
    }

    void cleanup()
    {
        m_window.reset();
        kiln_installed_apps::setInstance(nullptr);
        m_app.reset();
    }

    void formGeometry_data()
    {
        const QVariant leftTop = int(Qt::AlignLeft | Qt::AlignTop);
        form_geometry::addRows({
            {"wgtUploadSpeedU", "layout.objectName", QStringLiteral("horizontalLayout_11")},
            {"wgtDownloadSpeedU", "layout.objectName", QStringLiteral("horizontalLayout_13")},
            {"wgtUploadSpeedA", "layout.objectName", QStringLiteral("horizontalLayout_15")},
            {"wgtDownloadSpeedA", "layout.objectName", QStringLiteral("horizontalLayout_14")},
            {"wgtUploadSpeedU", "layout.spacing", 6},
            {"wgtDownloadSpeedA", "layout.spacing", 6},
            {"wgtUploadSpeedU", "layout.margins", QStringLiteral("0 0 0 0")},
            {"lblTipsU", "alignment", leftTop},
            {"lblTipsA", "alignment", leftTop},
            {"wgtConfiguration", "minimumSize", QSize(700, 513)},
            {"wgtConfiguration", "windowTitle", QStringLiteral("Settings")},
            {"widget_border", "layout.objectName", QStringLiteral("verticalLayout_15")},
            {"widget_border", "layout.spacing", 0},
            {"widget_border", "layout.margins", QStringLiteral("0 0 0 0")},
            {"widget_4", "maximumSize", QSize(QWIDGETSIZE_MAX, 6)},
            {"widget_4", "layout.objectName", QStringLiteral("horizontalLayout")},
            {"label_left", "minimumSize", QSize(10, 4)},
            {"label_left", "maximumSize", QSize(10, 4)},
            {"label_middle", "minimumSize", QSize(0, 4)},
            {"label_middle", "maximumSize", QSize(QWIDGETSIZE_MAX, 4)},
            {"label_right", "maximumSize", QSize(10, 4)},
            {"Title", "minimumSize", QSize(0, 40)},
            {"Title", "maximumSize", QSize(QWIDGETSIZE_MAX, 40)},
            {"Title", "layout.objectName", QStringLiteral("horizontalLayout_4")},
            {"Title", "layout.spacing", 2},
            {"Title", "layout.margins", QStringLiteral("11 0 5 0")},
            {"label", "minimumSize", QSize(15, 0)},
            {"widget", "layout.objectName", QStringLiteral("horizontalLayout_2")},
            {"widget", "layout.spacing", 0},
            {"lwtConfiguration", "layout.objectName", QStringLiteral("verticalLayout_7")},
            {"lwtConfiguration", "layout.margins", QStringLiteral("0 0 0 5")},
            {"widget_2", "layout.objectName", QStringLiteral("verticalLayout")},
            {"widget_2", "layout.spacing", 10},
            {"widget_2", "layout.margins", QStringLiteral("10 10 5 0")},
            {"line", "maximumSize", QSize(QWIDGETSIZE_MAX, 1)},
            {"widget_3", "minimumSize", QSize(0, 60)},
            {"widget_3", "maximumSize", QSize(QWIDGETSIZE_MAX, 60)},
            {"widget_3", "layout.objectName", QStringLiteral("verticalLayout_8")},
            {"btnApply", "minimumSize", QSize(90, 24)},
            {"btnApply", "maximumSize", QSize(90, 24)},
            {"BtnGeneral", "checked", true},
            {"BtnVersion", "checked", false},
            {"BtnProject", "checkable", true},
            {"btnApply", "enabled", false},
            {"swtConfiguration", "currentIndex", 0},
            {"swtTransmisson", "currentIndex", 0},
            {"comboBox_pacageMode", "currentText", QStringLiteral("Project mode")},
            {"BtnGeneral", "minimumSize", QSize(0, 35)},
            {"BtnGeneral", "maximumSize", QSize(QWIDGETSIZE_MAX, 42)},
            {"BtnProject", "maximumSize", QSize(QWIDGETSIZE_MAX, 42)},
            {"wgtGeneral", "layout.objectName", QStringLiteral("verticalLayout_4")},
            {"wgtGeneral", "layout.spacing", 0},
            {"wgtGeneral", "layout.margins", QStringLiteral("10 0 10 0")},
            {"scrollAreaWidgetContents", "layout.objectName", QStringLiteral("verticalLayout_13")},
            {"chkAutoDown", "minimumSize", QSize(20, 20)},
            {"chkAutoDown", "maximumSize", QSize(150, 20)},
            {"widget_compress", "layout.objectName", QStringLiteral("verticalLayout_6")},
            {"horizontalLayout_18", "layout.margins", QStringLiteral("20 0 0 0")},
            {"CompressDownload", "minimumSize", QSize(0, 20)},
            {"gbxHoudiniCal", "layout.objectName", QStringLiteral("horizontalLayout_27")},
            {"gbxPriorityRendering", "layout.objectName", QStringLiteral("horizontalLayout_22")},
            {"ReAnalysisWidget", "layout.objectName", QStringLiteral("verticalLayout_14")},
            {"horizontalLayout_19", "layout.spacing", 6},
            {"ReAnalysisText", "minimumSize", QSize(0, 20)},
            {"ReAnalysisText", "maximumSize", QSize(QWIDGETSIZE_MAX, 20)},
            {"groupBox_2", "layout.objectName", QStringLiteral("horizontalLayout_21")},
            {"groupBox_2", "layout.spacing", 10},
            {"groupBox_2", "layout.margins", QStringLiteral("0 0 0 0")},
            {"groupBox_4", "layout.objectName", QStringLiteral("horizontalLayout_28")},
            {"chkLayerOp", "minimumSize", QSize(0, 20)},
            {"chkLayerOp_clarisse", "minimumSize", QSize(150, 20)},
            {"groupBox_4", "layout.spacing", 10},
            {"groupBox_4", "layout.margins", QStringLiteral("0 0 0 0")},
            {"checkBox", "checked", true},
            {"horizontalLayout_25", "layout.spacing", 0},
            {"checkBox_PathSuffix", "minimumSize", QSize(0, 25)},
            {"horizontalLayout_9", "layout.spacing", 6},
            {"lblTime", "maximumSize", QSize(QWIDGETSIZE_MAX, 20)},
            {"AnalysisTops", "maximumSize", QSize(QWIDGETSIZE_MAX, 20)},
            {"verticalLayout_3", "layout.spacing", 5},
            {"horizontalLayout_10", "layout.spacing", 6},
            {"RenderTime", "maximumSize", QSize(QWIDGETSIZE_MAX, 20)},
            {"RenderTops", "maximumSize", QSize(QWIDGETSIZE_MAX, 20)},
            {"horizontalLayout_26", "layout.spacing", 6},
            {"BalanceInsufficient", "checkable", true},
            {"BalanceInsufficient", "tristate", false},
            {"lblBalanceUnit", "maximumSize", QSize(QWIDGETSIZE_MAX, 20)},
            {"verticalLayout_5", "layout.spacing", 5},
            {"horizontalLayout_24", "layout.spacing", 0},
            {"horizontalLayout_24", "layout.margins", QStringLiteral("0 0 0 0")},
            {"horizontalLayout_27", "layout.margins", QStringLiteral("20 0 0 0")},
            {"horizontalLayout_22", "layout.margins", QStringLiteral("20 0 0 0")},
            {"groupBox_3", "minimumSize", QSize(0, 25)},
            {"groupBox_3", "maximumSize", QSize(QWIDGETSIZE_MAX, 25)},
            {"groupBox_3", "layout.objectName", QStringLiteral("horizontalLayout_24")},
            {"lineEdit_pathSuffix", "maximumSize", QSize(QWIDGETSIZE_MAX, 25)},
            {"lineEdit_pathSuffix", "readOnly", true},
            {"btn_editPathSuffix", "minimumSize", QSize(25, 25)},
            {"btn_editPathSuffix", "maximumSize", QSize(25, 25)},
            {"RadTellme", "maximumSize", QSize(120, QWIDGETSIZE_MAX)},
            {"Radstop", "maximumSize", QSize(120, QWIDGETSIZE_MAX)},
            {"boxBalanceInsufficient", "minimumSize", QSize(40, 0)},
            {"boxBalanceInsufficient", "maximumSize", QSize(40, QWIDGETSIZE_MAX)},
            {"horizontalGroupBox", "layout.objectName", QStringLiteral("verticalLayout_12")},
            {"horizontalGroupBox", "layout.spacing", 8},
            {"lineEdit_defaultDownloadPath", "maximumSize", QSize(QWIDGETSIZE_MAX, 25)},
            {"lineEdit_defaultDownloadPath", "readOnly", true},
            {"btn_selectDefaultDownloadPath", "maximumSize", QSize(25, 25)},
            {"groupBox", "layout.objectName", QStringLiteral("verticalLayout_17")},
            {"horizontalLayout_20", "layout.spacing", 0},
            {"horizontalLayout_23", "layout.spacing", 0},
            {"lineEdit_analysisCachePath", "readOnly", true},
            {"btn_selectAnalysisCachePath", "maximumSize", QSize(25, 25)},
            {"wgtSoftwareVersion", "layout.objectName", QStringLiteral("verticalLayout_11")},
            {"wgtSoftwareVersion", "layout.spacing", 6},
            {"lblTips", "minimumSize", QSize(365, 24)},
            {"lblTips", "maximumSize", QSize(QWIDGETSIZE_MAX, 48)},
            {"lblTips", "alignment", leftTop},
            {"lblTips", "wordWrap", true},
            {"btnPluginInstall", "minimumSize", QSize(0, 24)},
            {"btnPluginInstall", "maximumSize", QSize(140, 24)},
            {"twtSoftwareVersion", "minimumSize", QSize(507, 310)},
            {"verticalLayout_16", "layout.spacing", 0},
            {"WgtItem", "tabKeyNavigation", false},
            {"WgtItem", "gridStyle", int(Qt::NoPen)},
            {"lblTransmissonTips", "geometry", QRect(10, 12, 511, 81)},
            {"lblTransmissonTips", "alignment", leftTop},
            {"layoutWidget", "pos", QPoint(13, 120)},
            {"layoutWidget", "layout.objectName", QStringLiteral("horizontalLayout_17")},
            {"layoutWidget", "layout.spacing", 7},
            {"comTransferLine", "minimumSize", QSize(88, 21)},
            {"cmbTransferType", "maximumSize", QSize(QWIDGETSIZE_MAX, 21)},
            {"BtnSpeedTest", "maximumSize", QSize(QWIDGETSIZE_MAX, 21)},
            {"radUploadDefaultU", "geometry", QRect(18, 25, 110, 20)},
            {"radUploadHighU", "geometry", QRect(18, 50, 110, 20)},
            {"radDownloadHighA", "geometry", QRect(18, 50, 110, 20)},
            {"spbUploadSpeedU", "maximum", 100000.0},
            {"spbDownloadSpeedU", "maximum", 100000.0},
            {"spbUploadSpeedA", "maximum", 10000000.0},
            {"spbDownloadSpeedA", "maximum", 1000000.0},
            {"ChkCancel", "geometry", QRect(14, 10, 561, 20)},
            {"ChkCancel2", "geometry", QRect(14, 30, 421, 21)},
            {"layoutWidget_3", "geometry", QRect(12, 60, 511, 151)},
            {"layoutWidget_3", "layout.objectName", QStringLiteral("verticalLayout_9")},
            {"layoutWidget_3", "layout.margins", QStringLiteral("0 0 5 0")},
            {"WgtMonitor", "minimumSize", QSize(0, 86)},
            {"WgtMonitor", "maximumSize", QSize(QWIDGETSIZE_MAX, 86)},
            {"WgtAdd", "minimumSize", QSize(0, 42)},
            {"WgtAdd", "layout.objectName", QStringLiteral("horizontalLayout_3")},
            {"WgtAdd", "layout.margins", QStringLiteral("2 0 0 0")},
            {"WgtAdd", "layout.spacing", 0},
            {"BtnAddMonitor", "minimumSize", QSize(120, 25)},
            {"BtnAddMonitor", "iconSize", QSize(10, 10)},
            {"layoutWidget_4", "geometry", QRect(10, 221, 511, 149)},
            {"layoutWidget_4", "layout.objectName", QStringLiteral("verticalLayout_10")},
            {"WgtCamera", "minimumSize", QSize(0, 86)},
            {"WgtCamera_2", "minimumSize", QSize(0, 42)},
            {"WgtCamera_2", "layout.objectName", QStringLiteral("horizontalLayout_12")},
            {"WgtCamera_2", "layout.margins", QStringLiteral("2 2 3 3")},
            {"BtnAddCamera", "minimumSize", QSize(120, 25)},
            {"layoutWidget_2", "geometry", QRect(0, 4, 531, 31)},
            {"layoutWidget_2", "layout.objectName", QStringLiteral("horizontalLayout_5")},
            {"BntAddItem", "minimumSize", QSize(110, 24)},
            {"BntAddItem", "maximumSize", QSize(110, 24)},
            {"WgtItem", "geometry", QRect(1, 39, 531, 321)},
            {"WgtItem", "minimumSize", QSize(0, 150)},
            {"WgtItem", "maximumSize", QSize(QWIDGETSIZE_MAX, 361)},
        });
    }

    // The window's parts where its form puts them, at the sizes it gives them.
    void formGeometry()
    {
        QFETCH(QString, object);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QCOMPARE(form_geometry::read(window(), object, property), value);
    }

    // The two controls to which the form gives its own font: "微软雅黑" at normal weight.
    void formFonts()
    {
        for (const char* name : {"BtnAddMonitor", "WgtItem"}) {
            const QFont font = window()->findChild<QWidget*>(name)->font();
            QCOMPARE(font.family(), QString("微软雅黑"));
            QCOMPARE(font.weight(), int(QFont::Normal));
            QVERIFY(!font.bold() && !font.italic());
        }
    }

    // The page buttons' column is 137 px wide and the merge-layer check boxes at most 100, or as wide as their
    // longest text needs where this platform's fonts would cut it there.
    void widthsThatGiveWayToTexts()
    {
        int widest = 0;
        for (const char* name : {"BtnGeneral", "BtnVersion", "BtnTransfer", "BtnPersional", "BtnProject"})
            widest = qMax(widest, window()->findChild<QWidget*>(name)->sizeHint().width());
        QCOMPARE(window()->findChild<QWidget*>("lwtConfiguration")->maximumWidth(), qMax(137, widest));
        for (const char* name : {"chkLayerOp", "chkLayerOp_clarisse"}) {
            auto* box = window()->findChild<QWidget*>(name);
            QCOMPARE(box->maximumWidth(), qMax(100, box->sizeHint().width()));
        }
        auto* packageMode = window()->findChild<QWidget*>("comboBox_pacageMode");
        QCOMPARE(packageMode->maximumWidth(), qMax(125, packageMode->sizeHint().width()));
        QCOMPARE(packageMode->minimumWidth(), packageMode->maximumWidth());
        // The two time fields: fixed at the form's 40 px, or as wide as their longest number needs.
        for (const char* name : {"boxAnalysisTimeout", "renderspinbox"}) {
            auto* field = window()->findChild<QLineEdit*>(name);
            QVERIFY2(field->maximumWidth() >= 40 && field->maximumWidth() == field->minimumWidth(), name);
        }
        auto* transferRow = window()->findChild<QWidget*>("layoutWidget");
        QCOMPARE(transferRow->width(), qMax(451, transferRow->sizeHint().width()));
        QCOMPARE(transferRow->height(), 27);
    }

    // Before a user is set the window refuses to show; after it the pages show the stored values.
    void showBeforeAndAfterLogin()
    {
        {
            MessageBoxCapture capture;
            window()->ShowConf(false);
            QCOMPARE(capture.count(), 1);
            QCOMPARE(capture.shown().first().text, QString("get curent settings info faild"));
            QCOMPARE(capture.shown().first().visibleButtons, QStringList({"btn_ok"}));
            QVERIFY(!window()->isVisible());
        }
        window()->SetCurrentUserInfo(testLogin());
        QVERIFY(QFileInfo::exists(kiln_user_settings_file::path("alice")));
        QCOMPARE(window()->GetGeneralOpt("autodownload"), QVariant(true));
        QCOMPARE(window()->GetGeneralOpt("appversion"), QVariant(QString("4.0.0")));
        QCOMPARE(window()->GetRenderList(kiln_general_types::RENDER_MAYA).keys(), QStringList({"Maya 2022"}));
        QVERIFY(!window()->NeedRemindUserToInstallMAXPlugin());

        bool checked = false;
        showAnd(false, [&](QWidget* w) {
            QCOMPARE(child<QStackedWidget>(w, "swtConfiguration")->currentIndex(), 0);
            QVERIFY(!child<QPushButton>(w, "btnApply")->isEnabled());
            QVERIFY(child<QCheckBox>(w, "chkAutoDown")->isChecked());
            QVERIFY(child<QLineEdit>(w, "renderspinbox")->isEnabled());
            QCOMPARE(child<QLineEdit>(w, "renderspinbox")->text(), QString("3000"));
            QVERIFY(!child<QRadioButton>(w, "BtnPersional")->isVisible());
            child<QRadioButton>(w, "BtnProject")->click();
            QCOMPARE(child<QStackedWidget>(w, "swtConfiguration")->currentIndex(), 4);
            child<QCheckBox>(w, "AnalysisTimeout")->setChecked(false);
            QVERIFY(!child<QLineEdit>(w, "boxAnalysisTimeout")->isEnabled());
            QVERIFY(child<QPushButton>(w, "btnApply")->isEnabled());
            checked = true;
        });
        QVERIFY(checked);
        showAnd(true, [&](QWidget* w) {
            QCOMPARE(child<QStackedWidget>(w, "swtConfiguration")->currentIndex(), 1);
            auto* table = child<QTableWidget>(w, "twtSoftwareVersion");
            // Maya, 3ds Max, Houdini, Cinema 4D and Clarisse versions of the defaults; no Elara rows.
            QCOMPARE(table->rowCount(), 9);
            QStringList labels;
            for (int r = 0; r < table->rowCount(); ++r)
                labels << table->item(r, 0)->text();
            QVERIFY(labels.contains("Maya 2022"));
            QVERIFY(!labels.contains("Elara 1.0"));
            const int row = labels.indexOf("Maya 2022");
            QCOMPARE(table->item(row, 1)->data(Qt::UserRole + 1).toString(), m_app->filePath("dcc/maya2022/"));
        });
    }

    // Apply writes every page control back; time-outs that are not numbers of at least 1 keep their old value.
    void applyAndReread()
    {
        window()->SetCurrentUserInfo(testLogin());
        {
            QSettings user = userFile();
            user.setValue("kiln.general/renderflag", false);
            user.setValue("kiln.general/rendertimeout", false);
            user.setValue("kiln.general/layeropclarisse", false);
            user.sync();
        }
        window()->SetCurrentUserInfo(testLogin());
        QCOMPARE(window()->GetGeneralOpt("rendertimeout"), QVariant(false));
        showAnd(false, [&](QWidget* w) {
            QVERIFY(!child<QLineEdit>(w, "renderspinbox")->isEnabled());
            QVERIFY(!child<QRadioButton>(w, "RadTellme")->isVisible());
            child<QCheckBox>(w, "CompressDownload")->setChecked(true);
            child<QCheckBox>(w, "chkLayerOp")->setChecked(false);
            child<QCheckBox>(w, "chkLayerOp_clarisse")->setChecked(true);
            child<QLineEdit>(w, "boxAnalysisTimeout")->setText("0");
            child<QLineEdit>(w, "boxBalanceInsufficient")->setText("250");
            child<QLineEdit>(w, "renderspinbox")->setText(QString());
            child<QLineEdit>(w, "lineEdit_pathSuffix")->setText("  Task Id/  ");
            apply();
            QVERIFY(!w->isVisible());
        });
        QSettings user = userFile();
        QCOMPARE(user.value("kiln.general/compressdownload").toBool(), false);
        QCOMPARE(user.value("kiln.general/layerop").toBool(), false);
        QCOMPARE(user.value("kiln.general/layeropclarisse").toBool(), true);
        QCOMPARE(user.value("kiln.general/renderflag").toBool(), false); // render time-out off: left alone
        QCOMPARE(user.value("kiln.general/analysistime").toInt(), 60);
        QCOMPARE(user.value("kiln.general/remainbalance").toInt(), 250);
        QCOMPARE(user.value("kiln.general/rendertime").toInt(), 3000);
        QCOMPARE(user.value("kiln.general/defaultdownloadpathsuffix").toString(), QString("Task Id/"));
        QVERIFY(!user.contains("kiln.general/countperpage"));
        QCOMPARE(window()->GetGeneralOpt("remainbalance"), QVariant(250));
        QVariant ref(5);
        window()->GetGeneralOpt("remainbalance", ref);
        QCOMPARE(ref, QVariant(5));
        window()->UpdateShowSelectProjDlgValue(QString(), false);
        QCOMPARE(window()->GetGeneralOpt("showSelectProjDialog"), QVariant(false));
    }

    void balanceThresholdIsStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("a number") << "250" << 250;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    // The reminder's threshold is the typed number, 0 when the text is none.
    void balanceThresholdIsStoredAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        window()->SetCurrentUserInfo(testLogin());
        showAnd(false, [&](QWidget* w) {
            child<QLineEdit>(w, "boxBalanceInsufficient")->setText(typed);
            apply();
        });
        QCOMPARE(userFile().value("kiln.general/remainbalance").toInt(), stored);
        QCOMPARE(window()->GetGeneralOpt("remainbalance"), QVariant(stored));
    }

    // The server map decides the allowed methods; the configuration leaves with the concurrency limits after it.
    void transferConfiguration()
    {
        window()->SetTransferLink({{"tarn", QVariantMap{{"L1", "10.0.0.3"}}}, {"ftp", QVariantMap{{"B", "ftp.b"}}}});
        QSignalSpy params(window(), &kiln_configuration_widget::SigTarnParams);
        QSignalSpy concurrence(window(), &kiln_configuration_widget::SigMaxConcurrence);
        window()->CurrentSubCenterChanged(serverMap(false)); // before log-in: kept, nothing emitted
        QCOMPARE(params.count(), 0);
        // Lines after such a map send a configuration from it, without a user yet; Apply stores nothing.
        window()->SetTransferLink({{"ftp", QVariantMap{{"B", "ftp.b"}}}});
        QCOMPARE(params.count(), 1);
        params.clear();
        concurrence.clear();
        apply();
        QVERIFY(!QFileInfo::exists(kiln_user_settings_file::path("alice")));
        seedUserFile("aspera");
        window()->SetCurrentUserInfo(testLogin());
        window()->CurrentSubCenterChanged(serverMap(false));
        QCOMPARE(params.count(), 1);
        const TarnTransConfig config = params.takeFirst().at(0).value<TarnTransConfig>();
        QCOMPARE(config.uploadMethod, int(TARN_METHOD_FTP));
        QCOMPARE(config.ftpHost, QString("ftp.b"));
        QCOMPARE(config.serverId, QString("7"));
        QCOMPARE(userFile().value("kiln.transfer.7/transfertype").toString(), QString("ftp"));
        QCOMPARE(concurrence.count(), 2);
        QCOMPARE(concurrence.at(0).at(0).value<TARNCMDTYPE>(), TARN_DOWNLOAD);
        QCOMPARE(concurrence.at(1).at(0).value<TARNCMDTYPE>(), TARN_UPLOAD);
        QCOMPARE(concurrence.at(1).at(1).toInt(), 5);

        // Choosing TARN on the page and applying stores it and sends a TARN configuration.
        showAnd(false, [&](QWidget* w) {
            auto* methods = child<QComboBox>(w, "cmbTransferType");
            QCOMPARE(methods->count(), 2); // no Aspera account yet
            methods->setCurrentIndex(methods->findData("tarn"));
            QCOMPARE(child<QDoubleSpinBox>(w, "spbUploadSpeedU")->maximum(), 100.0);
            QCOMPARE(child<QLabel>(w, "lblUploadTipsU")->text(), QString("Maximum target speed: 100.00 Mbps"));
            child<QDoubleSpinBox>(w, "spbUploadSpeedU")->setValue(10);
            apply();
        });
        QCOMPARE(params.count(), 1);
        const TarnTransConfig tarn = params.takeFirst().at(0).value<TarnTransConfig>();
        QCOMPARE(tarn.uploadMethod, int(TARN_METHOD_OWN));
        QCOMPARE(tarn.tarnConfig.host, QString("10.0.0.3"));
        QCOMPARE(tarn.tarnConfig.maxSendRate, 1310720.0);
        QCOMPARE(userFile().value("kiln.transfer.7/tarn.uploadtargetrate").toDouble(), 10.0);
    }

    // The transfer map may come before the Aspera account: the stored Aspera choice is not given up for FTP, and
    // holds again once the account is there; a reply without an account leaves FTP, as when it comes first.
    void storedAsperaWaitsForItsAccount_data()
    {
        QTest::addColumn<bool>("withAccount");
        QTest::addRow("account") << true;
        QTest::addRow("no account") << false;
    }
    void storedAsperaWaitsForItsAccount()
    {
        QFETCH(bool, withAccount);
        seedUserFile("aspera");
        window()->SetCurrentUserInfo(testLogin());
        window()->SetTransferLink({{"aspera", QVariantMap{{"A", "aspera.a"}}}});
        QSignalSpy params(window(), &kiln_configuration_widget::SigTarnParams);
        window()->CurrentSubCenterChanged(serverMap(true));
        QCOMPARE(params.count(), 1);
        QCOMPARE(params.takeFirst().at(0).value<TarnTransConfig>().uploadMethod, int(TARN_METHOD_FTP));
        QCOMPARE(userFile().value("kiln.transfer.7/transfertype").toString(), QString("aspera"));

        const QString wrapped = kiln_transfer_settings::wrapSecret("asp-pass", "alice", "SKV");
        const QJsonObject account{{"aspera_user", "asp"}, {"aspera_secret", wrapped}};
        window()->SetTransmissionSecret(QJsonDocument(QJsonObject{{"data", withAccount ? account : QJsonObject()}}));
        const QString method = withAccount ? "aspera" : "ftp";
        QCOMPARE(params.count(), 1);
        const TarnTransConfig config = params.takeFirst().at(0).value<TarnTransConfig>();
        QCOMPARE(config.uploadMethod, withAccount ? int(TARN_METHOD_ASPERA) : int(TARN_METHOD_FTP));
        QCOMPARE(config.downloadMethod, config.uploadMethod);
        if (withAccount) {
            QCOMPARE(config.asperaConfig.asperaHost, QString("aspera.a"));
            QCOMPARE(config.asperaConfig.asperaUser, QString("asp"));
            QCOMPARE(config.asperaConfig.asperaPassword, QString("asp-pass"));
        }
        QCOMPARE(userFile().value("kiln.transfer.7/transfertype").toString(), method);
        showAnd(false, [&](QWidget* w) {
            QCOMPARE(child<QComboBox>(w, "cmbTransferType")->currentData().toString(), method);
        });
        // A later credentials reply changes nothing by itself.
        window()->SetTransmissionSecret(QJsonDocument(QJsonObject{{"data", account}}));
        QCOMPARE(params.count(), 0);
    }

    // Aspera only with an account; choosing it without the service's permission is refused, and the application
    // page opens only as an http(s) address.
    void asperaAccountAndRefusal_data()
    {
        QTest::addColumn<QString>("asperaurl");
        QTest::addColumn<int>("opened");
        QTest::addRow("https") << "https://farm.example/aspera" << 1;
        QTest::addRow("file") << "file:///etc/passwd" << 0;
    }
    void asperaAccountAndRefusal()
    {
        QFETCH(QString, asperaurl);
        QFETCH(int, opened);
        QSettings defaults(m_app->iniFile(), QSettings::IniFormat);
        defaults.setValue("kiln.transfer/asperaurl", asperaurl);
        defaults.sync();
        window()->SetCurrentUserInfo(testLogin());
        const QString wrapped = kiln_transfer_settings::wrapSecret("asp-pass", "alice", "SKV");
        window()->SetTransmissionSecret(
            QJsonDocument(QJsonObject{{"data", QJsonObject{{"aspera_user", "asp"}, {"aspera_secret", wrapped}}}}));
        window()->CurrentSubCenterChanged(serverMap(false));
        QStringList logged;
        connect(window(), &kiln_configuration_widget::sigLog, this,
                [&logged](int, int, QString text, const wchar_t*, int) { logged << text; });
        window()->SetTransferLink({{"aspera", QVariantMap{{"A", "aspera.a"}}}});
        UrlOpenerCapture urls;
        MessageBoxCapture capture;
        showAnd(false, [&](QWidget* w) {
            auto* methods = child<QComboBox>(w, "cmbTransferType");
            QCOMPARE(methods->count(), 3);
            const QString before = methods->currentData().toString();
            methods->setCurrentIndex(methods->findData("aspera"));
            QCOMPARE(methods->currentData().toString(), before);
        });
        QCOMPARE(capture.count(), 1);
        QVERIFY(capture.shown().first().text.startsWith("You have not opened ASPERA"));
        QCOMPARE(urls.opened().size(), opened);
        // Neither the log-in password nor the Aspera account reaches a log line.
        QVERIFY(!logged.isEmpty());
        for (const QString& line : qAsConst(logged))
            QVERIFY2(!line.contains("asp-pass") && !line.contains("pw-login-secret") && !line.contains(wrapped),
                     qPrintable(line));
    }

    // The speed test applies the settings as Apply does (stored, emitted, the window closed) and starts by absolute
    // path in the application folder with its three arguments; a missing program is reported.
    void speedTest()
    {
        window()->SetCurrentUserInfo(testLogin());
        window()->SetTransferLink({{"tarn", QVariantMap{{"Line A", "tarn.a"}}}});
        window()->CurrentSubCenterChanged(serverMap(true));
        {
            MessageBoxCapture capture;
            showAnd(false, [](QWidget* w) { child<QPushButton>(w, "BtnSpeedTest")->click(); });
            QCOMPARE(capture.count(), 1);
            QCOMPARE(capture.shown().first().text, QString("SpeedTest start faild"));
            QCOMPARE(capture.shown().first().visibleButtons, QStringList({"btn_ok"}));
        }
        const QString program = m_app->filePath("kiln_speedtest");
        const QString record = m_app->filePath("args.txt");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n").toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        MessageBoxCapture capture;
        QSignalSpy applied(window(), &kiln_configuration_widget::sigConfChanged);
        bool closed = false;
        showAnd(false, [&closed](QWidget* w) {
            child<QPushButton>(w, "BtnSpeedTest")->click();
            closed = !w->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(capture.count(), 0);
        QTRY_VERIFY(QFileInfo(record).size() > 0);
        QFile args(record);
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(args.readAll()), QString("East\ntarn\nLine A\n"));
    }

    // A language change keeps the window's own texts; a skin change takes the skin's sheet.
    void languageAndSkin()
    {
        window()->SetCurrentUserInfo(testLogin());
        auto* autoDown = child<QCheckBox>(window(), "chkAutoDown");
        QCOMPARE(autoDown->text(), QString("Auto Download"));
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(window(), &change);
        QCOMPARE(autoDown->text(), QString("Auto Download"));
        QCOMPARE(child<QPushButton>(window(), "BtnAddCamera")->text(), QString("New Camera"));
        QCOMPARE(child<QComboBox>(window(), "comboBox_pacageMode")->count(), 2);

        const QString before = window()->styleSheet();
        window()->OnChangeSkin();
        QCOMPARE(window()->styleSheet(), before); // no skin registered: unchanged
        QVERIFY(TestSkin::registerBuiltSkin(m_app->path()));
        window()->OnChangeSkin();
        QVERIFY(window()->styleSheet().contains("#widget_border"));
    }

    // A project row's buttons at their form's sizes, wider only where a text (or the skin's padding) needs it.
    void projectRowButtonsKeepTheirFormSizes()
    {
        QWidget holder;
        auto* row = new kiln_itemoperation_widget(&holder);
        const auto check = [row]() {
            for (const char* name : {"BntDelete", "BntEdit"}) {
                auto* button = child<QPushButton>(row, name);
                QCOMPARE(button->maximumWidth(), qMax(50, button->sizeHint().width()));
            }
            auto* setCurrent = child<QPushButton>(row, "BntSetCurrentItem");
            QCOMPARE(setCurrent->minimumSize(), setCurrent->maximumSize());
            QCOMPARE(setCurrent->maximumHeight(), 24);
            QVERIFY(setCurrent->maximumWidth() >= 105);
            for (const QString& text : {QString("Set Current"), QString("Current Project")}) {
                setCurrent->setText(text);
                QVERIFY2(setCurrent->sizeHint().width() <= setCurrent->maximumWidth(), qPrintable(text));
            }
            setCurrent->setText("Set Current");
        };
        check();
        QCOMPARE(child<QPushButton>(row, "BntEdit")->font().family(), QString("微软雅黑"));
        QCOMPARE(child<QPushButton>(row, "BntEdit")->font().weight(), int(QFont::Normal));
        holder.setStyleSheet("QPushButton{padding: 0 40px;}");
        check();
        QVERIFY(child<QPushButton>(row, "BntDelete")->maximumWidth() > 50);
    }

    void pathRowForm_data()
    {
        form_geometry::addRows({
            {"WgtMonitor", "windowTitle", QStringLiteral("Form")},
            {"WgtMonitor", "minimumSize", QSize(0, 40)},
            {"WgtMonitor", "size", QSize(518, 40)},
            {"WgtMonitor", "mouseTracking", true},
            {"WgtMonitor", "layout.objectName", QStringLiteral("horizontalLayout")},
            {"WgtMonitor", "layout.spacing", 0},
            {"WgtMonitor", "layout.margins", QStringLiteral("0 0 0 0")},
            {"groupBox_4", "title", QString()},
            {"groupBox_4", "layout.objectName", QStringLiteral("horizontalLayout_5")},
            {"groupBox_4", "layout.spacing", 0},
            {"groupBox_4", "layout.margins", QStringLiteral("2 0 0 0")},
            {"BtnDelete", "text", QStringLiteral("delete")},
            {"BtnDelete", "minimumSize", QSize(40, 30)},
            {"BtnDelete", "maximumSize", QSize(60, QWIDGETSIZE_MAX)},
            {"widget_2", "minimumSize", QSize(1, 20)},
            {"widget_2", "maximumSize", QSize(1, 20)},
            {"BtnAdd", "minimumSize", QSize(30, 10)},
            {"BtnAdd", "maximumSize", QSize(30, 10)},
            {"BtnAdd", "text", QString()},
        });
    }

    // A path row, as built, before any mode is chosen.
    void pathRowForm()
    {
        QFETCH(QString, object);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        kiln_monitoritem_widget row;
        QCOMPARE(form_geometry::read(&row, object, property), value);
    }

    // A path row's add button is drawn by the skin's three pictures (normal, hovered, pressed).
    void rowAddButtonWearsTheSkinPictures()
    {
        QVERIFY(TestSkin::registerBuiltSkin(m_app->path()));
        for (const char* picture : {":/image/source/mul1.png", ":/image/source/mul2.png", ":/image/source/mul3.png"})
            QVERIFY2(!QPixmap(QString::fromLatin1(picture)).isNull(), picture);
        kiln_monitoritem_widget row;
        auto* add = child<QPushButton>(&row, "BtnAdd");
        add->show();
        // The picture's middle dot, where a bare button shows only its face.
        const QImage normal(QStringLiteral(":/image/source/mul1.png"));
        QCOMPARE(add->grab().toImage().pixelColor(15, 5).rgb(), normal.pixelColor(15, 5).rgb());
    }

    // At most two monitored folders; Apply writes them joined by "&", and no row removes the key.
    void monitoredFoldersAndCameras()
    {
        window()->SetCurrentUserInfo(testLogin());
        m_chosen = QStringList{m_app->path() + "/", m_app->filePath("data")};
        showAnd(false, [&](QWidget* w) {
            auto* add = child<QPushButton>(w, "BtnAddMonitor");
            add->click();
            add->click();
            QCOMPARE(child<QListWidget>(w, "WgtMonitor")->count(), 2);
            QVERIFY(child<QWidget>(w, "WgtAdd")->isHidden());
            onNextModal("kiln_camera_dialog", [](QWidget* dialog) {
                child<QLineEdit>(dialog, "LineCamera")->setText("cam1");
                child<QPushButton>(dialog, "BtnOk")->click();
            });
            child<QPushButton>(w, "BtnAddCamera")->click();
            QCOMPARE(child<QListWidget>(w, "WgtCamera")->count(), 1);
            apply();
        });
        QCOMPARE(userFile().value("kiln.monitor/path").toString(), m_app->path() + "&" + m_app->filePath("data"));
        QCOMPARE(window()->GetCameraList(), QStringList({"cam1"}));
        showAnd(false, [&](QWidget* w) {
            auto* list = child<QListWidget>(w, "WgtMonitor");
            QCOMPARE(list->count(), 2);
            while (list->count() > 0)
                child<QPushButton>(list->itemWidget(list->item(0)), "BtnDelete")->click();
            QVERIFY(!child<QWidget>(w, "WgtAdd")->isHidden());
            apply();
        });
        QVERIFY(!userFile().contains("kiln.monitor/path"));
        QCOMPARE(window()->fileWatcher()->monitoredPaths(), QStringList());
    }

    // The per-user file's keys are matched without regard to case, as written by hand or by another program.
    void personalKeysIgnoreCase_data()
    {
        QTest::addColumn<QString>("monitorKey");
        QTest::addColumn<QString>("cameraKey");
        QTest::addRow("as the client writes them") << "kiln.monitor/path"
                                                   << "kiln.camera/camera";
        QTest::addRow("capitalised") << "Kiln.Monitor/Path"
                                     << "Kiln.Camera/Camera";
        QTest::addRow("upper case") << "KILN.MONITOR/PATH"
                                    << "KILN.CAMERA/CAMERA";
    }
    void personalKeysIgnoreCase()
    {
        QFETCH(QString, monitorKey);
        QFETCH(QString, cameraKey);
        const QString a = m_app->filePath("scenesA");
        const QString b = m_app->filePath("scenesB");
        {
            QSettings user(kiln_user_settings_file::path("alice"), QSettings::IniFormat);
            user.setValue(monitorKey, a + "&" + b);
            user.setValue(cameraKey, "cam1&cam2");
        }
        window()->SetCurrentUserInfo(testLogin());
        QCOMPARE(window()->fileWatcher()->monitoredPaths(), (QStringList{a, b}));
        QCOMPARE(window()->GetCameraList(), (QStringList{"cam1", "cam2"}));
        showAnd(false, [&](QWidget* w) {
            auto* list = child<QListWidget>(w, "WgtMonitor");
            QCOMPARE(list->count(), 2);
            child<QPushButton>(list->itemWidget(list->item(0)), "BtnDelete")->click();
            apply();
        });
        // Written back under the key as the file spells it, never as a second key beside it.
        QCOMPARE(userFile().value(monitorKey).toString(), b);
        QStringList monitorKeys;
        for (const QString& key : userFile().allKeys()) {
            if (key.compare("kiln.monitor/path", Qt::CaseInsensitive) == 0)
                monitorKeys << key;
        }
        QCOMPARE(monitorKeys, QStringList{monitorKey});
    }

    // A garbage per-user file is set aside and reported once, instead of every setting silently starting again.
    void damagedUserFileIsReported()
    {
        const QString path = kiln_user_settings_file::path("alice");
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("\x00\x01garbage\xff", 11));
        }
        QSignalSpy notices(window(), &kiln_configuration_widget::sigNotice);
        window()->SetCurrentUserInfo(testLogin());
        QCOMPARE(notices.count(), 1);
        const QString text = notices.first().at(0).toString();
        QVERIFY2(text.contains(QDir::toNativeSeparators(path) + ".damaged-"), qPrintable(text));
        QCOMPARE(userFile().value("kiln.transfer/transfertype").toString(), QString("tarn"));
        window()->SetCurrentUserInfo(testLogin());
        QCOMPARE(notices.count(), 1);
    }

    // The stored folders reach the watcher at log-in and at every Apply; an empty entry is no folder.
    void monitoredFoldersReachTheWatcher()
    {
        const QString a = m_app->filePath("scenesA");
        QSettings(kiln_user_settings_file::path("alice"), QSettings::IniFormat).setValue("kiln.monitor/path", "&" + a);
        window()->SetCurrentUserInfo(testLogin());
        QCOMPARE(window()->fileWatcher()->monitoredPaths(), QStringList{a});
        QCOMPARE(kiln_filewatcher::GetInstance(), window()->fileWatcher());
        m_chosen = QStringList{m_app->filePath("scenesB")};
        showAnd(false, [&](QWidget* w) {
            child<QPushButton>(w, "BtnAddMonitor")->click();
            apply();
        });
        QCOMPARE(window()->fileWatcher()->monitoredPaths(), (QStringList{a, m_app->filePath("scenesB")}));
    }

    // The template button opens the dialog; its keys become the template, its text is stored at once.
    void downloadPathTemplate()
    {
        window()->SetCurrentUserInfo(testLogin());
        showAnd(false, [&](QWidget* w) {
            child<QCheckBox>(w, "checkBox_PathSuffix")->setChecked(true);
            child<QLineEdit>(w, "lineEdit_pathSuffix")->setText("Task Name/");
            onNextModal("kiln_downloadpath", [](QWidget* dialog) {
                auto* list = child<QListWidget>(dialog, "lwtVisible");
                Q_EMIT list->itemPressed(list->item(3));
                child<QLineEdit>(dialog, "lineEdit_custom")->setText("  shots ");
                child<QPushButton>(dialog, "btn_ok")->click();
            });
            child<QPushButton>(w, "btn_editPathSuffix")->click();
            QCOMPARE(child<QLineEdit>(w, "lineEdit_pathSuffix")->text(), QString("Task Name/Customize/"));
            onNextModal("kiln_downloadpath", [](QWidget* dialog) {
                child<QLineEdit>(dialog, "lineEdit_custom")->setText("other");
                child<QPushButton>(dialog, "btn_cancel")->click();
            });
            child<QPushButton>(w, "btn_editPathSuffix")->click();
            QCOMPARE(child<QLineEdit>(w, "lineEdit_pathSuffix")->text(), QString("Task Name/Customize/"));
            apply();
        });
        QCOMPARE(userFile().value("kiln.general/custompath").toString(), QString("shots"));
        QCOMPARE(window()->GetGeneralOpt("custompath").toString(), QString("shots"));
        QCOMPARE(userFile().value("kiln.general/defaultdownloadpathsuffix").toString(),
                 QString("Task Name/Customize/"));
    }

    // The endpoint's port reaches the installer's settings file; an installation run without 3ds Max says so.
    void pluginInstallerIsWired()
    {
        QTemporaryDir common;
        const QByteArray before = qgetenv("KILN_COMMON_APPDATA");
        qputenv("KILN_COMMON_APPDATA", common.path().toUtf8());
        window()->SetCurrentUserInfo(testLogin());
        Q_EMIT window()->sigUpdatePluginCfg({{"port", 10005}});
        QSettings ini(kiln_pluginoptions::sharedFolder() + "/script/kiln_plugin.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("port").toString(), QString("10005"));
        QSignalSpy statuses(window(), &kiln_configuration_widget::sigUpdatePluginStatus);
        MessageBoxCapture boxes;
        m_set.autoinstallplugin = 1;
        QVERIFY(QMetaObject::invokeMethod(window(), "OnPluginInstallmanually"));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.shown().first().text, QString("No plugins has been installed/updated!"));
        QCOMPARE(statuses.count(), 3);
        QCOMPARE(statuses.at(1).first().toString(), QString("Install finish!"));
        qputenv("KILN_COMMON_APPDATA", before);
    }

    // A silent installation is remembered at once: the settings answer 1, in the defaults file and in memory.
    void silentInstallationIsRememberedAtOnce()
    {
        QTemporaryDir common;
        const QByteArray before = qgetenv("KILN_COMMON_APPDATA");
        qputenv("KILN_COMMON_APPDATA", common.path().toUtf8());
        // A first start: the defaults file asks for the silent installation.
        QSettings(m_app->iniFile(), QSettings::IniFormat).setValue("kiln.general/autoinstallplugin", 0);
        window()->SetCurrentUserInfo(testLogin());
        QCOMPARE(window()->GetGeneralOpt("autoinstallplugin").toInt(), 0);
        MessageBoxCapture boxes;
        QSignalSpy changed(window(), &kiln_configuration_widget::sigConfChanged);
        window()->OnPluginInstall(2);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(window()->GetGeneralOpt("autoinstallplugin").toInt(), 1);
        QVariant looked;
        window()->GetGeneralOpt("autoinstallplugin", looked);
        QCOMPARE(looked.toInt(), 1);
        QCOMPARE(QSettings(m_app->iniFile(), QSettings::IniFormat).value("kiln.general/autoinstallplugin").toInt(), 1);
        qputenv("KILN_COMMON_APPDATA", before);
    }

    // Choosing an install folder on the Version page: a folder without the analyser changes nothing; one with it
    // is shown, cached and listed as installed.
    void chooseInstallFolder()
    {
        window()->SetCurrentUserInfo(testLogin());
        QDir().mkpath(m_app->filePath("dcc/hfs19.5/bin"));
        QFile(m_app->filePath("dcc/hfs19.5/bin/hython")).open(QIODevice::WriteOnly);
        QDir().mkpath(m_app->filePath("dcc/empty"));
        m_chosen = QStringList{m_app->filePath("dcc/empty"), m_app->filePath("dcc/hfs19.5")};
        showAnd(true, [&](QWidget* w) {
            auto* table = child<QTableWidget>(w, "twtSoftwareVersion");
            int row = -1;
            for (int r = 0; r < table->rowCount(); ++r)
                row = table->item(r, 0)->text() == "Houdini 19.5" ? r : row;
            QVERIFY(row >= 0);
            auto* addPath = child<QPushButton>(table->cellWidget(row, 1), "BtnAdd");
            addPath->click();
            QVERIFY(window()->GetRenderList(kiln_general_types::RENDER_HOUDINI).isEmpty());
            addPath->click();
            auto* cell = qobject_cast<kiln_monitoritem_widget*>(table->cellWidget(row, 1));
            QCOMPARE(cell->GetFullText(), m_app->filePath("dcc/hfs19.5"));
            QVERIFY(child<QPushButton>(w, "btnApply")->isEnabled());
        });
        QCOMPARE(window()->GetRenderList(kiln_general_types::RENDER_HOUDINI).keys(), QStringList({"Houdini 19.5"}));
        QSettings cache(m_app->filePath("data/kiln_renderpath.ini"), QSettings::IniFormat);
        QCOMPARE(cache.value("hfs19.5/installlocation").toString(), m_app->filePath("dcc/hfs19.5"));
        QVERIFY(!cache.contains("empty/installlocation"));
    }

    // The General page's enabling rules follow the boxes.
    void enablingRules()
    {
        window()->SetCurrentUserInfo(testLogin());
        showAnd(false, [&](QWidget* w) {
            auto* prerender = child<QCheckBox>(w, "ReRender");
            auto* priority = child<QCheckBox>(w, "PriorityRendering");
            prerender->setChecked(true);
            QVERIFY(!priority->isHidden());
            priority->setChecked(true);
            prerender->setChecked(false);
            QVERIFY(priority->isHidden());
            QVERIFY(!priority->isChecked());
            child<QCheckBox>(w, "chkAutoDown")->setChecked(false);
            QVERIFY(child<QCheckBox>(w, "HoudiniCal")->isHidden());
            child<QCheckBox>(w, "checkBox_PathSuffix")->setChecked(false);
            QVERIFY(child<QLineEdit>(w, "lineEdit_pathSuffix")->isHidden());
            child<QCheckBox>(w, "RenderTimeout")->setChecked(false);
            QVERIFY(!child<QLineEdit>(w, "renderspinbox")->isEnabled());
            QVERIFY(child<QRadioButton>(w, "RadTellme")->isHidden());
            child<QLineEdit>(w, "renderspinbox")->setText("x");
            child<QCheckBox>(w, "RenderTimeout")->setChecked(true);
            QCOMPARE(child<QLineEdit>(w, "renderspinbox")->text(), QString("3000"));
            QVERIFY(child<QRadioButton>(w, "RadTellme")->isChecked());
        });
    }

    // The folder choosers of the General page replace the field only with a folder, and Apply keeps it.
    void pathChoices()
    {
        window()->SetCurrentUserInfo(testLogin());
        m_chosen = QStringList{QString(), "/srv/frames", "/srv/cache"};
        showAnd(false, [&](QWidget* w) {
            auto* download = child<QLineEdit>(w, "lineEdit_defaultDownloadPath");
            const QString before = download->text();
            child<QPushButton>(w, "btn_selectDefaultDownloadPath")->click(); // cancelled
            QCOMPARE(download->text(), before);
            child<QPushButton>(w, "btn_selectDefaultDownloadPath")->click();
            QCOMPARE(download->text(), QString("/srv/frames"));
            child<QPushButton>(w, "btn_selectAnalysisCachePath")->click();
            QCOMPARE(child<QLineEdit>(w, "lineEdit_analysisCachePath")->text(), QString("/srv/cache"));
            apply();
        });
        QCOMPARE(window()->GetGeneralOpt("defaultdownloadpath"), QVariant(QString("/srv/frames")));
        QCOMPARE(userFile().value("kiln.general/analysiscachepath").toString(), QString("/srv/cache"));
    }

    // The camera dialog keeps its own texts over a language change and hands over the typed name, even empty.
    void cameraDialog()
    {
        kiln_camera_dialog dialog;
        QCOMPARE(child<QPushButton>(&dialog, "BtnOk")->text(), QString("Create"));
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&dialog, &change);
        QCOMPARE(child<QPushButton>(&dialog, "BtnOk")->text(), QString("Create"));
        QCOMPARE(child<QLabel>(&dialog, "LinTitle")->text(), QString("New Camera"));
        QCOMPARE(dialog.objectName(), QString("Class"));
        QSignalSpy added(&dialog, &kiln_camera_dialog::SigAddCamera);
        child<QPushButton>(&dialog, "BtnOk")->click();
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(0).toString(), QString());
    }

    void cameraDialogForm_data()
    {
        form_geometry::addRows({
            {"Class", "minimumSize", QSize(332, 219)},
            {"Class", "windowTitle", QStringLiteral("Class")},
            {"Class", "layout.objectName", QStringLiteral("verticalLayout")},
            {"layoutWidget", "geometry", QRect(1, 0, 331, 20)},
            {"layoutWidget", "layout.spacing", 0},
            {"layoutWidget", "layout.margins", QStringLiteral("2 0 2 0")},
            {"label", "minimumSize", QSize(9, 4)},
            {"label", "maximumSize", QSize(9, 4)},
            {"label_2", "maximumSize", QSize(QWIDGETSIZE_MAX, 4)},
            {"label_3", "maximumSize", QSize(9, 4)},
            {"LabCamera", "geometry", QRect(12, 91, 91, 21)},
            {"LabCamera", "text", QStringLiteral("    摄像机：")},
            {"LineCamera", "geometry", QRect(101, 87, 181, 31)},
            {"BtnOk", "geometry", QRect(61, 157, 241, 27)},
            {"MoveTitle", "geometry", QRect(6, 17, 321, 31)},
            {"MoveTitle", "layout.objectName", QStringLiteral("horizontalLayout")},
            {"MoveTitle", "layout.spacing", 6},
            {"MoveTitle", "layout.margins", QStringLiteral("11 11 11 11")},
            {"LinTitle", "minimumSize", QSize(0, 20)},
            {"BtnClose", "maximumSize", QSize(30, QWIDGETSIZE_MAX)},
            {"BtnClose", "text", QString()},
        });
    }

    // The camera dialog's parts where its form puts them.
    void cameraDialogForm()
    {
        QFETCH(QString, object);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        kiln_camera_dialog dialog;
        QCOMPARE(form_geometry::read(&dialog, object, property), value);
    }

    // Readers on other threads ask by reference while Apply runs on the user-interface thread.
    void concurrentReadersDuringApply()
    {
        window()->SetCurrentUserInfo(testLogin());
        std::atomic<bool> stop{false};
        std::atomic<int> answers{0};
        QThreadPool pool;
        QList<QFuture<void>> readers;
        for (int i = 0; i < 3; ++i) {
            readers << QtConcurrent::run(&pool, [&]() {
                while (!stop) {
                    QVariant v;
                    window()->GetGeneralOpt(QStringLiteral("defaultdownloadpath"), v);
                    QVariant t;
                    window()->GetGeneralOpt(QStringLiteral("analysistime"), t);
                    if (v.type() == QVariant::String && t.toInt() > 0)
                        ++answers;
                }
            });
        }
        for (int i = 0; i < 50; ++i)
            apply();
        stop = true;
        for (auto& f : readers)
            f.waitForFinished();
        QVERIFY(answers > 0);
    }
};

KILN_TEST_MAIN(TestConfigurationWidget)
#include "TestConfigurationWidget.moc"
