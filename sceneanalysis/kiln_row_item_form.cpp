#include "kiln_row_item_form.h"
#include "kiln_numberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

#include <iterator>

namespace {

constexpr char context[] = "kiln_row_item";
// The output formats offered, in the order shown; the first is current.
constexpr const char* formats[] = {"tga", "jpg", "bmp", "png", "tif", "rla", "rpf", "exr"};

template <typename W> W* make(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setStyleSheet(QString());
    return widget;
}

const char kDesignedWidth[] = "designedWidth";

QGroupBox* column(QWidget* parent, const char* name, int width)
{
    auto* box = make<QGroupBox>(parent, name);
    box->setTitle(QString());
    box->setFixedWidth(width);
    box->setProperty(kDesignedWidth, width);
    return box;
}

/// A column keeps its designed width unless its texts in the current language need more.
void fitColumn(QGroupBox* box)
{
    if (!box || !box->layout())
        return;
    // The total holds the box's own frame around its layout.
    box->setFixedWidth(qMax(box->property(kDesignedWidth).toInt(), box->layout()->totalMinimumSize().width()));
}

QHBoxLayout* columnLayout(QGroupBox* box, const char* name, int spacing, const QMargins& margins)
{
    auto* layout = new QHBoxLayout(box);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

QSpacerItem* expanding(int width)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem* fixedSpacer(int width)
{
    return new QSpacerItem(width, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

/// A frame field of at least @p width that shows @p digits digits whole.
QLineEdit* frameEdit(QWidget* parent, const char* name, int width, int digits)
{
    auto* edit = make<QLineEdit>(parent, name);
    edit->setFixedWidth(width);
    kiln_numberfield::fitDigits(edit, digits);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

} // namespace

namespace Ui {

void kiln_row_item::setupUi(QWidget* row)
{
    row->setObjectName(QString::fromLatin1(context));
    row->resize(1954, 36);
    row->setStyleSheet(QString());
    gridLayout = new QGridLayout(row);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(6);
    gridLayout->setVerticalSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    groupBox_8 = make<QGroupBox>(row, "groupBox_8");
    groupBox_8->setFixedHeight(36);
    gridLayout->addWidget(groupBox_8, 0, 0, 1, 1);
    horizontalLayout_10 = columnLayout(groupBox_8, "horizontalLayout_10", 0, QMargins(10, 0, 0, 0));

    checkBox_row = make<QCheckBox>(groupBox_8, "checkBox_row");
    checkBox_row->setFixedWidth(162);
    checkBox_row->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    checkBox_row->setChecked(true);
    horizontalLayout_10->addWidget(checkBox_row);
    setupFrameColumns();
    setupOutputColumns();
    setupSizeColumns();
    class_label = make<QLabel>(groupBox_8, "class_label");
    horizontalLayout_10->addWidget(class_label);
    priority_lineEdit = make<QLineEdit>(groupBox_8, "priority_lineEdit");
    priority_lineEdit->setFixedWidth(40);
    horizontalLayout_10->addWidget(priority_lineEdit);
    horizontalLayout_10->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    retranslateUi(row);
    QMetaObject::connectSlotsByName(row);
}

void kiln_row_item::setupFrameColumns()
{
    gbxCustom = column(groupBox_8, "gbxCustom", 403);
    auto* custom = columnLayout(gbxCustom, "horizontalLayout_7", 5, QMargins(0, 0, 20, 0));
    label_3 = make<QLabel>(gbxCustom, "label_3");
    lineEdit_Custom = make<QLineEdit>(gbxCustom, "lineEdit_Custom");
    lineEdit_Custom->setMaximumWidth(200);
    custom->addWidget(label_3);
    custom->addWidget(lineEdit_Custom);
    custom->addItem(expanding(40));
    horizontalLayout_10->addWidget(gbxCustom);

    groupBox_frame = column(groupBox_8, "groupBox_frame", 403);
    auto* frame = columnLayout(groupBox_frame, "horizontalLayout_11", 3, QMargins(0, 0, 4, 0));
    label_20 = make<QLabel>(groupBox_frame, "label_20");
    lineEdit_startFrame = frameEdit(groupBox_frame, "lineEdit_startFrame", 32, 4);
    label_21 = make<QLabel>(groupBox_frame, "label_21");
    label_21->setAlignment(Qt::AlignCenter);
    lineEdit_endFrame = frameEdit(groupBox_frame, "lineEdit_endFrame", 32, 4);
    label_22 = make<QLabel>(groupBox_frame, "label_22");
    label_22->setWordWrap(false);
    lineEdit_subTask = frameEdit(groupBox_frame, "lineEdit_subTask", 22, 2);
    label = make<QLabel>(groupBox_frame, "label");
    label->setWordWrap(false);
    lineEdit_step = frameEdit(groupBox_frame, "lineEdit_step", 22, 2);
    for (QWidget* widget : std::initializer_list<QWidget*>{label_20, lineEdit_startFrame, label_21, lineEdit_endFrame,
                                                           label_22, lineEdit_subTask, label, lineEdit_step})
        frame->addWidget(widget);
    frame->addItem(expanding(40));
    horizontalLayout_10->addWidget(groupBox_frame);

    groupBox_camera = column(groupBox_8, "groupBox_camera", 88);
    auto* camera = columnLayout(groupBox_camera, "horizontalLayout", 0, QMargins());
    cmbCamera = make<QComboBox>(groupBox_camera, "cmbCamera");
    cmbCamera->setFixedWidth(80);
    cmbCamera->setMaximumHeight(21);
    camera->addWidget(cmbCamera);
    camera->addItem(expanding(70));
    horizontalLayout_10->addWidget(groupBox_camera);
}

void kiln_row_item::setupOutputColumns()
{
    gbx_outFileName = column(groupBox_8, "gbx_outFileName", 90);
    gbx_outFileName->setFixedHeight(34);
    auto* outName = columnLayout(gbx_outFileName, "horizontalLayout_5", 0, QMargins());
    lineEdit_outFielName = make<QLineEdit>(gbx_outFileName, "lineEdit_outFielName");
    lineEdit_outFielName->setFixedSize(80, 21);
    outName->addWidget(lineEdit_outFielName);
    outName->addItem(fixedSpacer(10));
    horizontalLayout_10->addWidget(gbx_outFileName);

    lblGpu = make<QLabel>(groupBox_8, "lblGpu");
    lblGpu->setMaximumWidth(60);
    horizontalLayout_10->addWidget(lblGpu);

    groupBox_format = column(groupBox_8, "groupBox_format", 100);
    auto* format = columnLayout(groupBox_format, "horizontalLayout_6", 0, QMargins());
    comboBox_format = make<QComboBox>(groupBox_format, "comboBox_format");
    comboBox_format->setFixedSize(65, 21);
    for (int i = 0; i < int(std::size(formats)); ++i)
        comboBox_format->addItem(QString());
    format->addWidget(comboBox_format);
    format->addItem(expanding(40));
    horizontalLayout_10->addWidget(groupBox_format);

    label_output_format = make<QLabel>(groupBox_8, "label_output_format");
    label_output_format->setMaximumWidth(60);
    label_output_format->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalLayout_10->addWidget(label_output_format);

    groupBox_blocks = column(groupBox_8, "groupBox_blocks", 60);
    auto* blocks = columnLayout(groupBox_blocks, "horizontalLayout_2", 0, QMargins());
    comboBox_blocks = make<QComboBox>(groupBox_blocks, "comboBox_blocks");
    comboBox_blocks->setFixedSize(55, 21);
    blocks->addWidget(comboBox_blocks);
    blocks->addItem(fixedSpacer(5));
    horizontalLayout_10->addWidget(groupBox_blocks);
}

void kiln_row_item::setupSizeColumns()
{
    groupBox_lne_size = column(groupBox_8, "groupBox_lne_size", 190);
    auto* size = columnLayout(groupBox_lne_size, "horizontalLayout_3", 2, QMargins());
    spinBox_w = make<QSpinBox>(groupBox_lne_size, "spinBox_w");
    label_2 = make<QLabel>(groupBox_lne_size, "label_2");
    label_2->setFixedWidth(3);
    label_2->setAlignment(Qt::AlignCenter);
    spinBox_h = make<QSpinBox>(groupBox_lne_size, "spinBox_h");
    spinBox_h->setSuffix(QString());
    for (QSpinBox* box : {spinBox_w, spinBox_h}) {
        box->setFixedSize(55, 21);
        box->setRange(1, 99999);
        kiln_numberfield::fitRange(box);
    }
    btn_locked = make<QPushButton>(groupBox_lne_size, "btn_locked");
    btn_locked->setFixedSize(12, 12);
    btn_locked->setCheckable(true);
    btn_locked->setChecked(false);
    label_ratio = make<QLabel>(groupBox_lne_size, "label_ratio");
    size->addWidget(spinBox_w);
    size->addWidget(label_2);
    size->addWidget(spinBox_h);
    size->addItem(fixedSpacer(5));
    size->addWidget(btn_locked);
    size->addWidget(label_ratio);
    size->addItem(expanding(40));
    horizontalLayout_10->addWidget(groupBox_lne_size);

    groupBox_prerender = column(groupBox_8, "groupBox_prerender", 146);
    auto* prerender = columnLayout(groupBox_prerender, "horizontalLayout_12", 2, QMargins(0, 0, 10, 0));
    lineEdit_prerend1 = frameEdit(groupBox_prerender, "lineEdit_prerend1", 42, 4);
    lineEdit_prerend2 = frameEdit(groupBox_prerender, "lineEdit_prerend2", 42, 4);
    lineEdit_prerend3 = frameEdit(groupBox_prerender, "lineEdit_prerend3", 42, 4);
    for (QLineEdit* edit : {lineEdit_prerend1, lineEdit_prerend2, lineEdit_prerend3})
        edit->setFixedHeight(20);
    prerender->addWidget(lineEdit_prerend1);
    prerender->addItem(expanding(40));
    prerender->addWidget(lineEdit_prerend2);
    prerender->addItem(expanding(40));
    prerender->addWidget(lineEdit_prerend3);
    horizontalLayout_10->addWidget(groupBox_prerender);

    groupBox_xgt_frame = column(groupBox_8, "groupBox_xgt_frame", 80);
    auto* single = columnLayout(groupBox_xgt_frame, "horizontalLayout_4", 0, QMargins());
    spinBox_xgt_frame = make<QSpinBox>(groupBox_xgt_frame, "spinBox_xgt_frame");
    spinBox_xgt_frame->setFixedWidth(55);
    spinBox_xgt_frame->setRange(-9999, 9999);
    kiln_numberfield::fitRange(spinBox_xgt_frame);
    single->addWidget(spinBox_xgt_frame);
    single->addItem(expanding(40));
    horizontalLayout_10->addWidget(groupBox_xgt_frame);
}

void kiln_row_item::retranslateUi(QWidget* row)
{
    row->setWindowTitle(QCoreApplication::translate("kiln_row_item", "Form"));
    label_3->setText(QCoreApplication::translate("kiln_row_item", "Range"));
    label_20->setText(QCoreApplication::translate("kiln_row_item", "Range"));
    label_21->setText(QCoreApplication::translate("kiln_row_item", "\357\275\236"));
    label_22->setText(QCoreApplication::translate("kiln_row_item", "Frames/Tasks"));
    label->setText(QCoreApplication::translate("kiln_row_item", "Interval"));
    const QString placeholder = QStringLiteral("/");
    for (QLineEdit* edit : {lineEdit_startFrame, lineEdit_endFrame, lineEdit_subTask, lineEdit_step, lineEdit_prerend1,
                            lineEdit_prerend2, lineEdit_prerend3})
        edit->setPlaceholderText(placeholder);
    for (int i = 0; i < int(std::size(formats)); ++i)
        comboBox_format->setItemText(i, QCoreApplication::translate(context, formats[i]));
    fitColumns();
}

void kiln_row_item::fitColumns()
{
    for (QGroupBox* box : {gbxCustom, groupBox_frame, groupBox_camera, gbx_outFileName, groupBox_format,
                           groupBox_blocks, groupBox_lne_size, groupBox_prerender, groupBox_xgt_frame})
        fitColumn(box);
}

void kiln_row_item::widenColumn(QGroupBox* column, int by)
{
    column->setProperty(kDesignedWidth, column->property(kDesignedWidth).toInt() + by);
    fitColumn(column);
}

} // namespace Ui
