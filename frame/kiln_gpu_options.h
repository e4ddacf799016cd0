#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

/**
 * The GPU part that every project option panel shares: the check box "GPU enable" and, shown only while it is
 * checked, the number of graphics cards per render node. Each panel owns one and gives it its texts.
 */
struct kiln_gpu_options
{
    QCheckBox* checkBox_gpu = nullptr;
    QLabel* label_graphics = nullptr;
    QGroupBox* gbx_graphics = nullptr;
    QComboBox* comboBox_graphics = nullptr;

    /// Adds the widgets to @p layout; @p innerLayoutName names the graphics box's layout.
    void build(QWidget* owner, QVBoxLayout* layout, const QString& innerLayoutName);
    /// Shows the project's choices without running any handler.
    void load(bool gpu, const QString& graphics);
    void setGraphicsVisible(bool visible);
};

/// Makes the item whose text is @p text current; no match leaves the combo box as it is.
void kiln_selectComboText(QComboBox* box, const QString& text);
