#include "kiln_paramset_form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <iterator>

#include "kiln_checkBox.h"

namespace {

constexpr char context[] = "kiln_param_set";

template <typename W> W* make(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QGroupBox* group(QWidget* parent, const char* name)
{
    auto* box = make<QGroupBox>(parent, name);
    box->setTitle(QString());
    return box;
}

QSpacerItem* expanding()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The global bar's edits: placeholder "/", focus only by click.
QLineEdit* globalEdit(QWidget* parent, const char* name)
{
    auto* edit = make<QLineEdit>(parent, name);
    edit->setPlaceholderText(QStringLiteral("/"));
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

QString text(const char* source)
{
    return QCoreApplication::translate(context, source);
}

} // namespace

namespace Ui {

void kiln_param_set::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1(context));
    dialog->resize(1125, 390);
    dialog->setMinimumSize(1125, 390);
    outerLayout = new QVBoxLayout(dialog);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    groupBox_in = group(dialog, "groupBox_in");
    outerLayout->addWidget(groupBox_in);
    auto* bands = new QVBoxLayout(groupBox_in);
    bands->setSpacing(0);
    bands->setContentsMargins(0, 0, 0, 0);
    setupTitle();
    setupGlobalBar();
    gbx_main = group(groupBox_in, "gbx_main");
    auto* main = new QVBoxLayout(gbx_main);
    setupHeader();
    setupClarisseHeader();
    listWidget = make<QListWidget>(gbx_main, "listWidget");
    main->addWidget(groupBox_head);
    main->addWidget(groupBox_head_clarisse);
    main->addWidget(listWidget);
    setupButtons();
    main->addWidget(gbx_btn);
    bands->addWidget(gbx_title);
    bands->addWidget(gbx_global);
    bands->addWidget(gbx_main);
    retranslateUi(dialog);
}

void kiln_param_set::setupTitle()
{
    gbx_title = group(groupBox_in, "gbx_title");
    auto* title = new QHBoxLayout(gbx_title);
    title->setContentsMargins(10, 0, 10, 0);
    title->setSpacing(6);
    label_icon = make<QLabel>(gbx_title, "label_icon");
    label_icon->setPixmap(QPixmap(QStringLiteral(":/image/image/canssz.png")));
    label_23 = make<QLabel>(gbx_title, "label_23");
    label_24 = make<QLabel>(gbx_title, "label_24");
    label_sceneName = make<QLabel>(gbx_title, "label_sceneName");
    btn_close = make<QPushButton>(gbx_title, "btn_close");
    for (QWidget* widget : std::initializer_list<QWidget*>{label_icon, label_23, label_24, label_sceneName})
        title->addWidget(widget);
    title->addItem(expanding());
    title->addWidget(btn_close);
}

void kiln_param_set::setupGlobalBar()
{
    gbx_global = group(groupBox_in, "gbx_global");
    auto* bar = new QHBoxLayout(gbx_global);
    bar->setContentsMargins(11, 0, 14, 0);
    bar->setSpacing(5);
    label_13 = make<QLabel>(gbx_global, "label_13");
    cmbMaxNodesGlobal = make<QComboBox>(gbx_global, "cmbMaxNodesGlobal");
    label_9 = make<QLabel>(gbx_global, "label_9");
    lneStartFrameGlobal = globalEdit(gbx_global, "lneStartFrameGlobal");
    label_25 = make<QLabel>(gbx_global, "label_25");
    lneEndFrameGlobal = globalEdit(gbx_global, "lneEndFrameGlobal");
    label_10 = make<QLabel>(gbx_global, "label_10");
    lneStepGlobal = globalEdit(gbx_global, "lneStepGlobal");
    groupBox_globalCamera = group(gbx_global, "groupBox_globalCamera");
    auto* camera = new QHBoxLayout(groupBox_globalCamera);
    camera->setContentsMargins(0, 0, 0, 0);
    label_11 = make<QLabel>(groupBox_globalCamera, "label_11");
    // The camera box takes the height of its combo: the label must keep its whole line.
    label_11->setMinimumHeight(label_11->fontMetrics().height() + 2);
    cmbCameraGlobal = make<QComboBox>(groupBox_globalCamera, "cmbCameraGlobal");
    camera->addWidget(label_11);
    camera->addWidget(cmbCameraGlobal);
    label_12 = make<QLabel>(gbx_global, "label_12");
    groupBox_13 = group(gbx_global, "groupBox_13");
    auto* prerender = new QHBoxLayout(groupBox_13);
    prerender->setContentsMargins(0, 0, 0, 0);
    lnePrerend1Global = globalEdit(groupBox_13, "lnePrerend1Global");
    lnePrerend2Global = globalEdit(groupBox_13, "lnePrerend2Global");
    lnePrerend3Global = globalEdit(groupBox_13, "lnePrerend3Global");
    for (QLineEdit* edit : {lnePrerend1Global, lnePrerend2Global, lnePrerend3Global})
        prerender->addWidget(edit);
    btnOkGlobal = make<QPushButton>(gbx_global, "btnOkGlobal");
    btnOkGlobal->setAutoDefault(false);
    for (QWidget* widget : std::initializer_list<QWidget*>{label_13, cmbMaxNodesGlobal, label_9, lneStartFrameGlobal,
                                                           label_25, lneEndFrameGlobal, label_10, lneStepGlobal,
                                                           groupBox_globalCamera, label_12, groupBox_13, btnOkGlobal})
        bar->addWidget(widget);
    bar->addItem(expanding());
}

void kiln_param_set::setupHeader()
{
    groupBox_head = group(gbx_main, "groupBox_head");
    auto* head = new QHBoxLayout(groupBox_head);
    checkBox_row = make<kiln_checkBox>(groupBox_head, "checkBox_row");
    checkBox_row->setChecked(false);
    head->addWidget(checkBox_row);
    QLabel** labels[] = {&label_frameCol,  &label_cameraCol, &label_outfilename, &lblGpu,
                         &label_format,    &label_blocks,    &label_size,        &label_prerender,
                         &label_xgt_frame, &label_class,     &label_priority};
    const char* names[] = {"label_frameCol",  "label_cameraCol", "label_outfilename", "lblGpu",
                           "label_format",    "label_blocks",    "label_size",        "label_prerender",
                           "label_xgt_frame", "label_class",     "label_priority"};
    for (int i = 0; i < int(std::size(labels)); ++i) {
        *labels[i] = make<QLabel>(groupBox_head, names[i]);
        head->addWidget(*labels[i]);
    }
    head->addItem(expanding());
}

void kiln_param_set::setupClarisseHeader()
{
    groupBox_head_clarisse = group(gbx_main, "groupBox_head_clarisse");
    groupBox_head_clarisse->setMinimumHeight(30);
    auto* head = new QHBoxLayout(groupBox_head_clarisse);
    checkBox_row_clarisse = make<kiln_checkBox>(groupBox_head_clarisse, "checkBox_row_clarisse");
    head->addWidget(checkBox_row_clarisse);
    QLabel** labels[] = {&label_LayerName,      &label_SubLayerName, &label_RenderOutput,
                         &label_CommonOutput,   &label_OutputName,   &label_UseDeepOutput,
                         &label_DeepOutputName, &label_ImageFormat,  &label_PreRender};
    const char* names[] = {"label_LayerName",      "label_SubLayerName", "label_RenderOutput",
                           "label_CommonOutput",   "label_OutputName",   "label_UseDeepOutput",
                           "label_DeepOutputName", "label_ImageFormat",  "label_PreRender"};
    // Placed over the Clarisse rows' columns once the rows are there (kiln_paramset_header).
    for (int i = 0; i < int(std::size(labels)); ++i) {
        *labels[i] = make<QLabel>(groupBox_head_clarisse, names[i]);
        head->addWidget(*labels[i]);
    }
}

void kiln_param_set::setupButtons()
{
    gbx_btn = group(gbx_main, "gbx_btn");
    auto* buttons = new QHBoxLayout(gbx_btn);
    btnVRaySet = make<QPushButton>(gbx_btn, "btnVRaySet");
    btnSubmit = make<QPushButton>(gbx_btn, "btnSubmit");
    btn_ok = make<QPushButton>(gbx_btn, "btn_ok");
    btn_ok->setDefault(true);
    buttons->addWidget(btnVRaySet);
    buttons->addItem(expanding());
    buttons->addWidget(btnSubmit);
    buttons->addWidget(btn_ok);
}

void kiln_param_set::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(text(QT_TRANSLATE_NOOP("kiln_param_set", "parameter_set")));
    label_23->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "param set")));
    label_24->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "-")));
    btn_close->setToolTip(text(QT_TRANSLATE_NOOP("kiln_param_set", "close")));
    label_13->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "Max Nodes")));
    label_9->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "Range")));
    label_25->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "\357\275\236")));
    label_10->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "Frame step")));
    label_11->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "Camera")));
    label_12->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "pre-rend")));
    btnOkGlobal->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "apply all cameras/layers")));
    label_frameCol->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "rend-output")));
    label_cameraCol->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "Camera")));
    label_outfilename->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "Outfilename")));
    lblGpu->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "GPU")));
    label_format->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "output")));
    label_blocks->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "Blocks")));
    label_size->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "size")));
    label_prerender->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "pre-rend")));
    label_xgt_frame->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "render-frame")));
    label_class->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "class")));
    label_priority->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "priority")));
    label_LayerName->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "LayerName")));
    label_SubLayerName->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "SubLayerName")));
    label_RenderOutput->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "rend-output")));
    label_CommonOutput->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "CommonOutput")));
    label_OutputName->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "OutputName")));
    label_UseDeepOutput->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "UseDeepOutput")));
    label_DeepOutputName->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "DeepOutputName")));
    label_ImageFormat->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "ImageFormat")));
    label_PreRender->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "pre-rend")));
    btnVRaySet->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "V-Ray Setting")));
    btnSubmit->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "Submit")));
    btn_ok->setText(text(QT_TRANSLATE_NOOP("kiln_param_set", "OK")));
}

} // namespace Ui
