#include "tarn_udt.h"

#include <mutex>

namespace tarn {

namespace {

std::mutex libraryMutex;
int libraryUsers = 0;

} // namespace

std::string lastErrorMessage()
{
    const char* message = UDT::getlasterror().getErrorMessage();
    return message ? std::string(message) : std::string();
}

LibraryUse::LibraryUse()
{
    const std::lock_guard<std::mutex> lock(libraryMutex);
    if (libraryUsers++ == 0)
        UDT::startup();
}

LibraryUse::~LibraryUse()
{
    const std::lock_guard<std::mutex> lock(libraryMutex);
    if (--libraryUsers == 0)
        UDT::cleanup();
}

VerifyingCC::VerifyingCC() = default;
VerifyingCC::~VerifyingCC() = default;

int VerifyingCC::getPktVerify() const
{
    return m_pktVerify.load();
}

void VerifyingCC::setPktVerify(int flags)
{
    m_pktVerify.store(flags);
}

void VerifyingCC::onSendCommand() {}

void VerifyingCC::sendCustomMsg(CPacket& packet, int verifyMode) const
{
    // The stock library has no packet verification: every mode goes out as a plain custom message.
    static_cast<void>(verifyMode);
    CCC::sendCustomMsg(packet);
}

void VerifyingCC::sendCustomData(int extendedType, const char* data, int size, int verifyMode) const
{
    CPacket packet;
    int32_t extended = extendedType;
    packet.pack(0x7FFF, &extended, const_cast<char*>(data), size);
    sendCustomMsg(packet, verifyMode);
}

bool VerifyingCC::customData(const CPacket* packet, int& extendedType, const char*& data, int& size)
{
    if (!packet)
        return false;
    extendedType = packet->getExtendedType();
    data = packet->m_pcData;
    size = packet->getLength();
    return true;
}

void VerifyingCC::nativeInit()
{
    CUDTCC::init();
}

void VerifyingCC::nativeOnACK(int32_t ack)
{
    CUDTCC::onACK(ack);
}

void VerifyingCC::nativeOnLoss(const int32_t* losses, int size)
{
    CUDTCC::onLoss(losses, size);
}

void VerifyingCC::nativeOnTimeout()
{
    CUDTCC::onTimeout();
}

UDTSOCKET VerifyingCC::socket() const
{
    return m_socket.load();
}

void VerifyingCC::setSocket(UDTSOCKET socket)
{
    m_socket.store(socket);
}

const int32_t& VerifyingCC::synInterval() const
{
    return m_iSYNInterval;
}

double& VerifyingCC::packetSendPeriod()
{
    return m_dPktSndPeriod;
}

double& VerifyingCC::congestionWindow()
{
    return m_dCWndSize;
}

int& VerifyingCC::bandwidth()
{
    return m_iBandwidth;
}

double& VerifyingCC::maxCongestionWindow()
{
    return m_dMaxCWndSize;
}

int& VerifyingCC::maxSegmentSize()
{
    return m_iMSS;
}

int32_t& VerifyingCC::sendCurrentSeqNo()
{
    return m_iSndCurrSeqNo;
}

int& VerifyingCC::receiveRate()
{
    return m_iRcvRate;
}

int& VerifyingCC::roundTripTime()
{
    return m_iRTT;
}

const char* VerifyingCC::userParam() const
{
    return m_pcParam;
}

int VerifyingCC::userParamSize() const
{
    return m_iPSize;
}

void VerifyingCC::setAckPeriod(int milliseconds)
{
    setACKTimer(milliseconds);
}

void VerifyingCC::setAckPacketInterval(int packets)
{
    setACKInterval(packets);
}

void VerifyingCC::setUserRto(int microseconds)
{
    setRTO(microseconds);
}

void VerifyingCC::replaceUserParam(const char* data, int size)
{
    setUserParam(data, size);
}

const CPerfMon* VerifyingCC::performance()
{
    return getPerfInfo();
}

} // namespace tarn
