#include "KILNItemWidget.h"

#include "DownloadOutputCheck.h"
#include "ElideLabel.h"
#include "KILNHeaderItem.h"
#include "TableWidgetItem.h"
#include "kiln_download_cells.h"
#include "kiln_download_log.h"
#include "kiln_download_params.h"
#include "kiln_opennotice.h"
#include "ui_KILNButtons.h"
#include "ui_KILNProgress.h"
#include "ui_KILNRedownload.h"
#include "ui_KILNText.h"

#include <QDir>
#include <QEvent>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QTableWidget>
#include <QUrl>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

enum Table { TaskTable = 0, ListTable = 1, FailedTable = 2, FinishedTable = 3 };

/// The form of a cell by table, row and column; NoForm outside the four tables.
int formFor(int table, int row, int column)
{
    using F = KILNItemWidget;
    if (table == TaskTable) {
        switch (column) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
            return F::TextForm;
        case 4:
            return F::ProgressForm;
        case 8:
            return F::ButtonsForm;
        default:
            return F::NoForm;
        }
    }
    if (table < ListTable || table > FinishedTable)
        return F::NoForm;
    const int columns = table == FinishedTable ? 3 : 5;
    if (column < 0 || column >= columns)
        return F::NoForm;
    if (row == 0)
        return F::TextForm; // the task caption row
    if (column == 1 && table != FinishedTable)
        return F::ProgressForm;
    if (column == 4 && table == FailedTable)
        return F::RedownloadForm;
    return F::TextForm;
}

