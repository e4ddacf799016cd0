#include "kiln_sceneanalysis_widget.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMutexLocker>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QUrl>

#include "kiln_log.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_projectprompt.h"
#include "kiln_scene_queues.h"
#include "kiln_scene_table.h"
#include "kiln_sceneanalysis.h"

namespace {

const char kUriList[] = "text/uri-list";

} // namespace

/// The page's form "wgtSceneAnalysis", built in code; texts are translated in that context.
class Ui_wgtSceneAnalysis
{
    Q_DECLARE_TR_FUNCTIONS(wgtSceneAnalysis)

public:
    QGridLayout* gridLayout = nullptr;
    QGroupBox* gbxButton = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnStartAnalysis = nullptr;
    QPushButton* btnStopAnalysis = nullptr;
    QPushButton* btnRestartAnalysis = nullptr;
    QPushButton* btnDeleteAnalysis = nullptr;
    QPushButton* btnSubmitAnalysis = nullptr;
    QPushButton* btnPriorityAnalysis = nullptr;
    QGroupBox* gbxSearch = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLineEdit* searchLineEditAnalysis = nullptr;
    QPushButton* btnSearch = nullptr;
    QGroupBox* gbxHeader = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QListWidget* analyzeListWidget = nullptr;
    QGroupBox* gbxPageBar = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("wgtSceneAnalysis"));
        form->resize(1065, 614);
        form->setAcceptDrops(true);
        gridLayout = new QGridLayout(form);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);

        gbxButton = box(form, "gbxButton", horizontalLayout_2, "horizontalLayout_2", 6);
        gbxButton->setMinimumSize(0, 40);
        gbxButton->setMaximumSize(16777215, 40);
        gbxButton->setAutoFillBackground(false);
        horizontalLayout_2->setContentsMargins(18, 0, 20, 0);
        const struct
        {
            QPushButton** button;
            const char* name;
            const char* icon;
        } buttons[] = {
            {&btnStartAnalysis, "btnStartAnalysis", ":/image/image/kais.png"},
            {&btnStopAnalysis, "btnStopAnalysis", ":/image/image/tingz.png"},
            {&btnRestartAnalysis, "btnRestartAnalysis", ":/image/image/chongxfx.png"},
            {&btnDeleteAnalysis, "btnDeleteAnalysis", ":/image/image/shancfx.png"},
            {&btnSubmitAnalysis, "btnSubmitAnalysis", ":/image/image/tij.png"},
            {&btnPriorityAnalysis, "btnPriorityAnalysis", ":/image/image/zhid.png"},
        };
        for (const auto& entry : buttons) {
            *entry.button = new QPushButton(gbxButton);
            (*entry.button)->setObjectName(QLatin1String(entry.name));
            (*entry.button)->setIcon(QIcon(QLatin1String(entry.icon)));
            (*entry.button)->setIconSize(QSize(16, 16));
            horizontalLayout_2->addWidget(*entry.button);
        }
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        gbxSearch = box(gbxButton, "gbxSearch", horizontalLayout, "horizontalLayout", 0);
        gbxSearch->setFixedSize(217, 26);
        horizontalLayout->setContentsMargins(11, 0, 11, 0);
        searchLineEditAnalysis = new QLineEdit(gbxSearch);
        searchLineEditAnalysis->setObjectName(QStringLiteral("searchLineEditAnalysis"));
        searchLineEditAnalysis->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        horizontalLayout->addWidget(searchLineEditAnalysis);
        btnSearch = new QPushButton(gbxSearch);
        btnSearch->setObjectName(QStringLiteral("btnSearch"));
        btnSearch->setMaximumSize(22, 22);
        btnSearch->setIcon(QIcon(QStringLiteral(":/image/image/sous.png")));
        horizontalLayout->addWidget(btnSearch);
        horizontalLayout_2->addWidget(gbxSearch);
        gridLayout->addWidget(gbxButton, 0, 0);

        gbxHeader = box(form, "gbxHeader", horizontalLayout_5, "horizontalLayout_5", 0);
        gbxHeader->setFixedHeight(41);
        gridLayout->addWidget(gbxHeader, 1, 0);

        analyzeListWidget = new QListWidget(form);
        analyzeListWidget->setObjectName(QStringLiteral("analyzeListWidget"));
        analyzeListWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        analyzeListWidget->setDragDropMode(QAbstractItemView::DropOnly);
        analyzeListWidget->setAlternatingRowColors(false);
        analyzeListWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
        analyzeListWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
        analyzeListWidget->setSelectionRectVisible(false);
        gridLayout->addWidget(analyzeListWidget, 2, 0);

        gbxPageBar = box(form, "gbxPageBar", horizontalLayout_3, "horizontalLayout_3", 0);
        gbxPageBar->setFixedHeight(36);
        horizontalLayout_3->setContentsMargins(16, 0, 16, 0);
        gridLayout->addWidget(gbxPageBar, 3, 0);
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(tr("Form"));
        btnStartAnalysis->setText(tr("start"));
        btnStopAnalysis->setText(tr("stop"));
        btnRestartAnalysis->setText(tr("restart"));
        btnDeleteAnalysis->setText(tr("delete"));
        btnSubmitAnalysis->setText(tr("commit"));
        btnPriorityAnalysis->setText(tr("priority"));
        searchLineEditAnalysis->setPlaceholderText(tr("search"));
        btnSearch->setToolTip(tr("Search"));
    }

