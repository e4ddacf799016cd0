#include "kiln_warning_info.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "kiln_analysis_result.h"
#include "kiln_cleaned_result.h"
#include "kiln_duplicatefiles.h"
#include "kiln_sceneanalysis_log.h"
#include "kiln_scenefile_ops.h"
#include "kiln_controls.h"
#include "kiln_titlebar.h"
#include "kiln_windowshadow.h"

using kiln_scene_types::Scene;

namespace {

using DuplicateMap = QMap<QString, QSet<QString>>;

const quint32 kSameNameFiles = 0x20000200u;
const int kLayerElideWidth = 450;
const int kDuplicateElideWidth = 390;

bool carries(const Scene& scene, quint32 mask)
{
    return (static_cast<quint32>(scene.ErrorCode) & mask) == mask;
}

/// The analyser's ".err" text beside the result file; empty when there is none to read.
QString errText(const Scene& scene)
{
    QFile file(scene.ResultFile + QStringLiteral(".err"));
    if (!file.exists() || file.size() <= 0 || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

/// The re-check, on the cleaned result writer's thread: files of the missing list that are there now become
/// references; when any did, the scene's files get their destinations again and its cleaned result file is rewritten.
Scene rechecked(Scene scene, bool sceneOnly, int maxPackageType)
{
    QStringList& missing = scene.AnalysisResult.missing_file;
    bool referencesChanged = false;
    for (int i = 0; i < missing.size();) {
        if (!QFileInfo::exists(missing.at(i))) {
            ++i;
            continue;
        }
        const kiln_scene_types::SceneFile file = kiln_scenefile_ops::fromPath(missing.takeAt(i));
        if (!kiln_scenefile_ops::contains(scene.AnalysisResult.reference_file, file)) {
            scene.AnalysisResult.reference_file.append(file);
            referencesChanged = true;
        }
    }
    if (referencesChanged) {
        {
            kiln_analysis_result reader(&scene);
            reader.switchResult(maxPackageType);
        }
        kiln_analysis_result::writeResultJson(scene, sceneOnly, maxPackageType);
    }
    return scene;
}

} // namespace

/// The dialog's form "kiln_warning_info", built in code.
class Ui_kiln_warning_info
{
    Q_DECLARE_TR_FUNCTIONS(kiln_warning_info)

public:
    QGroupBox* gbx_border_out = nullptr;
    QGroupBox* gbx_border_in = nullptr;
    QGroupBox* gbx_title = nullptr;
    QLabel* lblWarningIcon = nullptr;
    QLabel* lblWarningTitle = nullptr;
    QPushButton* btn_close = nullptr;
    QGroupBox* gbx_warning_main = nullptr;
    QLabel* lblWarningTip = nullptr;
    QTabWidget* tabWarningInfo = nullptr;
    QWidget* tab_terrible_info = nullptr;
    QTextBrowser* textBrowser = nullptr;
    QWidget* tab_missingfile = nullptr;
    QListWidget* lwtMissingFiles = nullptr;
    QLabel* lblWarningIcon2 = nullptr;
    QLabel* label_10 = nullptr;
    QLabel* label_11 = nullptr;
    QPushButton* pushButton = nullptr;
    QLabel* label_12 = nullptr;
    QWidget* tab_layer_error = nullptr;
    QListWidget* lwtLayers = nullptr;
    QLabel* lblWarningIcon3 = nullptr;
    QLabel* label_13 = nullptr;
    QWidget* tab_duplicate_files = nullptr;
    QTreeWidget* treeWidget = nullptr;
    QGroupBox* gbx_btn = nullptr;
    QPushButton* btn_recheck = nullptr;
    QPushButton* btn_ok = nullptr;

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("kiln_warning_info"));
        dialog->resize(581, 476);
        dialog->setMinimumSize(581, 476);
        auto* outer = new QVBoxLayout(dialog);
        outer->setContentsMargins(0, 0, 0, 0);
        gbx_border_out = box(dialog, "gbx_border_out");
        outer->addWidget(gbx_border_out);
        auto* outLayout = new QVBoxLayout(gbx_border_out);
        outLayout->setContentsMargins(0, 0, 0, 0);
        gbx_border_in = box(gbx_border_out, "gbx_border_in");
        outLayout->addWidget(gbx_border_in);
        auto* inLayout = new QVBoxLayout(gbx_border_in);
        inLayout->setContentsMargins(0, 0, 0, 0);
        inLayout->setSpacing(0);

        gbx_title = box(gbx_border_in, "gbx_title");
        gbx_title->setFixedHeight(36);
        auto* title = new QHBoxLayout(gbx_title);
        // No margins above and below: the title keeps the bar's whole height.
        title->setContentsMargins(10, 0, 10, 0);
        lblWarningIcon = label(gbx_title, title, "lblWarningIcon");
        lblWarningIcon->setFixedSize(16, 16);
        lblWarningIcon->setPixmap(QPixmap(QStringLiteral(":/image/image/fxjg.png")));
        lblWarningTitle = label(gbx_title, title, "lblWarningTitle");
        title->addStretch();
        btn_close = button(gbx_title, title, "btn_close");
        btn_close->setIcon(QIcon(QStringLiteral(":/image/image/shancfx.png")));
        inLayout->addWidget(gbx_title);

        gbx_warning_main = box(gbx_border_in, "gbx_warning_main");
        auto* main = new QVBoxLayout(gbx_warning_main);
        lblWarningTip = new QLabel(gbx_warning_main);
        lblWarningTip->setObjectName(QStringLiteral("lblWarningTip"));
        lblWarningTip->setWordWrap(true);
        main->addWidget(lblWarningTip);
        tabWarningInfo = new QTabWidget(gbx_warning_main);
        tabWarningInfo->setObjectName(QStringLiteral("tabWarningInfo"));
        main->addWidget(tabWarningInfo);
        buildTabs();
        inLayout->addWidget(gbx_warning_main);

        gbx_btn = box(gbx_border_in, "gbx_btn");
        gbx_btn->setFixedHeight(48);
        auto* buttons = new QHBoxLayout(gbx_btn);
        buttons->addStretch();
        btn_recheck = button(gbx_btn, buttons, "btn_recheck");
        btn_recheck->setFixedSize(110, 24);
        btn_ok = button(gbx_btn, buttons, "btn_ok");
        btn_ok->setFixedSize(90, 24);
        inLayout->addWidget(gbx_btn);
        retranslateUi(dialog);
        tabWarningInfo->setCurrentIndex(0);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(tr("kiln_warning_info"));
        lblWarningTitle->setText(tr("analysis warning"));
        btn_close->setToolTip(tr("close"));
        lblWarningTip->setText(tr("Warm prompt: please pay attention to the following warning, ignoring the warning "
                                  "may lead to errors in rendering, please confirm your operation."));
        label_10->setText(tr("Missing files, you can copy the above connection to find and add the appropriate file "
                             "to the directory."));
        label_11->setText(tr("Then click \""));
        pushButton->setText(tr("re check"));
        label_12->setText(tr("\" to complete the submission."));
        label_13->setText(tr("Above is the wrong layer of scene, please modify the scene to ensure that the correct "
                             "rendering."));
        btn_recheck->setText(tr("re check"));
        btn_ok->setText(tr("ok"));
        const QPair<QWidget*, const char*> titles[] = {
            {tab_terrible_info, QT_TRANSLATE_NOOP("kiln_warning_info", "terrible infos")},
            {tab_missingfile, QT_TRANSLATE_NOOP("kiln_warning_info", "missing files")},
            {tab_layer_error, QT_TRANSLATE_NOOP("kiln_warning_info", "error layers")},
            {tab_duplicate_files, QT_TRANSLATE_NOOP("kiln_warning_info", "duplicate files")}};
        for (const auto& entry : titles) {
            const int index = tabWarningInfo->indexOf(entry.first);
            if (index >= 0)
                tabWarningInfo->setTabText(index, tr(entry.second));
        }
    }

private:
    void buildTabs()
    {
        tab_terrible_info = tab("tab_terrible_info");
        textBrowser = new QTextBrowser(tab_terrible_info);
        textBrowser->setObjectName(QStringLiteral("textBrowser"));
        textBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tab_terrible_info->layout()->addWidget(textBrowser);

        tab_missingfile = tab("tab_missingfile");
        lwtMissingFiles = new QListWidget(tab_missingfile);
        lwtMissingFiles->setObjectName(QStringLiteral("lwtMissingFiles"));
        lwtMissingFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        lwtMissingFiles->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        tab_missingfile->layout()->addWidget(lwtMissingFiles);
        QGroupBox* hint = box(tab_missingfile, "groupBox");
        hint->setFlat(true);
        auto* hintLayout = new QHBoxLayout(hint);
        lblWarningIcon2 = label(hint, hintLayout, "lblWarningIcon2");
        lblWarningIcon2->setFixedSize(40, 35);
        auto* lines = new QVBoxLayout();
        label_10 = new QLabel(hint);
        label_10->setObjectName(QStringLiteral("label_10"));
        label_10->setWordWrap(true);
        lines->addWidget(label_10);
        auto* line = new QHBoxLayout();
        label_11 = label(hint, line, "label_11");
        pushButton = button(hint, line, "pushButton");
        label_12 = label(hint, line, "label_12");
        line->addStretch();
        lines->addLayout(line);
        hintLayout->addLayout(lines);
        tab_missingfile->layout()->addWidget(hint);

        tab_layer_error = tab("tab_layer_error");
        lwtLayers = new QListWidget(tab_layer_error);
        lwtLayers->setObjectName(QStringLiteral("lwtLayers"));
        lwtLayers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tab_layer_error->layout()->addWidget(lwtLayers);
        QGroupBox* layerHint = box(tab_layer_error, "groupBox_2");
        layerHint->setFlat(true);
        auto* layerLayout = new QHBoxLayout(layerHint);
        lblWarningIcon3 = label(layerHint, layerLayout, "lblWarningIcon3");
        lblWarningIcon3->setFixedSize(35, 35);
        lblWarningIcon3->setPixmap(QPixmap(QStringLiteral(":/image/image/warning1.png")));
        label_13 = label(layerHint, layerLayout, "label_13");
        label_13->setWordWrap(true);
        tab_layer_error->layout()->addWidget(layerHint);

        tab_duplicate_files = tab("tab_duplicate_files");
        treeWidget = new QTreeWidget(tab_duplicate_files);
        treeWidget->setObjectName(QStringLiteral("treeWidget"));
        treeWidget->setColumnCount(1);
        treeWidget->setHeaderHidden(true);
        tab_duplicate_files->layout()->addWidget(treeWidget);

        for (QWidget* page : {tab_terrible_info, tab_missingfile, tab_layer_error, tab_duplicate_files})
            tabWarningInfo->addTab(page, QString());
    }
    QWidget* tab(const char* name)
    {
        auto* page = new QWidget(tabWarningInfo);
        page->setObjectName(QLatin1String(name));
        new QVBoxLayout(page);
        return page;
    }
    static QGroupBox* box(QWidget* parent, const char* name)
    {
        auto* group = new QGroupBox(parent);
        group->setObjectName(QLatin1String(name));
        return group;
    }
    static QLabel* label(QWidget* parent, QBoxLayout* layout, const char* name)
    {
        auto* text = new QLabel(parent);
        text->setObjectName(QLatin1String(name));
        layout->addWidget(text);
        return text;
    }
    static QPushButton* button(QWidget* parent, QBoxLayout* layout, const char* name)
    {
        auto* push = new QPushButton(parent);
        push->setObjectName(QLatin1String(name));
        layout->addWidget(push);
        return push;
    }
};

