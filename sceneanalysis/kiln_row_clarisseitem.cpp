#include "kiln_row_clarisseitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>

#include "kiln_numberfield.h"
#include "kiln_paramset_header.h"
#include "kiln_framechecks.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_prerender.h"

using namespace kiln_scene_types;

namespace Ui {

/// The row's form: widgets at fixed places so that the rows line up under the dialog's Clarisse header.
class kiln_row_clarisseitem
{
public:
    QCheckBox* checkBox_row = nullptr;
    QLabel* label_LayerName = nullptr;
    QLabel* label_SubLayerName = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* label_range = nullptr;
    QLineEdit* lineEdit_startFrame = nullptr;
    QLabel* label_22 = nullptr;
    QLineEdit* lineEdit_endFrame = nullptr;
    QLabel* label_interval = nullptr;
    QLineEdit* lineEdit_step = nullptr;
    QComboBox* comboBox_outputType = nullptr;
    QLabel* label_OutputName = nullptr;
    QLabel* label_IsDeepOutput = nullptr;
    QLabel* label_DeepOutputName = nullptr;
    QLabel* label_Format = nullptr;
    QLineEdit* lineEdit_prerend1 = nullptr;
    QLineEdit* lineEdit_prerend2 = nullptr;
    QLineEdit* lineEdit_prerend3 = nullptr;

    void setupUi(QWidget* row)
    {
        row->setObjectName(QStringLiteral("kiln_row_clarisseitem"));
        row->resize(1177, 69);
        // Columns of fixed widths side by side, which the dialog's Clarisse header lines its titles up with.
        auto* columns = new QHBoxLayout(row);
        columns->setContentsMargins(9, 0, 9, 0);
        columns->setSpacing(6);
        checkBox_row = add<QCheckBox>(row, columns, "checkBox_row", 30);
        label_LayerName = add<QLabel>(row, columns, "label_LayerName", 100);
        label_SubLayerName = add<QLabel>(row, columns, "label_SubLayerName", 100);
        groupBox = add<QGroupBox>(row, columns, "groupBox", 0);
        groupBox->setFixedHeight(32);
        auto* frames = new QHBoxLayout(groupBox);
        frames->setContentsMargins(0, 0, 4, 0);
        label_range = add<QLabel>(groupBox, frames, "label_range", 0);
        lineEdit_startFrame = frameEdit(groupBox, frames, "lineEdit_startFrame", 40);
        label_22 = add<QLabel>(groupBox, frames, "label_22", 0);
        label_22->setAlignment(Qt::AlignCenter);
        lineEdit_endFrame = frameEdit(groupBox, frames, "lineEdit_endFrame", 40);
        label_interval = add<QLabel>(groupBox, frames, "label_interval", 0);
        label_interval->setWordWrap(false);
        lineEdit_step = frameEdit(groupBox, frames, "lineEdit_step", 22, 2);
        comboBox_outputType = add<QComboBox>(row, columns, "comboBox_outputType", 60);
        comboBox_outputType->addItems({QString(), QString()});
        label_OutputName = add<QLabel>(row, columns, "label_OutputName", 110);
        label_IsDeepOutput = add<QLabel>(row, columns, "label_IsDeepOutput", 60);
        label_DeepOutputName = add<QLabel>(row, columns, "label_DeepOutputName", 110);
        label_Format = add<QLabel>(row, columns, "label_Format", 60);
        auto* preRender = add<QWidget>(row, columns, "widget_prerender", 0);
        auto* preFrames = new QHBoxLayout(preRender);
        preFrames->setContentsMargins(0, 0, 0, 0);
        preFrames->setSpacing(6);
        for (auto* edit : {&lineEdit_prerend1, &lineEdit_prerend2, &lineEdit_prerend3}) {
            *edit = add<QLineEdit>(preRender, preFrames, "", 42);
            (*edit)->setFixedHeight(20);
            (*edit)->setAlignment(Qt::AlignCenter);
            (*edit)->setPlaceholderText(QStringLiteral("/"));
        }
        lineEdit_prerend1->setObjectName(QStringLiteral("lineEdit_prerend1"));
        lineEdit_prerend2->setObjectName(QStringLiteral("lineEdit_prerend2"));
        lineEdit_prerend3->setObjectName(QStringLiteral("lineEdit_prerend3"));
        columns->addStretch();
        retranslateUi(row);
    }