QJsonObject objectOf(const QString& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

/// "1.50" -> "1.5", "2.00" -> "2": trailing zeros one at a time, then one trailing point.
QString trimmedDecimal(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

int percentOf(qint64 part, qint64 whole)
{
    return whole == 0 ? 0 : int(part * 100 / whole);
}

} // namespace

KILNItemWidget::KILNItemWidget(TableWidgetItem* item, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
{
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, &KILNItemWidget::sigClicked);
    connect(this, &KILNItemWidget::sigClicked, this, &KILNItemWidget::onClicked);
}

KILNItemWidget::~KILNItemWidget() = default;

bool KILNItemWidget::isChecked() const
{
    return m_text && m_text->checkBox->isChecked();
}

void KILNItemWidget::setChecked(bool checked)
{
    if (m_text)
        m_text->checkBox->setChecked(checked);
}

void KILNItemWidget::initItemWidget()
{
    const QTableWidget* table = m_item ? m_item->tableWidget() : nullptr;
    if (!table || m_form != NoForm)
        return;
    const int kind = table->property("tableId").toInt();
    const int column = m_item->column();
    m_form = formFor(kind, m_item->row(), column);
    switch (m_form) {
    case TextForm:
        m_text = std::make_unique<Ui::KILNText>();
        m_text->setupUi(this);
        connect(m_text->checkBox, &QCheckBox::clicked, this, &KILNItemWidget::sigSelectedChanged);
        if (kind == TaskTable && column == 1)
            connect(this, &KILNItemWidget::sigFlagIconStyleChanged, this, &KILNItemWidget::showItemWidget);
        if (kind == TaskTable && column == 5)
            connect(this, &KILNItemWidget::sigStatusStyleChanged, this, &KILNItemWidget::showItemWidget);
        break;
    case ProgressForm:
        m_progress = std::make_unique<Ui::KILNProgress>();
        m_progress->setupUi(this);
        break;
    case RedownloadForm:
        m_redownload = std::make_unique<Ui::KILNRedownload>();
        m_redownload->setupUi(this);
        connect(m_redownload->btn_redownload, &QPushButton::clicked, this, &KILNItemWidget::sigReDownload);
        break;
    case ButtonsForm:
        m_buttons = std::make_unique<Ui::KILNButtons>();
        m_buttons->setupUi(this);
        connect(m_buttons->pushButton_prior, &QPushButton::clicked, this, &KILNItemWidget::sigPriority);
        connect(m_buttons->pushButton_openDir, &QPushButton::clicked, this, &KILNItemWidget::onOpenDir);
        connect(m_buttons->pushButton_cancel, &QPushButton::clicked, this, &KILNItemWidget::sigCancel);
        break;
    default:
        break;
    }
    hideContents();
}

QWidget* KILNItemWidget::marginLeft() const
{
    if (m_text)
        return m_text->widget_margin_left;
    if (m_progress)
        return m_progress->widget_margin_left;
    if (m_redownload)
        return m_redownload->widget_margin_left;
    return m_buttons ? m_buttons->widget_margin_left : nullptr;
}

QWidget* KILNItemWidget::marginRight() const
{
    if (m_text)
        return m_text->widget_margin_right;
    if (m_progress)
        return m_progress->widget_margin_right;
    if (m_redownload)
        return m_redownload->widget_margin_right;
    return m_buttons ? m_buttons->widget_margin_right : nullptr;
}

void KILNItemWidget::hideContents()
{
    if (QWidget* left = marginLeft())
        left->hide();
    if (QWidget* right = marginRight())
        right->hide();
    if (m_text) {
        m_text->checkBox->hide();
        m_text->label_icon->hide();
        m_text->label_text->hide();
    }
}

// The cell's content starts and ends where its column's title does.
void KILNItemWidget::applyHeaderMargins(int column)
{
    const QTableWidget* table = m_item->tableWidget();
    const QVariant header = table->property(QStringLiteral("headerWidget%1").arg(column).toUtf8().constData());
    const auto* cell = qobject_cast<KILNHeaderItem*>(header.value<QWidget*>());
    if (!cell)
        return;
    const QList<QPair<QWidget*, int>> margins = {{marginLeft(), cell->leftMargin()},
                                                 {marginRight(), cell->rightMargin()}};
    for (const auto& margin : margins) {
        if (!margin.first || margin.second < 1)
            continue;
        margin.first->setFixedWidth(margin.second);
        margin.first->show();
    }
}

void KILNItemWidget::showItemWidget()
{
    hideContents();
    if (!m_item || !m_item->tableWidget() || m_form == NoForm)
        return;
    const int kind = m_item->tableWidget()->property("tableId").toInt();
    const int column = m_item->column();
    applyHeaderMargins(column);
    if (kind == TaskTable) {
        if (m_task)
            fillTaskCell(column);
    } else if (m_item->row() == 0) {
        if (m_task && m_text) {
            m_text->label_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            showText(QStringLiteral("(") + m_task->UniqueId + QStringLiteral(") ") + m_task->SceneName);
        }
    } else if (m_file) {
        fillFileCell(kind, column);
    }
}

void KILNItemWidget::showText(const QString& text)
{
    if (!m_text)
        return;
    m_text->label_text->setText(text);
    m_text->label_text->show();
}

void KILNItemWidget::showStatus(int status)
{
    if (!m_text)
        return;
    const QPixmap icon(m_statusStyle.value(QStringLiteral("icon-%1").arg(status)).toString());
    m_text->label_icon->setPixmap(icon);
    m_text->label_icon->setVisible(!icon.isNull());
    m_text->horizontalLayout_6->setSpacing(3);
    showText(statusText(status));
    kiln_download::setColorLevel(m_text->label_text, status);
}

void KILNItemWidget::showProgress(int percent, const QString& text)
{
    if (!m_progress)
        return;
    m_progress->widget_progress->show();
    m_progress->progressBar->setValue(percent);
    kiln_download::setColorLevel(m_progress->progressBar, percent / 50);
    m_progress->label_progress->setText(text);
}

void KILNItemWidget::showFilePath()
{
    if (!m_text)
        return;
    m_text->label_text->setElideMode(Qt::ElideMiddle);
    showText(m_file->FileDest + m_file->FileName);
}

int KILNItemWidget::changedTaskColumns(const DownloadTask& a, const DownloadTask& b)
{
    const bool changed[] = {
        a.ProjName != b.ProjName,
        a.UniqueId != b.UniqueId || a.AutoDownload != b.AutoDownload,
        a.SceneName != b.SceneName,
        a.Layer != b.Layer,
        a.WaitFiles != b.WaitFiles || a.RunFiles != b.RunFiles || a.PauseFiles != b.PauseFiles
            || a.FinishFiles != b.FinishFiles || a.FailedFiles != b.FailedFiles || a.SkippedFiles != b.SkippedFiles,
        a.Status != b.Status,
        a.BeginTime != b.BeginTime,
        a.EndTime != b.EndTime,
    };
    int columns = 0;
    for (int column = 0; column < int(sizeof(changed) / sizeof(changed[0])); ++column)
        columns |= changed[column] ? 1 << column : 0;
    return columns;
}

void KILNItemWidget::fillTaskCell(int column)
{
    const DownloadTask& task = *m_task;
    switch (column) {
    case 0:
        if (m_text)
            m_text->checkBox->show();
        showText(task.ProjName);
        break;
    case 1:
        if (m_text) {
            const QString key = task.AutoDownload ? QStringLiteral("icon-download") : QStringLiteral("icon");
            m_text->label_icon->setPixmap(QPixmap(m_flagIconStyle.value(key).toString()));
            m_text->label_icon->setVisible(task.AutoDownload);
            m_text->label_icon->setToolTip(tr("auto download"));
        }
        showText(task.UniqueId);
        break;
    case 2:
        showText(task.SceneName);
        break;
    case 3:
        showText(task.Layer);
        break;
    case 4: {
        // Skipped files count in neither the remainder nor the total.
        const int remain = task.WaitFiles + task.RunFiles + task.PauseFiles;
        const int total = task.FinishFiles + task.FailedFiles + remain;
        showProgress(percentOf(task.FinishFiles, total), QStringLiteral("%1/%2/%3/%4")
                                                             .arg(task.FailedFiles)
                                                             .arg(remain)
                                                             .arg(task.FinishFiles)
                                                             .arg(task.SkippedFiles));
        break;
    }
    case 5:
        showStatus(task.Status);
        break;
    case 6:
        showText(timeText(task.BeginTime));
        break;
    case 7:
        showText(timeText(task.EndTime));
        break;
    case 8:
        if (m_buttons) {
            m_buttons->pushButton_prior->setToolTip(tr("priority download"));
            m_buttons->pushButton_openDir->setToolTip(tr("open dir"));
            m_buttons->pushButton_cancel->setToolTip(tr("delete download"));
        }
        break;
    default:
        break;
    }
}

void KILNItemWidget::fillFileCell(int kind, int column)
{
    const DownloadFile& file = *m_file;
    const QString progress = QStringLiteral("%1%").arg(percentOf(file.CurSize, file.TotalSize));
    if (column == 0) {
        showFilePath();
    } else if (kind == ListTable) {
        if (column == 1)
            showProgress(percentOf(file.CurSize, file.TotalSize), progress);
        else if (column == 2)
            showStatus(file.Status);
        else if (column == 3)
            showText(timeText(file.BeginTime));
        else if (column == 4)
            showText(file.Status == kiln_download::Downloading ? rateText(file.Rate) : QStringLiteral("-"));
    } else if (kind == FailedTable) {
        if (column == 1)
            showProgress(percentOf(file.CurSize, file.TotalSize), progress);
        else if (column == 2)
            showText(timeText(file.BeginTime));
        else if (column == 3)
            showText(file.Reason);
        else if (column == 4 && m_redownload)
            m_redownload->btn_redownload->setText(tr("re-download"));
    } else if (kind == FinishedTable) {
        if (column == 1)
            showText(timeText(file.BeginTime));
        else if (column == 2)
            showText(sizeText(file.TotalSize));
    }
}

QString KILNItemWidget::statusStyle() const
{
    return QString::fromUtf8(QJsonDocument(m_statusStyle).toJson(QJsonDocument::Compact));
}

void KILNItemWidget::setStatusStyle(const QString& json)
{
    const QJsonObject style = objectOf(json);
    if (style == m_statusStyle)
        return;
    m_statusStyle = style;
    Q_EMIT sigStatusStyleChanged();
}

QString KILNItemWidget::flagIconStyle() const
{
    return QString::fromUtf8(QJsonDocument(m_flagIconStyle).toJson(QJsonDocument::Compact));
}

void KILNItemWidget::setFlagIconStyle(const QString& json)
{
    const QJsonObject style = objectOf(json);
    if (style == m_flagIconStyle)
        return;
    m_flagIconStyle = style;
    Q_EMIT sigFlagIconStyleChanged();
}

QString KILNItemWidget::statusText(int status)
{
    switch (status) {
    case kiln_download::Downloading:
        return QObject::tr("downloading");
    case kiln_download::Waiting:
        return QObject::tr("waiting");
    case kiln_download::Paused:
        return QObject::tr("paused");
    case kiln_download::Finished:
        return QObject::tr("finished");
    case kiln_download::Failed:
        return QObject::tr("failed");
    case kiln_download::Compressing:
        return QObject::tr("compressing");
    case kiln_download::WaitingRender:
        return QObject::tr("waiting render");
    case kiln_download::Connecting:
        return QObject::tr("connecting");
    case kiln_download::Checking:
        return QObject::tr("checking");
    default:
        return QString();
    }
}

QString KILNItemWidget::sizeText(qint64 bytes)
{
    static const struct
    {
        int shift;
        char unit;
    } kUnits[] = {{60, 'E'}, {50, 'P'}, {40, 'T'}, {30, 'G'}, {20, 'M'}, {10, 'K'}};
    for (const auto& unit : kUnits) {
        const qint64 scale = qint64(1) << unit.shift;
        if (bytes > scale)
            return trimmedDecimal(double(bytes) / double(scale)) + QLatin1Char(unit.unit);
    }
    return trimmedDecimal(double(bytes)) + QLatin1Char('B');
}

QString KILNItemWidget::rateText(double rate)
{
    return trimmedDecimal(rate) + QStringLiteral("Mbps");
}

QString KILNItemWidget::timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void KILNItemWidget::onOpenDir()
{
    if (!m_task)
        return;
    const QString folder = m_task->Dest;
    // The folder may come from service data: only an absolute local path without ".." is created and opened.
    if (!DownloadOutputCheck::isAcceptableRenderPath(folder)) {
        qCWarning(lcDownload) << "not opening a download folder that is not an absolute local path";
        return;
    }
    QDir().mkpath(folder);
    kiln_opennotice::openFolder(this, folder);
}

void KILNItemWidget::onClicked()
{
    qCDebug(lcDownload) << "left button";
}

void KILNItemWidget::onChangeLanguage()
{
    QTableWidget* table = m_item ? m_item->tableWidget() : nullptr;
    if (table && !table->isRowHidden(m_item->row()))
        m_item->refreshText();
}

void KILNItemWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        if (m_clickTimer.isActive()) {
            m_clickTimer.stop();
            Q_EMIT sigDoubleClicked();
        } else {
            m_clickTimer.start(m_clickInterval);
        }
    } else if (event->button() == Qt::RightButton) {
        Q_EMIT sigRightClicked();
    }
}

void KILNItemWidget::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::LanguageChange) {
        QWidget::changeEvent(event);
        return;
    }
    if (m_text)
        m_text->retranslateUi(this);
    if (m_progress)
        m_progress->retranslateUi(this);
    if (m_redownload)
        m_redownload->retranslateUi(this);
    if (m_buttons)
        m_buttons->retranslateUi(this);
    onChangeLanguage();
}