kiln_warning_info::kiln_warning_info(kiln_cleaned_result_writer& resultWriter, bool uploadSceneOnly, int maxPackageType,
                                     QWidget* parent)
    : QDialog(parent)
    , m_resultWriter(resultWriter)
    , m_uploadSceneOnly(uploadSceneOnly)
    , m_maxPackageType(maxPackageType)
    , m_ui(std::make_unique<Ui_kiln_warning_info>())
{
    m_ui->setupUi(this);
    const int margin = kiln_windowshadow::margin(9);
    resize(minimumSize() + QSize(margin, margin));
    layout()->setContentsMargins(margin, margin, margin, margin);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    kiln_windowshadow::apply(this, m_ui->gbx_border_out);
    kiln_titlebar::apply(m_ui->gbx_title, {m_ui->lblWarningTitle}, m_ui->btn_close);
    kiln_controls::applyMain(m_ui->btn_ok);
    kiln_controls::apply({m_ui->btn_recheck});
    m_ui->lwtMissingFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    m_ui->btn_recheck->setVisible(m_ui->tabWarningInfo->currentWidget() == m_ui->tab_missingfile);
    qRegisterMetaType<DuplicateMap>("QMap<QString, QSet<QString>>");
    connect(m_ui->btn_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btn_ok, &QPushButton::clicked, this, [this] {
        accept();
        close();
    });
    m_dragBlockers = {m_ui->btn_close, m_ui->gbx_btn, m_ui->gbx_warning_main};
    for (QWidget* widget : qAsConst(m_dragBlockers))
        widget->installEventFilter(this);
}