    void retranslateUi(QWidget* row)
    {
        row->setWindowTitle(QCoreApplication::translate("kiln_row_clarisseitem", "Form"));
        label_range->setText(QCoreApplication::translate("kiln_row_clarisseitem", "Range"));
        label_22->setText(QCoreApplication::translate("kiln_row_clarisseitem", "\357\275\236"));
        label_interval->setText(QCoreApplication::translate("kiln_row_clarisseitem", "Interval"));
        comboBox_outputType->setItemText(0, QCoreApplication::translate("kiln_row_clarisseitem", "yes"));
        comboBox_outputType->setItemText(1, QCoreApplication::translate("kiln_row_clarisseitem", "no"));
    }

private:
    /// A new widget at the end of @p layout, @p width wide (0: as wide as it asks).
    template <typename W> static W* add(QWidget* parent, QHBoxLayout* layout, const char* name, int width)
    {
        auto* widget = new W(parent);
        widget->setObjectName(QString::fromLatin1(name));
        if (width > 0)
            widget->setFixedWidth(width);
        layout->addWidget(widget);
        return widget;
    }
    static QLineEdit* frameEdit(QWidget* parent, QHBoxLayout* layout, const char* name, int width, int digits = 4)
    {
        auto* edit = add<QLineEdit>(parent, layout, name, width);
        kiln_numberfield::fitDigits(edit, digits);
        edit->setAlignment(Qt::AlignCenter);
        edit->setPlaceholderText(QStringLiteral("/"));
        return edit;
    }
};

} // namespace Ui

kiln_row_clarisseitem::kiln_row_clarisseitem(RenderSetting settings, SceneResult result,
                                             kiln_general_types::GeneralSet general, QString imageName, bool subLayer)
    : m_ui(new Ui::kiln_row_clarisseitem)
{
    m_ui->setupUi(this);
    m_frameValidator.reset(new QRegExpValidator(QRegExp(QStringLiteral("^-?[0-9]{0,5}$"))));
    m_stepValidator.reset(new QRegExpValidator(QRegExp(QStringLiteral("[1-9]{1}[0-9]{0,2}$"))));
    for (QLineEdit* edit : {m_ui->lineEdit_startFrame, m_ui->lineEdit_endFrame, m_ui->lineEdit_prerend1,
                            m_ui->lineEdit_prerend2, m_ui->lineEdit_prerend3})
        edit->setValidator(m_frameValidator.get());
    m_ui->lineEdit_step->setValidator(m_stepValidator.get());
    for (QLineEdit* edit : {m_ui->lineEdit_startFrame, m_ui->lineEdit_endFrame, m_ui->lineEdit_step,
                            m_ui->lineEdit_prerend1, m_ui->lineEdit_prerend2, m_ui->lineEdit_prerend3})
        connect(edit, &QLineEdit::editingFinished, this, &kiln_row_clarisseitem::slotEditingFinished);

    kiln_paramset_header::showElided(m_ui->label_SubLayerName, subLayer ? settings.pure_name : QString());
    kiln_paramset_header::showElided(m_ui->label_LayerName, imageName);
    m_ui->comboBox_outputType->setCurrentIndex(settings.save_to_disk.toInt() == 1 ? 0 : 1);
    kiln_paramset_header::showElided(m_ui->label_OutputName, settings.output_name);
    kiln_paramset_header::showElided(m_ui->label_DeepOutputName, settings.save_deep_data_as_name);
    m_ui->label_IsDeepOutput->setText(settings.enable_deep_output);
    m_ui->label_Format->setText(settings.image_format);
    m_ui->lineEdit_startFrame->setText(settings.start_frame);
    m_ui->lineEdit_endFrame->setText(settings.end_frame);
    m_ui->lineEdit_step->setText(settings.by_frame_step);

    m_preRenderWanted = general.prerender;
    if (m_preRenderWanted) {
        QString frames = result.render_setting.pre_frame;
        if (frames.isEmpty() || frames == QLatin1String("false"))
            makePreRenderFrames(settings.start_frame.toInt(), settings.end_frame.toInt(),
                                settings.by_frame_step.toInt(), frames, true);
        setPreRenderFrames(frames);
    }
}

kiln_row_clarisseitem::~kiln_row_clarisseitem() = default;

