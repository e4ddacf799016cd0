#pragma once

#include "tarn_ccc_export.h"

#include <udt/ccc.h>

#include <QObject>

namespace TARN_CCC {

class TarnCcc;

/**
 * Base of every rate-control plug-in object, and bare the control of the fixed mode (its callbacks change nothing).
 * It is bound to one owner and reads and writes the owner's congestion state as the native control would. The owner
 * calls the callbacks with its mode lock held and only while the connection is active.
 *
 * A plug-in library exports with C linkage `CccImplBase* create(TarnCcc* owner)` (required) and
 * `void destroy(CccImplBase*)` (optional; without it the owner deletes the object).
 */
class TARN_CCC_EXPORT CccImplBase : public QObject
{
    Q_OBJECT

public:
    explicit CccImplBase(TarnCcc* owner);
    ~CccImplBase() override;

    virtual void init();
    virtual void close();
    virtual void onACK(int ack);
    virtual void onTimeout();
    virtual void onLoss(const int* losses, int size);
    virtual void onPktSent(const CPacket* packet);
    virtual void onPktReceived(const CPacket* packet);
    virtual void processCustomMsg(const CPacket* packet);

protected:
    /// ACK period = the smaller of @p milliseconds and the SYN interval.
    void setACKTimer(int milliseconds);
    void setACKInterval(int packets);
    /// Marks the RTO user-defined.
    void setRTO(int microseconds);
    void setBandwidth(int bandwidth);
    void setMSS(int mss);
    void setMaxCWndSize(int window);
    void setSndCurrSeqNo(int sequence);
    void setRcvRate(int rate);
    void setRTT(int rtt);
    void setUserParam(const char* data, int size);
    /// Period = the larger of @p microseconds and the owner's lower bound.
    void setSendPeriod(double microseconds);
    double getSendPeriod();
    const CPerfMon* getPerfInfo();
    /// The connection's socket as the host gave it to the owner.
    UDTSOCKET socket() const;

    TarnCcc* const m_owner;
    const int32_t& m_synInterval;
    double& m_packetSendPeriod;
    double& m_congestionWindow;
    int& m_bandwidth;
    double& m_maxCongestionWindow;
    int& m_mss;
    int32_t& m_sendCurrentSeqNo;
    int& m_receiveRate;
    int& m_rtt;
};

/// The exports of a plug-in library.
using CreateImpl = CccImplBase* (*)(TarnCcc* owner);
using DestroyImpl = void (*)(CccImplBase* object);

} // namespace TARN_CCC
