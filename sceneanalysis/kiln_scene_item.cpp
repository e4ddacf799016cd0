#include "kiln_scene_item.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPushButton>
#include <QStyle>
#include <QTextCodec>

#include "kiln_messagebox_dialog.h"
#include "kiln_paramset.h"
#include "kiln_prerender.h"
#include "kiln_scene_headerview.h"
#include "kiln_scene_queues.h"
#include "kiln_scene_table.h"
#include "kiln_warning_info.h"

using kiln_scene_types::Scene;

namespace {

const char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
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

/// Sets a dynamic property and, when it changed, polishes the widget again so that property selectors apply.
void setStyleProperty(QWidget* widget, const char* name, const QString& value)
{
    if (widget->property(name).toString() == value && widget->property(name).isValid())
        return;
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

/// What one label's text is cut to: its font, the room and the text.
struct ElideKey
{
    QFont font;
    int width;
    QString text;
    bool operator==(const ElideKey& other) const
    {
        return width == other.width && text == other.text && font == other.font;
    }
};

uint qHash(const ElideKey& key, uint seed = 0)
{
    return ::qHash(key.text, seed) ^ ::qHash(key.width, seed) ^ ::qHash(key.font, seed);
}

/// @p text cut with an ellipsis to @p width in @p label's font. The rows of a page share project names, states and
/// times, and a page change sets every row again, so cut texts are kept (by font and width) instead of laid out anew.
QString elidedText(const QLabel* label, const QString& text, int width)
{
    const int kMaxKept = 4096;
    static QHash<ElideKey, QString> kept;
    if (text.isEmpty())
        return text;
    ElideKey key{label->font(), width, text};
    const auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return found.value();
    if (kept.size() >= kMaxKept)
        kept.clear();
    const QString elided = label->fontMetrics().elidedText(text, Qt::ElideRight, width);
    kept.insert(std::move(key), elided);
    return elided;
}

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
    QLabel* label_anaIcon = nullptr;
    QLabel* label_anaState = nullptr;
    QGroupBox* gbx_startTime = nullptr;
    QLabel* label_startTime = nullptr;
    QGroupBox* gbx_result = nullptr;
    QPushButton* btn_icon = nullptr;
    QPushButton* btn_result = nullptr;
    QPushButton* btn_resultDetail = nullptr;
    QPushButton* btn_set = nullptr;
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
        horizontalLayout_6->addWidget(chb_scene);
        horizontalLayout_6->addWidget(label_projName);
        horizontalLayout_2->addLayout(horizontalLayout_6);

        QHBoxLayout* cell = nullptr;
        gbx_sceneName = cellBox("gbx_sceneName", groupBox, cell, "horizontalLayout_7", 0);
        label_sceneName = addLabel(gbx_sceneName, cell, "label_sceneName");
        cell->addStretch();
        horizontalLayout_2->addWidget(gbx_sceneName);

        gbx_state = cellBox("gbx_state", groupBox, cell, "horizontalLayout_4", 5);
        label_anaIcon = addLabel(gbx_state, cell, "label_anaIcon");
        label_anaState = addLabel(gbx_state, cell, "label_anaState");
        cell->addStretch();
        horizontalLayout_2->addWidget(gbx_state);

        gbx_startTime = cellBox("gbx_startTime", groupBox, cell, "horizontalLayout_8", 0);
        label_startTime = addLabel(gbx_startTime, cell, "label_startTime");
        cell->addStretch();
        horizontalLayout_2->addWidget(gbx_startTime);

        gbx_result = cellBox("gbx_result", groupBox, cell, "horizontalLayout_3", 6);
        cell->setContentsMargins(2, 0, 0, 0);
        btn_icon = addButton(gbx_result, cell, "btn_icon");
        btn_icon->setIcon(QIcon(QStringLiteral(":/image/image/sanjts.png")));
        btn_icon->setIconSize(QSize(17, 15));
        btn_result = addButton(gbx_result, cell, "btn_result");
        btn_result->setIconSize(QSize(17, 15));
        btn_resultDetail = addButton(gbx_result, cell, "btn_resultDetail");
        btn_resultDetail->setCursor(Qt::PointingHandCursor);
        btn_set = addButton(gbx_result, cell, "btn_set");
        btn_set->setCursor(Qt::PointingHandCursor);
        cell->addStretch();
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
        btn_result->setText(QCoreApplication::translate("kiln_sceneitem_widget", "-"));
        btn_set->setText(QCoreApplication::translate("kiln_sceneitem_widget", "param set"));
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
    static QLabel* addLabel(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        layout->addWidget(label);
        return label;
    }
    static QPushButton* addButton(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* button = new QPushButton(parent);
        button->setObjectName(QLatin1String(name));
        layout->addWidget(button);
        return button;
    }
};

kiln_scene_item::kiln_scene_item(kiln_scene_table* table, const Scene& scene, kiln_scene_types::SceneData* data,
                                 kiln_scene_headerview* header, QWidget* parentWidget)
    : QWidget(nullptr)
    , m_parentWidget(parentWidget)
    , m_ui(std::make_unique<Ui_kiln_sceneitem_widget>())
    , m_table(table)
    , m_header(header)
    , m_data(data)
{
    m_ui->setupUi(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_ui->chb_scene->setChecked(m_header && m_header->isChecked());
    m_ui->chb_scene->installEventFilter(this);
    if (m_header)
        connect(m_header, &kiln_scene_headerview::sigColumnWidthChanged, this, &kiln_scene_item::adjustUi);
    connect(m_ui->btn_priority, &QPushButton::clicked, this, &kiln_scene_item::onPriority);
    connect(m_ui->btn_delete, &QPushButton::clicked, this, &kiln_scene_item::onRemove);
    connect(m_ui->btn_resultDetail, &QPushButton::clicked, this, &kiln_scene_item::showMore);
    connect(m_ui->btn_set, &QPushButton::clicked, this, &kiln_scene_item::onParamset);
    connect(m_ui->btn_commit, &QPushButton::clicked, this, &kiln_scene_item::onCommit);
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

Qt::CheckState kiln_scene_item::checkState() const
{
    return m_ui->chb_scene->checkState();
}

void kiln_scene_item::setChecked(bool checked)
{
    m_ui->chb_scene->setChecked(checked);
}

void kiln_scene_item::setScene(Scene scene)
{
    if (m_scene.CompressState == 2 && scene.AnalysisStatus == 8)
        scene.AnalysisStatus = 9;
    if (scene.CompressState == 2) {
        const QString progress = m_scene.ProgressText;
        m_scene = scene;
        m_scene.ProgressText = progress;
    } else {
        m_scene = scene;
    }
    onUpdateResult();
    updateUi();
    adjustUi();
}

void kiln_scene_item::setResultText(const QString& text)
{
    m_ui->btn_result->setText(text);
}

void kiln_scene_item::updateUi()
{
    m_ui->label_projName->setText(m_scene.ProjName);
    m_ui->label_sceneName->setText(m_scene.SceneName);
    m_ui->label_sceneName->setToolTip(m_scene.SceneFile.path);
    m_ui->label_startTime->setText(m_scene.StartTime.toString(QLatin1String(kTimeFormat)));

    const StatusText status = analysisStatusText(m_scene.AnalysisStatus);
    m_ui->label_anaIcon->setVisible(!status.iconType.isEmpty());
    setStyleProperty(m_ui->label_anaIcon, "icon_type", status.iconType);
    m_ui->label_anaState->setText(status.text);
    setStyleProperty(m_ui->label_anaState, "color_type", status.colorType);

    bool allowed = true;
    const ResultText result = analysisResultText(m_scene, &allowed);
    m_ui->btn_set->setVisible(general().setargument && allowed);
    m_ui->btn_icon->setVisible(result.showIcon);
    m_ui->btn_resultDetail->setVisible(result.showDetail);
    m_ui->btn_resultDetail->setText(result.detailText);
    m_ui->btn_result->setVisible(!result.text.isEmpty() && m_scene.AnalysisStatus != 3);
    if (m_scene.AnalysisStatus == 2) {
        m_progressFrozen = false;
        setResultText(m_scene.ProgressText);
    } else if (m_scene.AnalysisStatus == 1) {
        setResultText(result.text);
    } else {
        m_progressFrozen = true;
        setResultText(result.text);
    }
}

void kiln_scene_item::onUpdateResult()
{
    fillPreRenderFrames(m_scene, general().prerender ? 1 : 0);
}

void kiln_scene_item::adjustUi()
{
    if (m_header) {
        QWidget* cells[] = {m_ui->chb_scene,     m_ui->label_projName, m_ui->gbx_sceneName, m_ui->gbx_state,
                            m_ui->gbx_startTime, m_ui->gbx_result,     m_ui->gbx_oper};
        for (int column = 0; column < 7; ++column)
            cells[column]->setFixedWidth(m_header->columnWidth(column));
    }
    const auto elide = [](QLabel* label, const QString& text, int width) {
        label->setText(elidedText(label, text, width - 15));
    };
    elide(m_ui->label_projName, m_scene.ProjName, m_ui->label_projName->width());
    elide(m_ui->label_sceneName, m_scene.SceneName, m_ui->gbx_sceneName->width());
    elide(m_ui->label_startTime, m_scene.StartTime.toString(QLatin1String(kTimeFormat)), m_ui->gbx_startTime->width());
    // The state shares its cell, as wide as the header's column, with the state icon; the whole text stays in the
    // tool tip.
    const QString state = analysisStatusText(m_scene.AnalysisStatus).text;
    m_ui->label_anaState->setToolTip(state);
    // The result's picture stands for the state it marks.
    m_ui->btn_icon->setToolTip(state);
    if (!m_header)
        return;
    QLabel* icon = m_ui->label_anaIcon;
    const int iconWidth =
        icon->isVisibleTo(m_ui->gbx_state) ? qMax(icon->sizeHint().width(), icon->minimumWidth()) + 5 : 0;
    elide(m_ui->label_anaState, state, m_ui->gbx_state->width() - iconWidth);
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
        kiln_warning_info dialog(settings.uploadsenceonly, settings.maxpackagetype, m_parentWidget);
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
    return QWidget::eventFilter(watched, event);
}

void kiln_scene_item::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void kiln_scene_item::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateUi();
        adjustUi();
        m_ui->btn_set->setText(QCoreApplication::translate("kiln_scene_item", "param set"));
        m_ui->retranslateTips();
    }
    QWidget::changeEvent(event);
}