private:
    static QGroupBox* box(QWidget* parent, const char* name, QHBoxLayout*& layout, const char* layoutName, int spacing)
    {
        auto* group = new QGroupBox(parent);
        group->setObjectName(QLatin1String(name));
        layout = new QHBoxLayout(group);
        layout->setObjectName(QLatin1String(layoutName));
        layout->setSpacing(spacing);
        layout->setContentsMargins(0, 0, 0, 0);
        return group;
    }
};

kiln_sceneanalysis_widget::kiln_sceneanalysis_widget(QWidget* parent)
    : QWidget(nullptr)
    , m_ui(std::make_unique<Ui_wgtSceneAnalysis>())
    , m_parentWidget(parent)
{
    m_ui->setupUi(this);
    m_messageBox = new kiln_messagebox_dialog(m_parentWidget);
    if (m_parentWidget)
        m_parentWidget->installEventFilter(this);
    m_service = new kiln_sceneanalysis;
    m_table = new kiln_scene_table(&m_service->data(), m_service->resultWriter(), m_ui->gbxHeader, m_ui->gbxPageBar,
                                   m_ui->analyzeListWidget, m_parentWidget);
    // The clipboard is only watched, never cleared: what the user copied elsewhere stays theirs.
    m_clipboard = QGuiApplication::clipboard();
    m_clipboardArmed = false;
    connectToolbar();
    connectService();
    connectTable();
    connect(m_clipboard, SIGNAL(dataChanged()), this, SLOT(updateClipboard()));
}

kiln_sceneanalysis_widget::~kiln_sceneanalysis_widget()
{
    disconnect(m_service, SIGNAL(sigRaiseErrorMsgBox(QString)), this, SLOT(onRaiseErrorMsgBox(QString)));
    delete m_messageBox;
    // The table reads the service's data: it goes first.
    delete m_table;
    delete m_service;
}

void kiln_sceneanalysis_widget::connectToolbar()
{
    connect(m_ui->btnSearch, SIGNAL(clicked()), this, SLOT(onSearchScene()));
    connect(m_ui->searchLineEditAnalysis, SIGNAL(returnPressed()), this, SLOT(onSearchScene()));
    connect(m_ui->btnDeleteAnalysis, SIGNAL(clicked()), m_table, SLOT(remove()));
    connect(m_ui->btnSubmitAnalysis, SIGNAL(clicked()), m_table, SLOT(commit()));
    connect(m_ui->btnStartAnalysis, SIGNAL(clicked()), m_table, SLOT(start()));
    connect(m_ui->btnStopAnalysis, SIGNAL(clicked()), m_table, SLOT(pause()));
    connect(m_ui->btnRestartAnalysis, SIGNAL(clicked()), m_table, SLOT(restart()));
    connect(m_ui->btnPriorityAnalysis, SIGNAL(clicked()), m_table, SLOT(priority()));
}

