#include "kiln_scene_item.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPushButton>
#include <QTextCodec>
#include <QToolTip>

#include "kiln_messagebox_dialog.h"
#include "kiln_paramset.h"
#include "kiln_prerender.h"
#include "kiln_scene_cells.h"
#include "kiln_scene_elision.h"
#include "kiln_scene_headerview.h"
#include "kiln_scene_queues.h"
#include "kiln_scene_table.h"
#include "kiln_warning_info.h"

using kiln_scene_cut::CutFor;
using kiln_scene_cut::ElisionCache;
using kiln_scene_types::Scene;

namespace {

const char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
const int kCellPadding = 15; ///< what a text cell keeps free beside its text
const int kErrorBoxWidth = 526;
const quint32 kWarningClass = 0x20000000u;

QGroupBox* cellBox(const char* name, QWidget* parent, QHBoxLayout*& layout, const char* layoutName, int spacing)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    layout = new QHBoxLayout(box);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return box;
}

/**
 * One label's text cut with an ellipsis to the room it has. A page change shows other scenes in the same rows, and
 * many texts (project, state, time) are the ones the row showed before: the label is set only when the text, the
 * room or the label's font changed.
 */
class ElidedText
{
public:
    void show(QLabel* label, const QString& text, int width)
    {
        if (m_last.changed(text, width, label->font()))
            label->setText(ElisionCache::of(m_last.font()).elided(text, width));
    }

private:
    CutFor m_last;
};

/**
 * Whether an assistive tool reads the window, kept up to date as tools come and go. Qt builds a widget's accessible
 * description from its tool tip; the row's cut cells give their tips only when asked, so the row sets their
 * descriptions itself, and only while a tool reads them: each description set sends an event of its own.
 */
class AccessibilityWatch : public QAccessible::ActivationObserver
{
public:
    explicit AccessibilityWatch(std::function<void()> changed)
        : m_changed(std::move(changed))
        , m_active(QAccessible::isActive())
    {
        QAccessible::installActivationObserver(this);
    }
    ~AccessibilityWatch() override { QAccessible::removeActivationObserver(this); }
    Q_DISABLE_COPY_MOVE(AccessibilityWatch)

    bool isActive() const { return m_active; }
    void accessibilityActiveChanged(bool active) override
    {
        m_active = active;
        m_changed();
    }

private:
    const std::function<void()> m_changed;
    bool m_active = false;
};

} // namespace

