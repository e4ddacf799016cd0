#include "kiln_downloadpath.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "kiln_form_make.h"
#include "kiln_controls.h"
#include "kiln_list_widget.h"
#include "kiln_titlebar.h"

/// The widgets of the form "kiln_download_path", built in code.
struct kiln_download_path_form
{
    QWidget* widget_border = nullptr;
    QLabel* lbl_text = nullptr;
    QPushButton* btn_close = nullptr;
    QWidget* widget_main = nullptr;
    QLabel* label_4 = nullptr;
    kiln_list_widget* lwtVisible = nullptr;
    QGroupBox* gbx_custom = nullptr;
    QLabel* label_custom = nullptr;
    QLineEdit* lineEdit_custom = nullptr;
    QLabel* label_7 = nullptr;
    QLineEdit* lineEdit_example = nullptr;
    QPushButton* btn_ok = nullptr;
    QPushButton* btn_cancel = nullptr;

    void setupUi(QDialog* dialog);
};

namespace {

using kiln_form::make;

// The template's words: kept untranslated in the settings, shown translated.
const char* const kLabelKeys[] = {
    QT_TRANSLATE_NOOP("kiln_downloadpath", "Task Id"),
    QT_TRANSLATE_NOOP("kiln_downloadpath", "Task Name"),
    QT_TRANSLATE_NOOP("kiln_downloadpath", "Server Name"),
    QT_TRANSLATE_NOOP("kiln_downloadpath", "Customize"),
};

QString formText(const char* text)
{
    return QCoreApplication::translate("kiln_download_path", text);
}

} // namespace