void kiln_row_clarisseitem::setCheckState(int state, bool notify)
{
    disconnect(m_checkForward);
    m_ui->checkBox_row->setChecked(state == Qt::Checked);
    m_checkForward =
        connect(m_ui->checkBox_row, &QCheckBox::stateChanged, this, &kiln_row_clarisseitem::sigCheckStateChanged);
    if (notify)
        Q_EMIT sigCheckStateChanged(state);
}

bool kiln_row_clarisseitem::isChecked() const
{
    return m_ui->checkBox_row->isChecked();
}

QLineEdit* kiln_row_clarisseitem::preRenderEdit(int index) const
{
    QLineEdit* const edits[] = {m_ui->lineEdit_prerend1, m_ui->lineEdit_prerend2, m_ui->lineEdit_prerend3};
    return edits[index];
}

QStringList kiln_row_clarisseitem::preRenderFrames() const
{
    const QString texts[3] = {preRenderEdit(0)->text(), preRenderEdit(1)->text(), preRenderEdit(2)->text()};
    return kiln_framechecks::preRenderList(texts, true);
}

void kiln_row_clarisseitem::setPreRenderFrames(const QString& text)
{
    QString edits[3];
    if (!kiln_framechecks::splitPreRenderText(text, edits))
        return;
    for (int i = 0; i < 3; ++i)
        preRenderEdit(i)->setText(edits[i]);
}

QString kiln_row_clarisseitem::layerName() const
{
    return m_ui->label_LayerName->text();
}

QString kiln_row_clarisseitem::subLayerName() const
{
    return m_ui->label_SubLayerName->text();
}

QString kiln_row_clarisseitem::outputType() const
{
    return m_ui->comboBox_outputType->currentText();
}

QString kiln_row_clarisseitem::startFrame() const
{
    return m_ui->lineEdit_startFrame->text();
}

QString kiln_row_clarisseitem::endFrame() const
{
    return m_ui->lineEdit_endFrame->text();
}

QString kiln_row_clarisseitem::frameStep() const
{
    return m_ui->lineEdit_step->text();
}

void kiln_row_clarisseitem::showMessage(const char* text)
{
    kiln_messagebox_dialog::showModal(this, tr(text));
}

void kiln_row_clarisseitem::proposePreRenderFrames(int start, int end, int step)
{
    QString frames;
    makePreRenderFrames(start, end, step, frames, true);
    setPreRenderFrames(frames);
}

void kiln_row_clarisseitem::slotEditingFinished()
{
    const int start = m_ui->lineEdit_startFrame->text().toInt();
    const int end = m_ui->lineEdit_endFrame->text().toInt();
    const int step = m_ui->lineEdit_step->text().toInt();
    const QObject* edit = sender();
    if (edit == m_ui->lineEdit_startFrame || edit == m_ui->lineEdit_endFrame || edit == m_ui->lineEdit_step) {
        const auto problem = kiln_framechecks::checkRange(start, end, m_ui->lineEdit_endFrame->text().isEmpty());
        if (problem != kiln_framechecks::RangeProblem::None)
            showMessage(kiln_framechecks::rangeMessage(problem));
        if (m_preRenderWanted && qint64(end) - start <= kiln_framechecks::maxRangeSpan)
            proposePreRenderFrames(start, end, step);
        return;
    }
    const auto* preRender = qobject_cast<const QLineEdit*>(edit);
    if (!preRender || preRender->text().isEmpty() || preRender->text().toInt() <= 0)
        return;
    if (!kiln_framechecks::isRenderedFrame(start, end, step, preRender->text().toInt()))
        showMessage("invalid frame index!");
}

void kiln_row_clarisseitem::slotGlobalSettingChanged(Global_Setting_Frame gsf)
{
    if (!m_ui->checkBox_row->isChecked())
        return;
    if (!gsf.startFrame.isEmpty() && !gsf.endFrame.isEmpty() && !gsf.frameStep.isEmpty()) {
        m_ui->lineEdit_startFrame->setText(gsf.startFrame);
        m_ui->lineEdit_endFrame->setText(gsf.endFrame);
        m_ui->lineEdit_step->setText(gsf.frameStep);
    }
    m_ui->lineEdit_prerend1->setText(gsf.preFrame1);
    m_ui->lineEdit_prerend2->setText(gsf.preFrame2);
    m_ui->lineEdit_prerend3->setText(gsf.preFrame3);
}