/// The row's form "kiln_sceneitem_widget", built in code; texts are translated in that context.
class Ui_kiln_sceneitem_widget
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QCheckBox* chb_scene = nullptr;
    QLabel* label_projName = nullptr;
    QGroupBox* gbx_sceneName = nullptr;
    QLabel* label_sceneName = nullptr;
    QGroupBox* gbx_state = nullptr;
    kiln_scene_state_cell* stateCell = nullptr;
    QGroupBox* gbx_startTime = nullptr;
    QLabel* label_startTime = nullptr;
    QGroupBox* gbx_result = nullptr;
    kiln_scene_result_cell* resultCell = nullptr;
    QGroupBox* gbx_oper = nullptr;
    QPushButton* btn_commit = nullptr;
    QPushButton* btn_priority = nullptr;
    QPushButton* btn_delete = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("kiln_sceneitem_widget"));
        form->resize(834, 27);
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        groupBox = new QGroupBox(form);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        horizontalLayout->addWidget(groupBox);
        horizontalLayout_2 = new QHBoxLayout(groupBox);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);

        horizontalLayout_6 = new QHBoxLayout();
        horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
        horizontalLayout_6->setSpacing(3);
        chb_scene = new QCheckBox(groupBox);
        chb_scene->setObjectName(QStringLiteral("chb_scene"));
        chb_scene->setTristate(false);
        label_projName = new QLabel(groupBox);
        label_projName->setObjectName(QStringLiteral("label_projName"));
        label_projName->setTextFormat(Qt::PlainText);
        horizontalLayout_6->addWidget(chb_scene);
        horizontalLayout_6->addWidget(label_projName);
        horizontalLayout_2->addLayout(horizontalLayout_6);

        QHBoxLayout* cell = nullptr;
        gbx_sceneName = cellBox("gbx_sceneName", groupBox, cell, "horizontalLayout_7", 0);
        label_sceneName = addLabel(gbx_sceneName, cell, "label_sceneName");
        cell->addStretch();
        horizontalLayout_2->addWidget(gbx_sceneName);

        gbx_state = cellBox("gbx_state", groupBox, cell, "horizontalLayout_4", 5);
        stateCell = new kiln_scene_state_cell(gbx_state);
        cell->addWidget(stateCell);
        horizontalLayout_2->addWidget(gbx_state);

        gbx_startTime = cellBox("gbx_startTime", groupBox, cell, "horizontalLayout_8", 0);
        label_startTime = addLabel(gbx_startTime, cell, "label_startTime");
        cell->addStretch();
        horizontalLayout_2->addWidget(gbx_startTime);

        gbx_result = cellBox("gbx_result", groupBox, cell, "horizontalLayout_3", 6);
        cell->setContentsMargins(2, 0, 0, 0);
        resultCell = new kiln_scene_result_cell(gbx_result);
        cell->addWidget(resultCell);
        horizontalLayout_2->addWidget(gbx_result);

        gbx_oper = cellBox("gbx_oper", groupBox, cell, "horizontalLayout_5", 10);
        gbx_oper->setFixedWidth(100);
        cell->setContentsMargins(16, 0, 16, 0);
        for (QPushButton** button : {&btn_commit, &btn_priority, &btn_delete}) {
            const char* name = button == &btn_commit     ? "btn_commit"
                               : button == &btn_priority ? "btn_priority"
                                                         : "btn_delete";
            *button = addButton(gbx_oper, cell, name);
            (*button)->setIconSize(QSize(16, 16));
        }
        horizontalLayout_2->addWidget(gbx_oper);
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("kiln_sceneitem_widget", "Form"));
        resultCell->setParamSetText(QCoreApplication::translate("kiln_sceneitem_widget", "param set"));
        retranslateTips();
    }

    /// The row's picture buttons are named as the same actions in the row menu.
    void retranslateTips()
    {
        btn_commit->setToolTip(QCoreApplication::translate("kiln_scene_table", "commit"));
        btn_priority->setToolTip(QCoreApplication::translate("kiln_scene_table", "priority"));
        btn_delete->setToolTip(QCoreApplication::translate("kiln_scene_table", "delete"));
    }

private:
    template <typename Label = QLabel> static Label* addLabel(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* label = new Label(parent);
        label->setObjectName(QLatin1String(name));
        // Scene and project names come from files and the service: shown as they are, never as markup.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        return label;
    }
    static QPushButton* addButton(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* button = new QPushButton(parent);
        button->setObjectName(QLatin1String(name));
        // A row is never part of a dialog, so no button of it is a dialog's default; said once, a button need not
        // look for a dialog among its parents each time it is measured.
        button->setAutoDefault(false);
        layout->addWidget(button);
        return button;
    }
};

/// What the row's cells show now, so that the next scene changes only the cells whose content differs.
class kiln_scene_item::ShownCells
{
public:
    ElidedText project;
    ElidedText sceneName;
    ElidedText startTime;
    std::optional<QDateTime> time; ///< the start time that timeText was made of
    QString timeText;

