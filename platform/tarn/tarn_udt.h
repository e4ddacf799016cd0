#pragma once

#include "tarn_export.h"

#include <udt/ccc.h>
#include <udt/udt.h>

#include <atomic>
#include <string>

/**
 * The transfer library as the protocol libraries use it: Debian's UDT 4 plus what the in-house build adds.
 *
 * Stock UDT has no packet-verify option, never calls a send-command hook and sends custom messages without a verify
 * mode. This layer keeps the flags per connection (they do not change what goes on the wire), offers the hook for
 * callers that drive it themselves, accepts the verify mode and sends the packet as the stock library does.
 */
namespace tarn {

/// The message of the calling thread's last transfer-library error.
TARN_EXPORT std::string lastErrorMessage();

/// Starts the transfer library once per process (further calls only count) and stops it with the last release.
class TARN_EXPORT LibraryUse
{
public:
    LibraryUse();
    ~LibraryUse();
    LibraryUse(const LibraryUse&) = delete;
    LibraryUse& operator=(const LibraryUse&) = delete;
};

/**
 * The native congestion control with the in-house build's extras. The accessors give derived controls and their
 * plug-in objects the state that the library keeps for a control, so they can read and write it as the native
 * control does.
 */
class TARN_EXPORT VerifyingCC : public CUDTCC
{
public:
    VerifyingCC();
    ~VerifyingCC() override;

    int getPktVerify() const;
    void setPktVerify(int flags);

    /// A sending opportunity for queued commands. The stock library never calls it; callers may.
    virtual void onSendCommand();

    /// Sends a user-defined control packet to the peer; @p verifyMode is kept for the in-house build's checks.
    void sendCustomMsg(CPacket& packet, int verifyMode) const;
    /// Packs @p size bytes of @p data as a control packet of type 0x7FFF and @p extendedType and sends it.
    void sendCustomData(int extendedType, const char* data, int size, int verifyMode) const;
    /// The extended type and control information of a received custom packet; false for a null packet.
    static bool customData(const CPacket* packet, int& extendedType, const char*& data, int& size);

    /// The native control's own callbacks, for derived controls that fall back to it.
    void nativeInit();
    void nativeOnACK(int32_t ack);
    void nativeOnLoss(const int32_t* losses, int size);
    void nativeOnTimeout();

    /// The connection's socket, as the host gave it with setSocket() (the stock library keeps its own private).
    UDTSOCKET socket() const;
    void setSocket(UDTSOCKET socket);

    const int32_t& synInterval() const;
    double& packetSendPeriod();
    double& congestionWindow();
    int& bandwidth();
    double& maxCongestionWindow();
    int& maxSegmentSize();
    int32_t& sendCurrentSeqNo();
    int& receiveRate();
    int& roundTripTime();
    const char* userParam() const;
    int userParamSize() const;

    void setAckPeriod(int milliseconds);
    void setAckPacketInterval(int packets);
    void setUserRto(int microseconds);
    void replaceUserParam(const char* data, int size);
    const CPerfMon* performance();

private:
    std::atomic<int> m_pktVerify{0};
    std::atomic<UDTSOCKET> m_socket{UDT::INVALID_SOCK};
};

} // namespace tarn