void kiln_download_path_form::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("kiln_download_path"));
    dialog->setMinimumWidth(450);
    dialog->setMaximumSize(450, 290);
    dialog->resize(450, 273);
    dialog->setWindowTitle(formText(QT_TRANSLATE_NOOP("kiln_download_path", "Dialog")));
    auto* outer = new QVBoxLayout(dialog);
    outer->setSpacing(0);
    widget_border = make<QWidget>(dialog, "widget_border");
    widget_border->setMaximumHeight(290);
    outer->addWidget(widget_border);
    auto* border = new QVBoxLayout(widget_border);
    border->setSpacing(0);
    border->setContentsMargins(0, 0, 0, 0);

    auto* topLine = make<QWidget>(widget_border, "widget_topLine");
    topLine->setMaximumHeight(4);
    auto* top = new QHBoxLayout(topLine);
    top->setContentsMargins(0, 0, 0, 0);
    for (const char* name : {"lbl_left", "lbl_middle", "lbl_right"})
        top->addWidget(make<QLabel>(topLine, name));
    border->addWidget(topLine);

    auto* title = make<QWidget>(widget_border, "widget_title");
    title->setFixedHeight(36);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setSpacing(6);
    titleRow->setContentsMargins(7, 0, 10, 0);
    titleRow->addWidget(make<QLabel>(title, "lbl_icon"));
    lbl_text = make<QLabel>(title, "lbl_text");
    lbl_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbl_text->setText(formText(QT_TRANSLATE_NOOP("kiln_download_path", "append download path")));
    titleRow->addWidget(lbl_text);
    titleRow->addStretch();
    btn_close = make<QPushButton>(title, "btn_close");
    titleRow->addWidget(btn_close);
    border->addWidget(title);

    widget_main = make<QWidget>(widget_border, "widget_main");
    auto* main = new QVBoxLayout(widget_main);
    main->setSpacing(0);
    main->setContentsMargins(20, 0, 20, 0);
    auto* content = make<QWidget>(widget_main, "widget_content");
    content->setMaximumHeight(231);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(5);
    column->setContentsMargins(0, 5, 0, 10);
    label_4 = make<QLabel>(content, "label_4");
    label_4->setWordWrap(true);
    label_4->setText(formText(QT_TRANSLATE_NOOP(
        "kiln_download_path", "Select the path you want to append, and drag and drop adjust to the path order")));
    column->addWidget(label_4);
    lwtVisible = make<kiln_list_widget>(content, "lwtVisible");
    lwtVisible->setMinimumHeight(110);
    lwtVisible->setMaximumHeight(120);
    lwtVisible->setDragDropMode(QAbstractItemView::InternalMove);
    lwtVisible->setDefaultDropAction(Qt::MoveAction);
    lwtVisible->setSelectionBehavior(QAbstractItemView::SelectRows);
    column->addWidget(lwtVisible);
    gbx_custom = make<QGroupBox>(content, "gbx_custom");
    auto* custom = new QHBoxLayout(gbx_custom);
    custom->setSpacing(0);
    custom->setContentsMargins(0, 0, 0, 0);
    label_custom = make<QLabel>(gbx_custom, "label_custom");
    label_custom->setText(formText(QT_TRANSLATE_NOOP("kiln_download_path", "Customize:")));
    lineEdit_custom = make<QLineEdit>(gbx_custom, "lineEdit_custom");
    custom->addWidget(label_custom);
    custom->addWidget(lineEdit_custom);
    column->addWidget(gbx_custom);
    auto* exampleRow = new QHBoxLayout;
    label_7 = make<QLabel>(content, "label_7");
    label_7->setText(formText(QT_TRANSLATE_NOOP("kiln_download_path", "Preview:")));
    lineEdit_example = make<QLineEdit>(content, "lineEdit_example");
    lineEdit_example->setReadOnly(true);
    lineEdit_example->setFixedHeight(22);
    exampleRow->addWidget(label_7);
    exampleRow->addWidget(lineEdit_example);
    column->addLayout(exampleRow);
    main->addWidget(content);
    main->addStretch();

    auto* buttons = make<QWidget>(widget_main, "widget_buttons");
    buttons->setMaximumHeight(35);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setSpacing(5);
    buttonRow->setContentsMargins(0, 0, 0, 5);
    buttonRow->addStretch();
    btn_ok = make<QPushButton>(buttons, "btn_ok");
    btn_ok->setText(formText(QT_TRANSLATE_NOOP("kiln_download_path", "ok")));
    btn_cancel = make<QPushButton>(buttons, "btn_cancel");
    btn_cancel->setText(formText(QT_TRANSLATE_NOOP("kiln_download_path", "cancel")));
    buttonRow->addWidget(btn_ok);
    buttonRow->addWidget(btn_cancel);
    main->addWidget(buttons);
    border->addWidget(widget_main);
}

kiln_downloadpath::kiln_downloadpath(QStringList labels, QString customText, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<kiln_download_path_form>())
    , m_initialLabels(std::move(labels))
{
    ui->setupUi(this);
    layout()->setContentsMargins(9, 9, 9, 9);
    // The wrapped tip needs more height than the layout's least size tells: the height its width needs.
    const int width = minimumWidth() + 9;
    const int wrapped = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : 0;
    resize(width, qMax(minimumHeight() + 9, wrapped));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(ui->widget_border);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(12);
    ui->widget_border->setGraphicsEffect(shadow);

    kiln_titlebar::apply(ui->widget_border->findChild<QWidget*>(QStringLiteral("widget_title")), {ui->lbl_text},
                         ui->btn_close);
    kiln_controls::applyMain(ui->btn_ok);
    kiln_controls::apply({ui->btn_cancel});
    m_filtered = {ui->btn_close, ui->widget_main};
    retranslate();
    setModal(true);
    for (QObject* watched : qAsConst(m_filtered))
        watched->installEventFilter(this);

    connect(ui->lwtVisible, &kiln_list_widget::stateChanged, this, &kiln_downloadpath::stateChanged,
            Qt::QueuedConnection);
    connect(ui->btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btn_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btn_ok, &QPushButton::clicked, this, [this]() {
        // A ".." part would lead the task's folder out of the download folder.
        if (isAcceptableCustomText(this->customText()))
            accept();
        else
            ui->lineEdit_custom->setFocus();
    });
    connect(ui->lwtVisible, &QListWidget::itemChanged, this, &kiln_downloadpath::onItemChanged);
    connect(ui->lwtVisible, &QListWidget::itemPressed, this, &kiln_downloadpath::onItemPressed);
    ui->lineEdit_custom->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[^()<>:\"*?|]*"), Qt::CaseSensitive), ui->lineEdit_custom));

    for (const char* key : kLabelKeys)
        m_labelKeys << QString::fromLatin1(key);
    for (const QString& key : qAsConst(m_labelKeys))
        m_labelTexts << tr(key.toUtf8().constData());
    ui->lineEdit_custom->setText(customText);
    for (int i = 0; i < m_labelKeys.size(); ++i) {
        const QString& key = m_labelKeys.at(i);
        const bool checked = std::any_of(m_initialLabels.cbegin(), m_initialLabels.cend(), [&](const QString& label) {
            return label.compare(key, Qt::CaseInsensitive) == 0;
        });
        auto* item = new QListWidgetItem(m_labelTexts.at(i));
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        ui->lwtVisible->addItem(item);
        item->setData(Qt::DisplayRole, m_labelTexts.at(i));
        item->setData(Qt::UserRole, key);
    }
}