    /// The state's texts, translated once per language: a page change asks for each row's state.
    const StatusText& status(int state)
    {
        if (state < 0 || state >= int(m_states.size())) {
            m_otherState = analysisStatusText(state);
            return m_otherState;
        }
        auto& kept = m_states[size_t(state)];
        if (!kept)
            kept = analysisStatusText(state);
        return *kept;
    }
    /// The result cell's texts of @p scene and whether its parameters may be set. Only failures and warnings are
    /// texts of their scene; the other states' texts are translated once per language.
    const ResultText& resultOf(const kiln_scene_types::Scene& scene, bool& paramAllowed)
    {
        const int state = scene.AnalysisStatus;
        if (state == 4 || state == 7 || state < 0 || state >= int(m_results.size())) {
            m_other.result = analysisResultText(scene, &m_other.paramAllowed);
            paramAllowed = m_other.paramAllowed;
            return m_other.result;
        }
        auto& kept = m_results[size_t(state)];
        if (!kept) {
            kept.emplace();
            kept->result = analysisResultText(scene, &kept->paramAllowed);
        }
        paramAllowed = kept->paramAllowed;
        return kept->result;
    }
    /// The language changed: the states are translated again when next shown.
    void retranslated()
    {
        for (auto& kept : m_states)
            kept.reset();
        for (auto& kept : m_results)
            kept.reset();
    }

    std::unique_ptr<AccessibilityWatch> accessibility;

private:
    struct Result
    {
        ResultText result;
        bool paramAllowed = false;
    };
    std::array<std::optional<StatusText>, 10> m_states;
    StatusText m_otherState;
    std::array<std::optional<Result>, 10> m_results;
    Result m_other;
};

kiln_scene_item::kiln_scene_item(kiln_scene_table* table, const Scene& scene, kiln_scene_types::SceneData* data,
                                 kiln_cleaned_result_writer& resultWriter, kiln_scene_headerview* header,
                                 QWidget* parentWidget)
    : QWidget(nullptr)
    , m_parentWidget(parentWidget)
    , m_ui(std::make_unique<Ui_kiln_sceneitem_widget>())
    , m_shown(std::make_unique<ShownCells>())
    , m_table(table)
    , m_header(header)
    , m_data(data)
    , m_resultWriter(resultWriter)
{
    m_ui->setupUi(this);
    // Safe areas are margins of a whole window (a phone's notch); a row deep inside the list has none of its own,
    // and each text change of a cell would otherwise look up its window's margins.
    for (QWidget* part : findChildren<QWidget*>())
        part->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_ui->chb_scene->setChecked(m_header && m_header->isChecked());
    m_ui->chb_scene->installEventFilter(this);
    // The row gives these cells' tips when they are asked for (see tipOf).
    m_ui->label_sceneName->installEventFilter(this);
    m_shown->accessibility = std::make_unique<AccessibilityWatch>([this] { describeCells(); });
    if (m_header)
        connect(m_header, &kiln_scene_headerview::sigColumnWidthChanged, this, &kiln_scene_item::adjustUi);
    connect(m_ui->btn_priority, &QPushButton::clicked, this, &kiln_scene_item::onPriority);
    connect(m_ui->btn_delete, &QPushButton::clicked, this, &kiln_scene_item::onRemove);
    connect(m_ui->resultCell, &kiln_scene_result_cell::detailClicked, this, &kiln_scene_item::showMore);
    connect(m_ui->resultCell, &kiln_scene_result_cell::paramSetClicked, this, &kiln_scene_item::onParamset);
    connect(m_ui->btn_commit, &QPushButton::clicked, this, &kiln_scene_item::onCommit);
    setCellWidths();
    setScene(scene);
}

kiln_scene_item::~kiln_scene_item() = default;

kiln_general_types::GeneralSet kiln_scene_item::general() const
{
    if (!m_data)
        return {};
    const QMutexLocker lock(&m_data->settingsLock);
    return m_data->general;
}

bool kiln_scene_item::generalFlag(bool kiln_general_types::GeneralSet::*flag) const
{
    if (!m_data)
        return false;
    const QMutexLocker lock(&m_data->settingsLock);
    return m_data->general.*flag;
}

