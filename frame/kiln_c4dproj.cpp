#include "kiln_c4dproj.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

bool s_gpuEnabled = false;

} // namespace

kiln_c4dproj::kiln_c4dproj(kiln_general_types::Project project, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kiln_c4d_proj"));
    resize(283, 154);
    setMinimumSize(283, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_gpu.build(this, layout, QStringLiteral("verticalLayout_3"));
    // The renderer choice sits between the GPU box and the graphics choice.
    m_labelRenderer = new QLabel(this);
    m_labelRenderer->setObjectName(QStringLiteral("label_renderer"));
    m_gbxRenderer = new QGroupBox(this);
    m_gbxRenderer->setObjectName(QStringLiteral("gbx_renderer"));
    auto* inner = new QVBoxLayout(m_gbxRenderer);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    inner->setSpacing(0);
    inner->setContentsMargins(23, 0, 0, 0);
    m_comboRenderer = new QComboBox(m_gbxRenderer);
    m_comboRenderer->setObjectName(QStringLiteral("comboBox_renderer"));
    m_comboRenderer->setMinimumSize(0, 36);
    m_comboRenderer->setMaximumSize(16777215, 36);
    m_comboRenderer->addItems({QStringLiteral("octane"), QStringLiteral("redshift")});
    inner->addWidget(m_comboRenderer);
    layout->insertWidget(1, m_labelRenderer);
    layout->insertWidget(2, m_gbxRenderer);
    retranslate();

    s_gpuEnabled = project.ProjSetting.gpu;
    m_gpu.load(project.ProjSetting.gpu, project.ProjSetting.graphics);
    setGpuWidgetsVisible(project.ProjSetting.gpu);
    kiln_selectComboText(m_comboRenderer, project.ProjSetting.renderer);
    connect(m_gpu.checkBox_gpu, &QCheckBox::stateChanged, this, &kiln_c4dproj::onGpuStateChanged);
}

kiln_c4dproj::~kiln_c4dproj() = default;

void kiln_c4dproj::fillProject(kiln_general_types::Project& project) const
{
    project.ProjSetting.graphics = m_gpu.comboBox_graphics->currentText();
    project.ProjSetting.renderer = m_comboRenderer->currentText();
    project.ProjSetting.gpu = m_gpu.checkBox_gpu->isChecked();
}

void kiln_c4dproj::lockGpuSettings()
{
    m_gpu.checkBox_gpu->setEnabled(false);
    m_gpu.comboBox_graphics->setEnabled(false);
}

bool kiln_c4dproj::isGpuEnabled()
{
    return s_gpuEnabled;
}

void kiln_c4dproj::onGpuStateChanged(int state)
{
    setGpuWidgetsVisible(state == Qt::Checked);
    s_gpuEnabled = state == Qt::Checked;
    Q_EMIT sigGpuState(state);
}

void kiln_c4dproj::setGpuWidgetsVisible(bool visible)
{
    m_gpu.setGraphicsVisible(visible);
    m_labelRenderer->setVisible(visible);
    m_gbxRenderer->setVisible(visible);
}

void kiln_c4dproj::retranslate()
{
    setWindowTitle(QCoreApplication::translate("kiln_c4d_proj", "Form"));
    m_gpu.checkBox_gpu->setText(QCoreApplication::translate("kiln_c4d_proj", "GPU enable"));
    m_labelRenderer->setText(QCoreApplication::translate("kiln_c4d_proj", "renderer"));
    m_gpu.label_graphics->setText(QCoreApplication::translate("kiln_c4d_proj", "graphics"));
}

void kiln_c4dproj::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
