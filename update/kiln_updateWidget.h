#pragma once

#include "kiln_update_export.h"

#include <QJsonDocument>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Ui {
class kiln_updateWidget;
}
class QUrl;
class kiln_update;

/**
 * The update dialog of the start-up: judges the service's answer to the update check (a release, and whether it
 * is newer than the running client), shows the offered version with its notes in the user's language, and lets
 * the user download and start the installer. It stays hidden until a newer client is offered. It reports
 * SigNoNeedUpdate() whenever start-up may go on without an update.
 */
class KILN_UPDATE_EXPORT kiln_updateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit kiln_updateWidget(QWidget* parent = nullptr);
    ~kiln_updateWidget() override;

    /// The running client's version, dotted.
    void setVersion(QString version);
    /// Fills the dialog with the offered release, creates its download job and shows the dialog.
    void Initial(const QString& url, const QString& notes, const QString& version, const QString& md5);

    bool eventFilter(QObject* watched, QEvent* event) override;

    bool isForcedUpdate() const { return m_forceUpdate; }
    /// The download job of the offered release; null before Initial().
    kiln_update* job() const { return m_job; }

Q_SIGNALS:
    /// Start-up may go on: no newer client, a failed check, or a declined optional update.
    void SigNoNeedUpdate();
    /// A newer client is offered; the dialog shows itself.
    void SigNeedUpdate();
    void SigStartUpdate();
    void SigCancelUpdate();
    /// The release notes of the newest client: [Chinese text, English text].
    void sigTransUpdateInfo(const QStringList& notes);

public Q_SLOTS:
    void OnQuit();
    void OnCheckUpdate(QJsonDocument doc);
    void OnGetUpdateInfo(QJsonDocument doc);
    void OnUpdateBtnClicked();
    void OnDownloadProgressChanged(int value);
    void OnDownloadOver(bool ok, QString message);

private:
    void openNotesLink(const QUrl& url);
    void showMessage(const QString& text);

    const QScopedPointer<Ui::kiln_updateWidget> m_ui;
    kiln_update* m_job = nullptr;
    QString m_version;
    bool m_forceUpdate = false;
    bool m_buttonsConnected = false;
};
