#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace Ui {

/**
 * The strip that every parameter row builds on itself: one 36-pixel line of fixed-width columns, so that the
 * rows of the parameter dialog line up. Each row kind hides the columns it does not use.
 */
class kiln_row_item
{
public:
    QGridLayout* gridLayout = nullptr;
    QGroupBox* groupBox_8 = nullptr;
    QHBoxLayout* horizontalLayout_10 = nullptr;
    QCheckBox* checkBox_row = nullptr;
    QGroupBox* gbxCustom = nullptr;
    QLabel* label_3 = nullptr;
    QLineEdit* lineEdit_Custom = nullptr;
    QGroupBox* groupBox_frame = nullptr;
    QLabel* label_20 = nullptr;
    QLineEdit* lineEdit_startFrame = nullptr;
    QLabel* label_21 = nullptr;
    QLineEdit* lineEdit_endFrame = nullptr;
    QLabel* label_22 = nullptr;
    QLineEdit* lineEdit_subTask = nullptr;
    QLabel* label = nullptr;
    QLineEdit* lineEdit_step = nullptr;
    QGroupBox* groupBox_camera = nullptr;
    QComboBox* cmbCamera = nullptr;
    QGroupBox* gbx_outFileName = nullptr;
    QLineEdit* lineEdit_outFielName = nullptr;
    QLabel* lblGpu = nullptr;
    QGroupBox* groupBox_format = nullptr;
    QComboBox* comboBox_format = nullptr;
    QLabel* label_output_format = nullptr;
    QGroupBox* groupBox_blocks = nullptr;
    QComboBox* comboBox_blocks = nullptr;
    QGroupBox* groupBox_lne_size = nullptr;
    QSpinBox* spinBox_w = nullptr;
    QLabel* label_2 = nullptr;
    QSpinBox* spinBox_h = nullptr;
    QPushButton* btn_locked = nullptr;
    QLabel* label_ratio = nullptr;
    QGroupBox* groupBox_prerender = nullptr;
    QLineEdit* lineEdit_prerend1 = nullptr;
    QLineEdit* lineEdit_prerend2 = nullptr;
    QLineEdit* lineEdit_prerend3 = nullptr;
    QGroupBox* groupBox_xgt_frame = nullptr;
    QSpinBox* spinBox_xgt_frame = nullptr;
    QLabel* class_label = nullptr;
    QLineEdit* priority_lineEdit = nullptr;

    /// Builds every column on @p row (resized to 1954 x 36) and sets the texts.
    void setupUi(QWidget* row);
    void retranslateUi(QWidget* row);
    /// Widens every column whose shown texts and fields need more than its designed width.
    void fitColumns();
    /// Makes @p column's designed width @p by wider (a row that takes a hidden neighbour's place) and fits it again.
    void widenColumn(QGroupBox* column, int by);

private:
    void setupFrameColumns();
    void setupOutputColumns();
    void setupSizeColumns();
};

} // namespace Ui