kiln_warning_info::~kiln_warning_info()
{
    // A check still running would emit on this object: wait for it (its result is dropped with the dialog).
    m_checks.waitForFinished();
}

int kiln_warning_info::execScene(Scene* scene)
{
    connect(m_ui->btn_recheck, &QPushButton::clicked, this, [this, scene] { recheck(scene); });
    connect(m_ui->tabWarningInfo, &QTabWidget::currentChanged, this, &kiln_warning_info::onTabChanged);
    connect(m_ui->lwtMissingFiles, &QWidget::customContextMenuRequested, this, &kiln_warning_info::showMissingFileMenu);
    fillWarnings(scene);
    return exec();
}

QString kiln_warning_info::warningText(const Scene& scene) const
{
    struct Entry
    {
        quint32 mask;
        const char* text;
    };
    static const Entry entries[] = {
        {0x10001000u, QT_TRANSLATE_NOOP("kiln_warning_info",
                                        "The scene is analyzed using low-level rendering software. Please ignore this "
                                        "message if you confirm to use this version for analysis.")},
        {0x20000400u, QT_TRANSLATE_NOOP("kiln_warning_info",
                                        "\"Separate render channels\" must be checked and the ouput image format must "
                                        "be selected in order to save image automatically when VFB is used in the "
                                        "scene file.")},
        {0x20000010u, QT_TRANSLATE_NOOP("kiln_warning_info",
                                        "The camera viewport was not selected when your scene file was saved. Please "
                                        "select the used camera through clicking parameter setting. Please ignore "
                                        "this message if you do not need camera!")},
        {0x20000020u, QT_TRANSLATE_NOOP("kiln_warning_info",
                                        "Block rendering is not recommended in corona. Please limit progressive pass "
                                        "(Pass Limit) and noise level (Noise Level) if you still want to use block "
                                        "rendering. Please ignore this message if you do not choose block rendering.")},
        {0x20000001u, QT_TRANSLATE_NOOP("kiln_warning_info", "There is russian reference file in the scene.")},
        {0x20000800u, QT_TRANSLATE_NOOP("kiln_warning_info",
                                        "Region rendering is used in your scene file. Please ignore this message if "
                                        "you confirm to use block rendering.")},
    };
    QStringList parts;
    if (carries(scene, 0x20000040u) || carries(scene, 0x20000080u)) {
        const QString err = errText(scene);
        if (!err.isEmpty())
            parts.append(err);
    }
    for (const Entry& entry : entries) {
        if (carries(scene, entry.mask))
            parts.append(tr(entry.text));
    }
    return parts.join(QStringLiteral("\n\n"));
}

