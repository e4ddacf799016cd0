#pragma once

#include "kiln_auth_types.h"
#include "kiln_speedtest_config.h"
#include "tarn_types.h"

#include <QPoint>
#include <QVariantMap>
#include <QVector>
#include <QWidget>

#include <memory>

namespace Ui {
class kiln_speedtestClass;
}
class QComboBox;
class kiln_db;
class kiln_httptransfer;
class kiln_transfertest;

/**
 * The speed-test window: the user picks a platform (sub-center), protocol and line from the servers the client
 * stored, presses the test button and sees the download and then the upload rate. The transfers run in
 * kiln_transfertest, the remote clean-up in kiln_httptransfer; both on threads of their own, reached by queued
 * signals. While a test runs the test button is named "btnCancel", else "btnTest".
 */
class kiln_speedtest : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_speedtest)

public:
    explicit kiln_speedtest(QWidget* parent = nullptr);
    ~kiln_speedtest() override;

    /// Takes the platform, protocol and line presets from arguments 1-3, when all three are there.
    void SetStartArgs(int argc, char** argv);
    void SetStartArgs(const QStringList& arguments);
    void Init();
    void RetranslateTexts();
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// The lock that keeps one speed test per user: in the user's own runtime folder.
    static QString instanceLockPath();
    /// The blocking pause between the download and the upload test (1000); tests shorten it.
    static void setPauseBetweenTestsMs(int ms);
    /// The configuration the next test starts with; for tests.
    TarnTransConfig transConfig() const { return m_config; }
    kiln_transfertest* transferTest() const { return m_transferTest; }
    kiln_httptransfer* cleanup() const { return m_cleanup; }

Q_SIGNALS:
    void SigChangeTransConfig(TarnTransConfig config, TARNCMDTYPE type);
    void SigTransferFile(TARNCMDTYPE type);
    void SigCancelTask(TARNCMDTYPE type);
    void SigSubCenterChanged(QString strFile, QString strSubCenterId);

public Q_SLOTS:
    void onChangedSkin(QString skin);

protected Q_SLOTS:
    void OnPlatformChanged(int index);
    void OnProtocolChanged(int index);
    void OnCircuitChanged(int index);
    void OnTestButtonClicked();
    void OnClose();
    void OnRateChanged(QString rate);
    void OnProgressChanged(int percent, QString text);
    void OnTaskFailure(TARNCMDTYPE type);
    void OnTaskCancelEnd(TARNCMDTYPE type);
    void OnGetLocalTmpFile(QString path);
    void SetInitData(QVector<kiln_general_types::AuthSet::Server> servers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setMargin(int margin);
    void setShadow(QWidget* widget);
    void InitTransConfig();
    void FillProtocols(const QVariantMap& lineMap);
    void FillCircuits(const QVariantMap& carriers);
    void UpdateTransConfig();
    QVariantMap SelectComboItem(QComboBox* combo, const QString& preset);
    void RemoveLocalTestFiles(bool closeWindow);
    void SetTestButton(bool running);
    void SetIdle();
    void ResetResults(bool download);
    void ShowResult(TARNCMDTYPE type, const QString& value, const QString& unit);

    const std::unique_ptr<Ui::kiln_speedtestClass> ui;
    kiln_transfertest* m_transferTest = nullptr;
    kiln_httptransfer* m_cleanup = nullptr;
    kiln_db* m_db = nullptr;
    kiln_speedtest_settings m_settings;
    TarnTransConfig m_config;
    TARNCMDTYPE m_type = TARN_DOWNLOAD;
    QString m_localTestFile;
    QString m_programFolder;
    QPoint m_dragOffset;
    QString m_previousPlatform;
    QList<QWidget*> m_watched;
    QString m_platformPreset;
    QString m_protocolPreset;
    QString m_linePreset;
    QString m_skin;
};
