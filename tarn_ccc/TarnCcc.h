#pragma once

#include "tarn_ccc_export.h"

#include "TarnCccProxy.h"
#include "tarn_udt.h"

#include <QLibrary>
#include <QMutex>
#include <QString>

#include <atomic>

namespace TARN_CCC {

class CccImplBase;

/// One queue slot of peer commands: repeated at every sending opportunity while pending is positive.
struct CccCommand
{
    QMutex lock;
    std::atomic<int> pending{0};
    QString payload;
    int verifyMode = 2;
};

/**
 * The rate control of one UDT connection. It runs in mode "default" (the native control), "fixed" (a period and
 * window that stay as set) or a plug-in mode served by "<mode>" in the plug-in folder, and carries commands to and
 * from the peer's rate control (pause, cancel, remote mode and rate, the packet-verify exchange) in custom control
 * packets of type 0x7FFF, extended type 1.
 *
 * The library calls the congestion callbacks on its own threads; the host calls the rest on its worker thread.
 * modeLock serialises mode changes with every callback that may reach the plug-in; it is always taken before a
 * command slot's lock.
 */
class TARN_CCC_EXPORT TarnCcc : public tarn::VerifyingCC
{
public:
    TarnCcc();
    ~TarnCcc() override;
    TarnCcc(const TarnCcc&) = delete;
    TarnCcc& operator=(const TarnCcc&) = delete;

    void init() override;
    void close() override;
    void onACK(int32_t ack) override;
    void onLoss(const int32_t* losses, int size) override;
    void onTimeout() override;
    void onPktSent(const CPacket* packet) override;
    void onPktReceived(const CPacket* packet) override;
    void processCustomMsg(const CPacket* packet) override;
    void onSendCommand() override;

    /// The folder of the plug-in libraries; "/" is appended unless it ends with "/" or "\". A relative folder is
    /// taken below the program folder.
    void setPath(const QString& path);
    QString path() const;
    /// "no" forbids the fixed mode (it is then served as "fair"); any other text allows it.
    void SetEnableFixedMode(QString value);
    /// Switches the mode; a period or window of -1.0 keeps the current value.
    void setMode(const QString& mode, double dPktSendPeriod, double dCWndSize);
    QString mode() const;
    /// Bytes per second; negative is ignored, below 0.01 means one packet a second.
    void setMaxSendRate(double rate);
    double minSendPeriod() const;
    void setSendPeriod(double period);
    double getSendPeriod();
    TarnCccProxy* proxy();

    /// Queue "pause" or "cancel" for the peer.
    void pause();
    void cancel();
    void setRemoteMode(const QString& mode, double dPktSendPeriod, double dCWndSize);
    void setRemoteMaxSendRate(double rate);
    /// Starts the packet-verify exchange that ends with @p flags in force on both ends.
    void setRemotePktVerify(int flags);
    /// Sends what is pending; the packet-verify step holds every other command back.
    void execCommand();
    /// Sends one peer command now (virtual so a test can capture what goes out).
    virtual void postCustomMsg(QString text, int verifyMode);

    /// Whether the plug-in library of @p mode may be loaded: letters, digits, "_" and "-", at most 64.
    static bool isValidModeName(const QString& mode);
    /// The platform's file name of the plug-in of @p mode.
    static QString getLibraryName(const QString& mode);

private:
    void setModeNLock(const QString& requested, double period, double window);
    bool load();
    void unload();
    void applyFixed(double period, double window);
    void queue(CccCommand& slot, const QString& payload, int verifyMode);
    void sendIfPending(CccCommand& slot);
    void handleObjectCommand(const QString& text);
    void afterNativeCallback();

    CccCommand controlCommand;
    CccCommand modeCommand;
    CccCommand rateCommand;
    CccCommand verifyCommand;
    TarnCccProxy m_proxy;
    mutable QMutex modeLock;
    std::atomic<bool> active{false};
    QString m_mode = QStringLiteral("default");
    QString m_path;
    QString m_enableFixed = QStringLiteral("no");
    QLibrary m_library;
    CccImplBase* impl = nullptr;
    std::atomic<double> m_minSendPeriod{0.0};
};

/// Installed on a socket before connecting: the library makes one TarnCcc per connection through it.
class TARN_CCC_EXPORT TarnCccFactory : public CCCVirtualFactory
{
public:
    TarnCccFactory() = default;
    TarnCccFactory(const TarnCccFactory&) {}
    TarnCccFactory& operator=(const TarnCccFactory&) { return *this; }
    ~TarnCccFactory() override = default;

    CCC* create() override;
    CCCVirtualFactory* clone() override;
};

} // namespace TARN_CCC