void kiln_warning_info::removeTab(QWidget* tab)
{
    const int index = m_ui->tabWarningInfo->indexOf(tab);
    if (index >= 0)
        m_ui->tabWarningInfo->removeTab(index);
}

void kiln_warning_info::fillWarnings(Scene* scene)
{
    const QString text = warningText(*scene);
    if (text.isEmpty())
        removeTab(m_ui->tab_terrible_info);
    else
        m_ui->textBrowser->setPlainText(text); // the analyser's text is shown as it stands, never as markup

    m_ui->lwtMissingFiles->clear();
    if (scene->AnalysisResult.missing_file.isEmpty()) {
        removeTab(m_ui->tab_missingfile);
    } else {
        for (const QString& path : qAsConst(scene->AnalysisResult.missing_file)) {
            auto* item = new QListWidgetItem(path, m_ui->lwtMissingFiles);
            item->setToolTip(path);
        }
    }

    m_ui->lwtLayers->clear();
    if (scene->AnalysisResult.errors.layers.isEmpty()) {
        removeTab(m_ui->tab_layer_error);
    } else {
        const QFontMetrics metrics(m_ui->lwtLayers->font());
        for (const QString& layer : qAsConst(scene->AnalysisResult.errors.layers)) {
            auto* item =
                new QListWidgetItem(metrics.elidedText(layer, Qt::ElideMiddle, kLayerElideWidth), m_ui->lwtLayers);
            item->setToolTip(layer);
        }
    }

    m_ui->treeWidget->clear();
    if (carries(*scene, kSameNameFiles)) {
        new QTreeWidgetItem(m_ui->treeWidget, {tr("checking duplicate file...")});
        connect(this, SIGNAL(sigCheckDuplicateFilesEnd(QMap<QString, QSet<QString>>)), this,
                SLOT(onCheckDuplicateFile(QMap<QString, QSet<QString>>)), Qt::UniqueConnection);
        const Scene copy = *scene;
        m_checks.addFuture(QtConcurrent::run([this, copy] { checkDuplicateFiles(copy); }));
    } else {
        removeTab(m_ui->tab_duplicate_files);
    }
    if (m_ui->tabWarningInfo->count() == 0)
        m_ui->btn_recheck->hide();
}