Qt::CheckState kiln_scene_item::checkState() const
{
    return m_ui->chb_scene->checkState();
}

void kiln_scene_item::setChecked(bool checked)
{
    m_ui->chb_scene->setChecked(checked);
}

template <typename SceneRecord> void kiln_scene_item::takeScene(SceneRecord&& scene)
{
    const bool wasPacking = m_scene.CompressState == 2;
    if (scene.CompressState == 2) {
        QString progress = std::move(m_scene.ProgressText);
        m_scene = std::forward<SceneRecord>(scene);
        m_scene.ProgressText = std::move(progress);
    } else {
        m_scene = std::forward<SceneRecord>(scene);
    }
    if (wasPacking && m_scene.AnalysisStatus == 8)
        m_scene.AnalysisStatus = 9;
    onUpdateResult();
    updateUi();
}

void kiln_scene_item::setScene(const Scene& scene)
{
    takeScene(scene);
}

void kiln_scene_item::setScene(Scene&& scene)
{
    takeScene(std::move(scene));
}

void kiln_scene_item::setResultText(const QString& text)
{
    m_ui->resultCell->setText(text);
}

int kiln_scene_item::resultCellWidth() const
{
    // Without a header the cell has no set width and the text is shown whole.
    if (!m_header)
        return -1;
    const QWidget* cell = m_ui->gbx_result;
    const QMargins margins = cell->layout()->contentsMargins();
    // The layout lies inside the cell's own frame, as wide as the cell's style draws it.
    return qMax(cell->contentsRect().width() - margins.left() - margins.right(), 0);
}

void kiln_scene_item::showState(const StatusText& status)
{
    // The state shares its cell, as wide as the header's column, with the state's picture; the whole text is the
    // cell's tip. Without a header the cell has no set width and the state is shown whole.
    m_ui->stateCell->setState(status, m_header ? m_ui->gbx_state->width() - kCellPadding : -1);
    m_ui->resultCell->setIconTip(status.text);
}

void kiln_scene_item::updateUi()
{
    const StatusText& status = m_shown->status(m_scene.AnalysisStatus);
    bool allowed = false;
    const ResultText& result = m_shown->resultOf(m_scene, allowed);
    showState(status);
    kiln_scene_result_cell::Parts parts;
    parts.icon = result.showIcon;
    parts.text = !result.text.isEmpty() && m_scene.AnalysisStatus != 3;
    parts.detail = result.showDetail;
    parts.detailText = result.detailText;
    parts.paramSet = allowed && generalFlag(&kiln_general_types::GeneralSet::setargument);
    showResult(parts, result);
    showTexts();
    describeCells();
}

void kiln_scene_item::showResult(const kiln_scene_result_cell::Parts& parts, const ResultText& result)
{
    // A waiting scene keeps taking progress as it was; an analysing one takes it, any other state none.
    if (m_scene.AnalysisStatus == 2)
        m_progressFrozen = false;
    else if (m_scene.AnalysisStatus != 1)
        m_progressFrozen = true;
    const QString& text = m_scene.AnalysisStatus == 2 ? m_scene.ProgressText : result.text;
    m_ui->resultCell->setResult(parts, text, resultCellWidth());
}

void kiln_scene_item::showTexts()
{
    m_shown->project.show(m_ui->label_projName, m_scene.ProjName, m_ui->label_projName->width() - kCellPadding);
    m_shown->sceneName.show(m_ui->label_sceneName, m_scene.SceneName, m_ui->gbx_sceneName->width() - kCellPadding);
    if (m_shown->time != m_scene.StartTime) {
        m_shown->time = m_scene.StartTime;
        m_shown->timeText = m_scene.StartTime.toString(QLatin1String(kTimeFormat));
    }
    m_shown->startTime.show(m_ui->label_startTime, m_shown->timeText, m_ui->gbx_startTime->width() - kCellPadding);
}