void kiln_sceneanalysis_widget::connectService()
{
    kiln_sceneanalysis* s = m_service;
    kiln_scene_table* t = m_table;
    connect(this, SIGNAL(sigScanDrop(QStringList, QString)), s, SLOT(onScanDrop(QStringList, QString)));
    connect(this, SIGNAL(sigProjectChanged()), t, SLOT(projListChanged()));
    connect(this, SIGNAL(sigShowProjectInfo(kiln_general_types::Project)), s,
            SIGNAL(sigShowProjectInfo(kiln_general_types::Project)));
    connect(this, SIGNAL(sigCurrentProjChangedEnd(QString)), s, SIGNAL(sigCurrentProjChangedEnd(QString)));
    connect(this, SIGNAL(sigAddExtendedAnalysis(int, QString)), s, SLOT(onExtendedAnalysis(int, QString)));
    connect(this, SIGNAL(sigResize(int)), t, SIGNAL(sigResize(int)));
    connect(this, SIGNAL(sigSearchScene(QString)), t, SLOT(search(QString)));
    connect(s, SIGNAL(sigAnalysisCreate(kiln_scene_types::Scene)), t, SLOT(addScene(kiln_scene_types::Scene)));
    connect(s, SIGNAL(sigAnalysisUpdate(kiln_scene_types::Scene)), t, SLOT(sceneChanged(kiln_scene_types::Scene)));
    connect(s, SIGNAL(sigAnalysisEnd(kiln_scene_types::Scene)), t, SLOT(sceneEnd(kiln_scene_types::Scene)));
    connect(s, SIGNAL(sigAnalysisError(kiln_scene_types::Scene)), t, SLOT(sceneError(kiln_scene_types::Scene)));
    connect(s, SIGNAL(sigLoadSceneForUi(QList<kiln_scene_types::Scene>)), t,
            SLOT(onLoadScene(QList<kiln_scene_types::Scene>)), Qt::QueuedConnection);
    connect(s, SIGNAL(sigGeneralSetChanged(kiln_general_types::GeneralSet)), t,
            SLOT(generalSetChanged(kiln_general_types::GeneralSet)));
    connect(s, SIGNAL(sigUiRefresh()), t, SLOT(onRefresh()));
    connect(s, SIGNAL(sigClearEnd()), t, SLOT(clear()));
    connect(s, SIGNAL(sigAnalysisHelperProgress(kiln_scene_types::Scene)), t,
            SLOT(progressScene(kiln_scene_types::Scene)));
    connect(s, SIGNAL(sigRaiseErrorMsgBox(QString)), this, SLOT(onRaiseErrorMsgBox(QString)));
    connect(s, SIGNAL(sigCreateProject(kiln_general_types::Project, bool)), this, SIGNAL(sigProjectChanged()));
    connect(s, SIGNAL(sigRemoveProject(kiln_general_types::Project)), this, SIGNAL(sigProjectChanged()));
    connect(s, SIGNAL(sigCurrentProjChanged(QString)), this, SLOT(setCurrentProj(QString)));
    connect(s, SIGNAL(sigLoadProject(QList<kiln_general_types::Project>)), this, SIGNAL(sigProjectChanged()));
    connect(s, SIGNAL(sigExtendedAnalysisReply(int, QString)), this, SIGNAL(sigExtendedAnalysisReply(int, QString)));
    connect(s, SIGNAL(sigDuplicateJobRep2ParamSetSA(kiln_scene_types::Scene, kiln_scene_types::Project)), t,
            SLOT(onDuplicateJobRep2ParamSetST(kiln_scene_types::Scene, kiln_scene_types::Project)));
}

void kiln_sceneanalysis_widget::connectTable()
{
    kiln_sceneanalysis* s = m_service;
    kiln_scene_table* t = m_table;
    connect(t, SIGNAL(sigParamSetEnd(kiln_scene_types::Scene)), s, SLOT(onUpdate(kiln_scene_types::Scene)));
    connect(t, SIGNAL(sigRemoveScene(QList<kiln_scene_types::Scene>)), s,
            SLOT(onRemove(QList<kiln_scene_types::Scene>)));
    connect(t, SIGNAL(sigSceneCountChanged(int)), s, SIGNAL(sigSceneCountChanged(int)));
    connect(t, SIGNAL(sigUpload(QList<kiln_scene_types::Scene>)), s, SLOT(onPreCommit(QList<kiln_scene_types::Scene>)));
    connect(t, SIGNAL(sigStartScene(QList<kiln_scene_types::Scene>)), s,
            SLOT(onStartScene(QList<kiln_scene_types::Scene>)));
    connect(t, SIGNAL(sigPauseScene(QList<kiln_scene_types::Scene>)), s,
            SLOT(onPauseScene(QList<kiln_scene_types::Scene>)));
    connect(t, SIGNAL(sigRestartScene(QList<kiln_scene_types::Scene>)), s,
            SLOT(onRestartScene(QList<kiln_scene_types::Scene>)));
    connect(t, SIGNAL(sigPriorityScene(QList<kiln_scene_types::Scene>)), s,
            SLOT(onPriority(QList<kiln_scene_types::Scene>)));
    connect(t, SIGNAL(sigProjListChanged(QVariantList)), s, SIGNAL(sigProjListChanged(QVariantList)));
    connect(t, SIGNAL(sigClear()), s, SLOT(onClear()));
    connect(t, SIGNAL(sigNomoreWarning(kiln_scene_types::Scene)), s, SLOT(onReset(kiln_scene_types::Scene)));
    connect(t, SIGNAL(sigCopyCmdline(kiln_scene_types::Scene)), s, SLOT(onBuildCmd(kiln_scene_types::Scene)));
    connect(t, SIGNAL(sigCommitCopyScene(kiln_scene_types::Scene)), s,
            SLOT(onCommitCopyScene(kiln_scene_types::Scene)));
}

void kiln_sceneanalysis_widget::handleInputFiles(QStringList files)
{
    chooseProjectAndScan(files, false);
}