kiln_downloadpath::~kiln_downloadpath() = default;

bool kiln_downloadpath::isAcceptableCustomText(const QString& text)
{
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return !parts.contains(QStringLiteral(".."));
}

QStringList kiln_downloadpath::checkedKeys() const
{
    QStringList keys;
    for (int i = 0; i < ui->lwtVisible->count(); ++i) {
        const QListWidgetItem* item = ui->lwtVisible->item(i);
        if (item->checkState() == Qt::Checked)
            keys << item->data(Qt::UserRole).toString();
    }
    return keys;
}

QString kiln_downloadpath::preview() const
{
    QString text = m_prefix;
    for (const QString& key : checkedKeys())
        text += QStringLiteral("$(") + key + QStringLiteral(")/");
    return text;
}

QStringList kiln_downloadpath::selectLabels()
{
    stateChanged();
    return exec() == QDialog::Accepted ? checkedKeys() : m_initialLabels;
}

QString kiln_downloadpath::customText() const
{
    return ui->lineEdit_custom->text().trimmed();
}

void kiln_downloadpath::stateChanged()
{
    ui->lineEdit_example->setText(preview());
}

void kiln_downloadpath::onItemChanged(QListWidgetItem* item)
{
    if (item->data(Qt::UserRole).toString() == QLatin1String("Customize"))
        ui->gbx_custom->setVisible(item->checkState() == Qt::Checked);
    stateChanged();
}

void kiln_downloadpath::onItemPressed(QListWidgetItem* item)
{
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    if (item->data(Qt::UserRole).toString() == QLatin1String("Customize"))
        ui->gbx_custom->setVisible(item->checkState() == Qt::Checked);
    stateChanged();
}

bool kiln_downloadpath::eventFilter(QObject* watched, QEvent* event)
{
    if (m_filtered.contains(watched)
        && (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove))
        return true;
    return QDialog::eventFilter(watched, event);
}

void kiln_downloadpath::mousePressEvent(QMouseEvent* event)
{
    m_dragOffset = event->globalPos() - pos();
}

void kiln_downloadpath::mouseMoveEvent(QMouseEvent* event)
{
    move(event->globalPos() - m_dragOffset);
}

void kiln_downloadpath::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void kiln_downloadpath::retranslate()
{
    ui->lbl_text->setText(tr("Append download path"));
    ui->btn_close->setToolTip(tr("Close"));
    ui->btn_ok->setText(tr("Ok"));
    ui->btn_cancel->setText(tr("Cancel"));
    for (int i = 0; i < ui->lwtVisible->count(); ++i) {
        QListWidgetItem* item = ui->lwtVisible->item(i);
        item->setText(tr(item->data(Qt::UserRole).toString().toUtf8().constData()));
    }
}