void kiln_warning_info::checkDuplicateFiles(Scene scene)
{
    Q_EMIT sigCheckDuplicateFilesEnd(findDuplicateFiles(scene));
}

void kiln_warning_info::onCheckDuplicateFile(QMap<QString, QSet<QString>> files)
{
    m_ui->treeWidget->clear();
    const QFontMetrics metrics(m_ui->treeWidget->font());
    const auto elided = [&metrics](const QString& text) {
        return metrics.elidedText(text, Qt::ElideMiddle, kDuplicateElideWidth);
    };
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        auto* top = new QTreeWidgetItem(m_ui->treeWidget, {elided(it.key())});
        top->setToolTip(0, it.key());
        for (const QString& path : it.value()) {
            auto* child = new QTreeWidgetItem(top, {elided(path)});
            child->setToolTip(0, path);
        }
    }
}

void kiln_warning_info::recheck(Scene* scene)
{
    // The file checks, the settings the destinations need and the file write wait for the disk: not on this thread,
    // and in order with the service's writes of the same file.
    auto* answer = new QFutureWatcher<Scene>(this);
    connect(answer, &QFutureWatcherBase::finished, this, [this, answer, scene] {
        const Scene result = answer->result();
        answer->deleteLater();
        scene->AnalysisResult = result.AnalysisResult;
        scene->SceneFile = result.SceneFile;
        fillWarnings(scene);
        if (--m_rechecksOnTheirWay == 0 && m_endWhenRechecked)
            QDialog::done(*m_endWhenRechecked);
    });
    ++m_rechecksOnTheirWay;
    answer->setFuture(
        m_resultWriter.ask<Scene>([scene = *scene, sceneOnly = m_uploadSceneOnly, packageType = m_maxPackageType] {
            return rechecked(scene, sceneOnly, packageType);
        }));
}

void kiln_warning_info::done(int result)
{
    if (m_rechecksOnTheirWay == 0) {
        QDialog::done(result);
        return;
    }
    // "ok" closes as well: the first end asked for is the dialog's result.
    if (!m_endWhenRechecked)
        m_endWhenRechecked = result;
}

void kiln_warning_info::onTabChanged(int /*index*/)
{
    m_ui->btn_recheck->setVisible(m_ui->tabWarningInfo->currentWidget() == m_ui->tab_missingfile);
}

void kiln_warning_info::showMissingFileMenu(const QPoint& pos)
{
    QListWidgetItem* item = m_ui->lwtMissingFiles->itemAt(pos);
    if (!item)
        return;
    QMenu menu(this);
    const QString path = item->toolTip();
    QAction* copy = menu.addAction(tr("copy path"));
    connect(copy, &QAction::triggered, this, [path] { QApplication::clipboard()->setText(path); });
    menu.exec(QCursor::pos());
}

bool kiln_warning_info::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonDblClick)
        && m_dragBlockers.contains(qobject_cast<QWidget*>(watched)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void kiln_warning_info::mousePressEvent(QMouseEvent* event)
{
    m_dragOffset = event->globalPos() - pos();
    QDialog::mousePressEvent(event);
}

void kiln_warning_info::mouseMoveEvent(QMouseEvent* event)
{
    move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

void kiln_warning_info::wheelEvent(QWheelEvent* event)
{
    qCDebug(lcSceneAnalysis) << "wheelEvent: " << event->angleDelta().y();
}
