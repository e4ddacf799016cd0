#include "kiln_mayaproj.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

bool s_gpuEnabled = false;

} // namespace

kiln_mayaproj::kiln_mayaproj(kiln_general_types::Project project, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kiln_maya_proj"));
    resize(283, 114);
    setMinimumWidth(283);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_autoLoad = new QCheckBox(this);
    m_autoLoad->setObjectName(QStringLiteral("chkAutoLoadingPlugin"));
    layout->addWidget(m_autoLoad);
    m_gpu.build(this, layout, QStringLiteral("verticalLayout_2"));
    retranslate();
    m_autoLoad->setChecked(project.ProjSetting.autoload_plugin);
    s_gpuEnabled = project.ProjSetting.gpu;
    m_gpu.load(project.ProjSetting.gpu, project.ProjSetting.graphics);
    // Connected only now, so building the panel neither runs the handler nor signals.
    connect(m_gpu.checkBox_gpu, &QCheckBox::stateChanged, this, &kiln_mayaproj::onGpuStateChanged);
}

kiln_mayaproj::~kiln_mayaproj() = default;

void kiln_mayaproj::fillProject(kiln_general_types::Project& project) const
{
    project.ProjSetting.graphics = m_gpu.comboBox_graphics->currentText();
    project.ProjSetting.gpu = m_gpu.checkBox_gpu->isChecked();
    project.ProjSetting.autoload_plugin = m_autoLoad->isChecked();
}

void kiln_mayaproj::setReadOnly()
{
    m_gpu.checkBox_gpu->setEnabled(false);
    m_gpu.comboBox_graphics->setEnabled(false);
    m_autoLoad->setEnabled(false);
}

bool kiln_mayaproj::gpuEnabled()
{
    return s_gpuEnabled;
}

void kiln_mayaproj::onGpuStateChanged(int state)
{
    m_gpu.setGraphicsVisible(state == Qt::Checked);
    s_gpuEnabled = state == Qt::Checked;
    Q_EMIT sigGpuState(state);
}

void kiln_mayaproj::retranslate()
{
    setWindowTitle(QCoreApplication::translate("kiln_maya_proj", "Form"));
    m_gpu.checkBox_gpu->setText(QCoreApplication::translate("kiln_maya_proj", "GPU enable"));
    m_gpu.label_graphics->setText(QCoreApplication::translate("kiln_maya_proj", "graphics"));
    m_autoLoad->setText(QCoreApplication::translate("kiln_maya_proj", "Auto Loading Plugins"));
    m_autoLoad->setToolTip(
        QCoreApplication::translate("kiln_maya_proj", "Auto loading plugins during analyzing scene"));
}

void kiln_mayaproj::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
