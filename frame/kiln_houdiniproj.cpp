#include "kiln_houdiniproj.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

bool s_gpuEnabled = false;

} // namespace

kiln_houdiniproj::kiln_houdiniproj(kiln_general_types::Project project, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kiln_houdini_proj"));
    resize(283, 92);
    setMinimumWidth(283);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_gpu.build(this, layout, QStringLiteral("verticalLayout_2"));
    retranslate();
    s_gpuEnabled = project.ProjSetting.gpu;
    m_gpu.load(project.ProjSetting.gpu, project.ProjSetting.graphics);
    // Connected only now, so building the panel neither runs the handler nor signals.
    connect(m_gpu.checkBox_gpu, &QCheckBox::stateChanged, this, &kiln_houdiniproj::onGpuStateChanged);
}

kiln_houdiniproj::~kiln_houdiniproj() = default;

void kiln_houdiniproj::fillProject(kiln_general_types::Project& project) const
{
    project.ProjSetting.graphics = m_gpu.comboBox_graphics->currentText();
    project.ProjSetting.gpu = m_gpu.checkBox_gpu->isChecked();
}

void kiln_houdiniproj::setReadOnly()
{
    m_gpu.checkBox_gpu->setEnabled(false);
    m_gpu.comboBox_graphics->setEnabled(false);
}

bool kiln_houdiniproj::gpuEnabled()
{
    return s_gpuEnabled;
}

void kiln_houdiniproj::onGpuStateChanged(int state)
{
    m_gpu.setGraphicsVisible(state == Qt::Checked);
    s_gpuEnabled = state == Qt::Checked;
    Q_EMIT sigGpuState(state);
}

void kiln_houdiniproj::retranslate()
{
    setWindowTitle(QCoreApplication::translate("kiln_houdini_proj", "Form"));
    m_gpu.checkBox_gpu->setText(QCoreApplication::translate("kiln_houdini_proj", "GPU enable"));
    m_gpu.label_graphics->setText(QCoreApplication::translate("kiln_houdini_proj", "graphics"));
}

void kiln_houdiniproj::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
