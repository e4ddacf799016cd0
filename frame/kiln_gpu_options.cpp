#include "kiln_gpu_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

void kiln_gpu_options::build(QWidget* owner, QVBoxLayout* layout, const QString& innerLayoutName)
{
    checkBox_gpu = new QCheckBox(owner);
    checkBox_gpu->setObjectName(QStringLiteral("checkBox_gpu"));
    checkBox_gpu->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    checkBox_gpu->setMinimumSize(291, 30);
    label_graphics = new QLabel(owner);
    label_graphics->setObjectName(QStringLiteral("label_graphics"));
    gbx_graphics = new QGroupBox(owner);
    gbx_graphics->setObjectName(QStringLiteral("gbx_graphics"));
    auto* inner = new QVBoxLayout(gbx_graphics);
    inner->setObjectName(innerLayoutName);
    inner->setSpacing(0);
    inner->setContentsMargins(23, 0, 0, 0);
    comboBox_graphics = new QComboBox(gbx_graphics);
    comboBox_graphics->setObjectName(QStringLiteral("comboBox_graphics"));
    comboBox_graphics->setEditable(false);
    comboBox_graphics->setMinimumSize(0, 36);
    comboBox_graphics->setMaximumSize(16777215, 36);
    comboBox_graphics->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")});
    inner->addWidget(comboBox_graphics);
    layout->addWidget(checkBox_gpu);
    layout->addWidget(label_graphics);
    layout->addWidget(gbx_graphics);
}

void kiln_gpu_options::load(bool gpu, const QString& graphics)
{
    checkBox_gpu->setChecked(gpu);
    setGraphicsVisible(gpu);
    comboBox_graphics->setCurrentIndex(0);
    kiln_selectComboText(comboBox_graphics, graphics);
}

void kiln_gpu_options::setGraphicsVisible(bool visible)
{
    label_graphics->setVisible(visible);
    gbx_graphics->setVisible(visible);
}

void kiln_selectComboText(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->setCurrentIndex(index);
}
