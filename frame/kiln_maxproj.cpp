#include "kiln_maxproj.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "kiln_paths.h"
#include "kiln_types.h"

namespace {

bool s_gpuEnabled = false;

} // namespace

kiln_maxproj::kiln_maxproj(kiln_general_types::Project project, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kiln_max_proj"));
    resize(290, 179);
    setMinimumWidth(283);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_chkDesignSketch = new QCheckBox(this);
    m_chkDesignSketch->setObjectName(QStringLiteral("chkDesignSketch"));
    m_chkDesignSketch->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_chkDesignSketch->setMinimumHeight(30);
    layout->addWidget(m_chkDesignSketch);

    m_gbxSplitRender = new QGroupBox(this);
    m_gbxSplitRender->setObjectName(QStringLiteral("gbxSplitRender"));
    auto* split = new QVBoxLayout(m_gbxSplitRender);
    split->setObjectName(QStringLiteral("verticalLayout"));
    split->setSpacing(0);
    split->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(4);
    m_chkSplitRender = new QCheckBox(m_gbxSplitRender);
    m_chkSplitRender->setObjectName(QStringLiteral("chkSplitRender"));
    m_chkSplitRender->setEnabled(false);
    m_lblTip = new QLabel(m_gbxSplitRender);
    m_lblTip->setObjectName(QStringLiteral("lblTip"));
    row->addWidget(m_chkSplitRender, 1);
    row->addWidget(m_lblTip, 2);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* sketch = new QHBoxLayout;
    sketch->setObjectName(QStringLiteral("horizontalLayout_sketch"));
    sketch->setSpacing(0);
    auto* blank = new QLabel(m_gbxSplitRender);
    blank->setObjectName(QStringLiteral("label_blank"));
    blank->setFixedWidth(23);
    m_cmbSplitBlocks = new QComboBox(m_gbxSplitRender);
    m_cmbSplitBlocks->setObjectName(QStringLiteral("cmbSplitBlocks"));
    m_cmbSplitBlocks->setEnabled(false);
    m_cmbSplitBlocks->setFixedHeight(36);
    sketch->addWidget(blank);
    sketch->addWidget(m_cmbSplitBlocks);
    split->addLayout(row);
    split->addLayout(sketch);
    layout->addWidget(m_gbxSplitRender);

    m_gpu.build(this, layout, QStringLiteral("verticalLayout_3"));
    retranslate();
    s_gpuEnabled = project.ProjSetting.gpu;
    m_gpu.load(project.ProjSetting.gpu, project.ProjSetting.graphics);
    connect(m_gpu.checkBox_gpu, &QCheckBox::stateChanged, this, &kiln_maxproj::onGpuStateChanged);
}

kiln_maxproj::~kiln_maxproj() = default;

void kiln_maxproj::initSplitRender(kiln_general_types::Project project)
{
    const kiln_general_types::ProjectSetting& settings = project.ProjSetting;
    const QStringList blocks =
        kiln_types::getValues(QStringLiteral("kiln.general/splitcount"), kiln_paths::defaultIniFile());
    for (const QString& count : blocks) {
        if (!count.trimmed().isEmpty())
            m_cmbSplitBlocks->addItem(count.trimmed());
    }
    m_cmbSplitBlocks->setEnabled(settings.split_render);
    m_gbxSplitRender->hide();

    // The dialog's handler (through the signal) runs before the panel's own, in connection order.
    connect(m_chkSplitRender, &QCheckBox::stateChanged, this, &kiln_maxproj::onSplitChanged);
    connect(m_chkDesignSketch, &QCheckBox::stateChanged, this, &kiln_maxproj::sigDesignSketchState);
    connect(m_chkDesignSketch, &QCheckBox::stateChanged, this, &kiln_maxproj::onDesignSketchChanged);

    m_chkDesignSketch->setChecked(settings.design_sketch);
    m_chkSplitRender->setChecked(settings.split_render);
    kiln_selectComboText(m_cmbSplitBlocks, QString::number(settings.blocks));
    if (settings.design_sketch)
        Q_EMIT m_chkDesignSketch->stateChanged(Qt::Checked);
    if (settings.split_render)
        kiln_selectComboText(m_cmbSplitBlocks, QString::number(settings.blocks));
}

void kiln_maxproj::fillProject(kiln_general_types::Project& project) const
{
    kiln_general_types::ProjectSetting& settings = project.ProjSetting;
    settings.design_sketch = m_chkDesignSketch->isChecked();
    settings.split_render = m_chkSplitRender->isChecked();
    settings.blocks = m_cmbSplitBlocks->currentText().toInt();
    settings.graphics = m_gpu.comboBox_graphics->currentText();
    settings.gpu = m_gpu.checkBox_gpu->isChecked();
}

void kiln_maxproj::setReadOnly()
{
    m_chkDesignSketch->setEnabled(false);
    m_chkSplitRender->setEnabled(false);
    m_cmbSplitBlocks->setEnabled(false);
    m_gpu.checkBox_gpu->setEnabled(false);
    m_gpu.comboBox_graphics->setEnabled(false);
}

bool kiln_maxproj::gpuEnabled()
{
    return s_gpuEnabled;
}

void kiln_maxproj::onGpuStateChanged(int state)
{
    m_gpu.setGraphicsVisible(state == Qt::Checked);
    s_gpuEnabled = state == Qt::Checked;
    Q_EMIT sigGpuState(state);
}

void kiln_maxproj::onDesignSketchChanged(int state)
{
    if (state != Qt::Checked) {
        m_chkSplitRender->setChecked(false);
        m_gbxSplitRender->hide();
    }
    m_chkSplitRender->setEnabled(state == Qt::Checked);
    m_cmbSplitBlocks->setEnabled(m_chkSplitRender->isChecked());
}

void kiln_maxproj::onSplitChanged(int state)
{
    m_cmbSplitBlocks->setEnabled(state != Qt::Unchecked);
}

void kiln_maxproj::retranslate()
{
    setWindowTitle(QCoreApplication::translate("kiln_max_proj", "Form"));
    m_chkDesignSketch->setText(QCoreApplication::translate("kiln_max_proj", "design sketch"));
    m_chkSplitRender->setText(QCoreApplication::translate("kiln_max_proj", "split render"));
    m_lblTip->setText(QCoreApplication::translate("kiln_max_proj", "Job can be speeded-up"));
    m_gpu.checkBox_gpu->setText(QCoreApplication::translate("kiln_max_proj", "GPU enable"));
    m_gpu.label_graphics->setText(QCoreApplication::translate("kiln_max_proj", "graphics"));
}

void kiln_maxproj::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