void kiln_sceneanalysis_widget::chooseProjectAndScan(const QStringList& files, bool dropped)
{
    const kiln_projectchoice choice = kiln_projectprompt::ask(*m_service, m_parentWidget, dropped);
    if (!choice.scan)
        return;
    if (choice.stopPrompting)
        Q_EMIT sigDonotShowSelectProjDlg(QStringLiteral("ShowSelectProjDialog"), QVariant(false));
    Q_EMIT sigScanDrop(files, choice.projectId);
}

QStringList kiln_sceneanalysis_widget::localFiles(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls)
        files.append(url.toLocalFile());
    return files;
}

void kiln_sceneanalysis_widget::dragEnterEvent(QDragEnterEvent* event)
{
    m_enteredFiles.clear();
    if (event->mimeData()->hasFormat(QLatin1String(kUriList))) {
        // Read while the drag's source still runs: another program hands its data over only while it runs, and
        // one that ends right after the drop leaves the drop event an announced but empty list.
        m_enteredFiles = localFiles(event->mimeData()->urls());
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void kiln_sceneanalysis_widget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kUriList))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void kiln_sceneanalysis_widget::dropEvent(QDropEvent* event)
{
    // The paths the drag brought in are the drop's: its data is not asked for again. Every look at another
    // program's data goes to that program and waits for its answer, and a program that quits right after its drop
    // never gives one. The drop ends here, before any prompt, for the same reason.
    QStringList files;
    files.swap(m_enteredFiles);
    if (files.isEmpty()) {
        if (!event->mimeData()->hasFormat(QLatin1String(kUriList))) {
            event->ignore();
            return;
        }
        files = localFiles(event->mimeData()->urls());
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (files.isEmpty()) {
        m_service->log(kiln_log::Warning, QStringLiteral("a drop brought no file: its source gave no paths"),
                       KILN_LOG_HERE);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, files] { chooseProjectAndScan(files, true); }, Qt::QueuedConnection);
}

void kiln_sceneanalysis_widget::updateClipboard()
{
    if (!m_clipboardArmed)
        return;
    // At most one clipboard change is taken per activation of the main window.
    m_clipboardArmed = false;
    const QMimeData* mime = m_clipboard->mimeData();
    if (!m_service->general().clipboardsubmitting || !mime || !mime->hasFormat(QLatin1String(kUriList)))
        return;
    chooseProjectAndScan(localFiles(mime->urls()), false);
}

void kiln_sceneanalysis_widget::onActiveStateChange()
{
    m_clipboardArmed = true;
}

void kiln_sceneanalysis_widget::onMinimizedStateChange()
{
    m_clipboardArmed = false;
}

void kiln_sceneanalysis_widget::setCurrentProj(QString id)
{
    kiln_scene_types::SceneData& data = m_service->data();
    {
        const QMutexLocker lock(&data.settingsLock);
        for (const kiln_general_types::Project& project : qAsConst(data.projects)) {
            if (project.ProjId == id) {
                data.current = project;
                break;
            }
        }
    }
    Q_EMIT sigCurrentProjChangedEnd(id);
}

void kiln_sceneanalysis_widget::onSearchScene()
{
    Q_EMIT sigSearchScene(m_ui->searchLineEditAnalysis->text());
}

void kiln_sceneanalysis_widget::onRaiseErrorMsgBox(QString text)
{
    if (!m_messageBox)
        return;
    m_messageBox->setText(text);
    // A notice of the start-up comes before the main window is shown: shown now, the window would cover it
    // (without a window manager, and with one that stacks a transient only over a mapped parent).
    if (m_parentWidget && !m_parentWidget->isVisible()) {
        m_noticeWaitsForWindow = true;
        return;
    }
    showNotice();
}

void kiln_sceneanalysis_widget::showNotice()
{
    m_noticeWaitsForWindow = false;
    // The box is reused: it takes the height its new text needs, so no line is cut.
    m_messageBox->adjustSize();
    if (!m_messageBox->isVisible())
        m_messageBox->show();
    m_messageBox->raise();
    m_messageBox->activateWindow();
}

bool kiln_sceneanalysis_widget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parentWidget && event->type() == QEvent::Show && m_noticeWaitsForWindow)
        QTimer::singleShot(0, this, [this] {
            if (m_noticeWaitsForWindow && m_parentWidget->isVisible())
                showNotice();
        });
    return QWidget::eventFilter(watched, event);
}

void kiln_sceneanalysis_widget::onChangedSkin()
{
    QFile sheet(QStringLiteral(":/qss/sceneAnalysis.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    m_messageBox->changeSkin(true);
    Q_EMIT m_table->sigChangedSkin();
    Q_EMIT sigResize(width());
}

void kiln_sceneanalysis_widget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT sigResize(event->size().width());
}

void kiln_sceneanalysis_widget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        m_table->resetStateFilter();
    }
    QWidget::changeEvent(event);
}