void kiln_scene_item::onUpdateResult()
{
    fillPreRenderFrames(m_scene, generalFlag(&kiln_general_types::GeneralSet::prerender) ? 1 : 0);
}

void kiln_scene_item::setCellWidths()
{
    if (!m_header)
        return;
    QWidget* cells[] = {m_ui->chb_scene,     m_ui->label_projName, m_ui->gbx_sceneName, m_ui->gbx_state,
                        m_ui->gbx_startTime, m_ui->gbx_result,     m_ui->gbx_oper};
    // The cells lie side by side, each taking its column's room up to the next column, so each begins where its
    // column does. The check box leaves the row's left frame and the spacing before the project name to them, and
    // is moved in to draw its box under the header's.
    const int indent = checkBoxIndent();
    QMargins margins = m_ui->horizontalLayout_6->contentsMargins();
    if (margins.left() != indent) {
        margins.setLeft(indent);
        m_ui->horizontalLayout_6->setContentsMargins(margins);
    }
    const int leading = m_ui->groupBox->contentsMargins().left() + m_ui->horizontalLayout_6->spacing() + indent;
    for (int column = 0; column < 7; ++column) {
        const int span = m_header->columnSpan(column);
        cells[column]->setFixedWidth(qMax(column == 0 ? span - leading : span, 0));
    }
}

int kiln_scene_item::checkBoxIndent() const
{
    const int headerBox = m_header->checkIndicatorLeft();
    if (headerBox < 0)
        return 0;
    // Where the row's box is drawn without an indent: its cell begins at the row's left frame.
    const int ownBox = m_ui->groupBox->contentsMargins().left()
                       + kiln_scene_headerview::checkIndicatorLeft(m_ui->chb_scene, m_ui->chb_scene);
    // The cell keeps room for the box itself.
    const int room = m_header->columnSpan(0) - m_ui->chb_scene->minimumSizeHint().width();
    return qBound(0, headerBox - ownBox, qMax(room, 0));
}

void kiln_scene_item::adjustUi()
{
    setCellWidths();
    showTexts();
    showState(m_shown->status(m_scene.AnalysisStatus));
    m_ui->resultCell->setCellWidth(resultCellWidth());
}

void kiln_scene_item::checkStateChanged(int state)
{
    m_ui->chb_scene->setChecked(state == Qt::Checked);
}

void kiln_scene_item::onRemove()
{
    Q_EMIT sigRemoveFromTable(m_scene);
}

void kiln_scene_item::onPriority()
{
    Q_EMIT sigPrority(m_scene);
}

void kiln_scene_item::onCommit()
{
    Q_EMIT sigCommit(m_scene);
}

void kiln_scene_item::onCommitCopy(Scene scene)
{
    Q_EMIT sigCommit(scene);
}

void kiln_scene_item::resizeItem(int width)
{
    Q_EMIT sigResizeItem(m_scene.SceneId, width);
}

void kiln_scene_item::showErrorBox(const QString& text, const QString& detail, const QString& hint)
{
    kiln_messagebox_dialog box(m_parentWidget);
    box.setMinimumWidth(kErrorBoxWidth);
    box.setMaximumWidth(kErrorBoxWidth);
    if (!text.isEmpty())
        box.setText(text);
    box.errShow(tr("analysis failed"), detail, hint);
    box.exec();
}

void kiln_scene_item::showMore()
{
    const quint32 code = static_cast<quint32>(m_scene.ErrorCode);
    switch (m_scene.AnalysisStatus) {
    case 7: {
        const kiln_general_types::GeneralSet settings = general();
        kiln_warning_info dialog(m_resultWriter, settings.uploadsenceonly, settings.maxpackagetype, m_parentWidget);
        dialog.execScene(&m_scene);
        checkNoMoreWarning();
        break;
    }
    case 4:
        if ((code & 0x10000004u) == 0x10000004u)
            showErrorBox(QString(), tr("MasterLayer missing please check the scene"),
                         tr("If the modification is still unable to analyze, please contact to the Engineer."));
        else if ((code & 0x10000008u) == 0x10000008u)
            showErrorBox(tr("No renderable layers!"), tr("No renderable layers!"),
                         tr("Please enable at least one render layer!"));
        break;
    case 5:
        Q_EMIT sigRestart({m_scene});
        break;
    default:
        break;
    }
}

