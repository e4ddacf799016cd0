#pragma once

#include "kiln_download_export.h"
#include "kiln_download_types.h"

#include <QJsonObject>
#include <QTimer>
#include <QWidget>

#include <memory>

class TableWidgetItem;
class ElideLabel;
class QLabel;
class QProgressBar;

namespace Ui {
class KILNText;
class KILNProgress;
class KILNRedownload;
class KILNButtons;
} // namespace Ui

/**
 * The widget in a download table cell whose column asks for one. From its table ("tableId"), row and column it
 * builds one of four forms once (text, progress, re-download button, operation buttons), fills it from the task or
 * file of its row, takes its margins from the column's header cell, and turns presses into click (after 300 ms),
 * double-click and right-click signals. Colours come from the skin through "color_level" properties; icons from
 * the JSON properties statusStyle ("icon-<status>") and flagIconStyle ("icon-download" or "icon").
 */
class KILN_DOWNLOAD_EXPORT KILNItemWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KILNItemWidget)
    Q_PROPERTY(QString statusStyle READ statusStyle WRITE setStatusStyle NOTIFY sigStatusStyleChanged)
    Q_PROPERTY(QString flagIconStyle READ flagIconStyle WRITE setFlagIconStyle NOTIFY sigFlagIconStyleChanged)

public:
    enum Form { NoForm = 0, TextForm = 1, ProgressForm = 2, RedownloadForm = 3, ButtonsForm = 4 };

    explicit KILNItemWidget(TableWidgetItem* item, QWidget* parent = nullptr);
    ~KILNItemWidget() override;

    TableWidgetItem* item() const { return m_item; }
    kiln_download::DownloadTask* task() const { return m_task; }
    void setTask(kiln_download::DownloadTask* task) { m_task = task; }
    kiln_download::DownloadFile* file() const { return m_file; }
    void setFile(kiln_download::DownloadFile* file) { m_file = file; }
    int form() const { return m_form; }
    /// Presses closer together are one double click; a single press is a click after it (300 ms); for tests.
    void setClickInterval(int ms) { m_clickInterval = ms; }

    /// The text form's check box; false and no effect in other forms.
    bool isChecked() const;
    void setChecked(bool checked);

    /// Chooses and builds the form from the cell's place; called once when the item is placed.
    void initItemWidget();

    QString statusStyle() const;
    void setStatusStyle(const QString& json);
    QString flagIconStyle() const;
    void setFlagIconStyle(const QString& json);

    /// The translated word of a download status; empty for unknown values.
    static QString statusText(int status);
    /// 1536 -> "1.5K", 1024 -> "1024B", 2097152 -> "2M".
    static QString sizeText(qint64 bytes);
    /// 1.5 -> "1.5Mbps".
    static QString rateText(double rate);
    /// "yyyy-MM-dd HH:mm:ss"; empty for a null time.
    static QString timeText(const QDateTime& time);
    /// The task table's columns whose cells show @p a otherwise than @p b, bit n for column n (the operation
    /// buttons of the last column never change).
    static int changedTaskColumns(const kiln_download::DownloadTask& a, const kiln_download::DownloadTask& b);

Q_SIGNALS:
    void sigClicked();
    void sigDoubleClicked();
    void sigRightClicked();
    /// The user clicked the text form's check box.
    void sigSelectedChanged();
    void sigPriority();
    void sigCancel();
    void sigReDownload();
    void sigStatusStyleChanged();
    void sigFlagIconStyleChanged();

public Q_SLOTS:
    void showItemWidget();
    /// Opens the task's folder (created when missing) through the URL opener, when it is an acceptable path.
    void onOpenDir();
    void onClicked();
    void onChangeLanguage();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void hideContents();
    void applyHeaderMargins(int column);
    void fillTaskCell(int column);
    void fillFileCell(int kind, int column);
    void showText(const QString& text);
    void showStatus(int status);
    void showProgress(int percent, const QString& text);
    void showFilePath();
    QWidget* marginLeft() const;
    QWidget* marginRight() const;

    std::unique_ptr<Ui::KILNText> m_text;
    std::unique_ptr<Ui::KILNProgress> m_progress;
    std::unique_ptr<Ui::KILNRedownload> m_redownload;
    std::unique_ptr<Ui::KILNButtons> m_buttons;
    int m_form = NoForm;
    int m_clickInterval = 300;
    QTimer m_clickTimer;
    TableWidgetItem* m_item = nullptr;
    kiln_download::DownloadTask* m_task = nullptr;
    kiln_download::DownloadFile* m_file = nullptr;
    QJsonObject m_statusStyle;
    QJsonObject m_flagIconStyle;
};