void kiln_scene_item::onParamset()
{
    if (m_scene.AnalysisStatus != 3 && m_scene.AnalysisStatus != 7)
        return;
    const kiln_general_types::Project project =
        m_table ? m_table->projectById(m_scene.ProjId) : kiln_general_types::Project();
    kiln_paramset dialog(project, &m_scene, general(), m_parentWidget);
    if (dialog.run() == 1)
        Q_EMIT sigParamSetEnd(m_scene);
    checkNoMoreWarning();
    if (m_scene.CommitAfterApply)
        onCommit();
}

void kiln_scene_item::onDuplicateJobRep2ParamSet(Scene scene, kiln_scene_types::Project project)
{
    kiln_paramset dialog(project, &scene, general(), m_parentWidget);
    if (dialog.run() == 1)
        onCommitCopy(scene);
}

void kiln_scene_item::checkNoMoreWarning()
{
    if ((static_cast<quint32>(m_scene.ErrorCode) & kWarningClass) != 0)
        return;
    if (!m_scene.AnalysisResult.errors.layers.isEmpty() || !m_scene.AnalysisResult.missing_file.isEmpty())
        return;
    m_scene.AnalysisStatus = 3;
    m_scene.ErrorCode = 0;
    m_scene.ErrorMsg.clear();
    Q_EMIT sigNomoreWarning(m_scene);
}

void kiln_scene_item::onAnalysisAss(QString text)
{
    if (m_progressFrozen)
        return;
    m_scene.ProgressText = text;
    setResultText(text);
}

void kiln_scene_item::onUpdateAnalysisProgress()
{
    QFile log(m_scene.ResultFile + QStringLiteral(".log"));
    if (!log.exists() || !log.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextCodec* codec = QTextCodec::codecForName("System");
    const QString text = codec ? codec->toUnicode(log.readAll()) : QString::fromLocal8Bit(log.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty() && m_scene.AnalysisStatus == 2 && !m_progressFrozen)
        setResultText(lines.last());
}

bool kiln_scene_item::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->chb_scene
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // A click on the box is a click on the row: the list's selection decides the check state.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QMouseEvent onRow(mouse->type(), m_ui->chb_scene->mapTo(this, mouse->pos()), mouse->windowPos(),
                          mouse->screenPos(), mouse->button(), mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(this, &onRow);
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const QString tip = tipOf(watched);
        if (!tip.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void kiln_scene_item::describeCells()
{
    describeCell(m_ui->label_sceneName);
}

void kiln_scene_item::describeCell(QWidget* cell)
{
    const bool wanted = m_shown->accessibility && m_shown->accessibility->isActive();
    // Without a tool the cells keep no description, and a page change looks no further.
    if (!wanted && cell->accessibleDescription().isEmpty())
        return;
    const QString description = wanted ? tipOf(cell) : QString();
    if (cell->accessibleDescription() != description)
        cell->setAccessibleDescription(description);
}

QString kiln_scene_item::tipOf(const QObject* cell) const
{
    if (cell == m_ui->label_sceneName)
        return m_scene.SceneFile.path;
    return QString();
}

void kiln_scene_item::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void kiln_scene_item::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->resultCell->setParamSetText(QCoreApplication::translate("kiln_scene_item", "param set"));
        m_shown->retranslated();
        updateUi();
        adjustUi();
        m_ui->retranslateTips();
    }
    QWidget::changeEvent(event);
}
