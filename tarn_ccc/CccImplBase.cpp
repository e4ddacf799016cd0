#include "CccImplBase.h"

#include "TarnCcc.h"

namespace TARN_CCC {

CccImplBase::CccImplBase(TarnCcc* owner)
    : m_owner(owner)
    , m_synInterval(owner->synInterval())
    , m_packetSendPeriod(owner->packetSendPeriod())
    , m_congestionWindow(owner->congestionWindow())
    , m_bandwidth(owner->bandwidth())
    , m_maxCongestionWindow(owner->maxCongestionWindow())
    , m_mss(owner->maxSegmentSize())
    , m_sendCurrentSeqNo(owner->sendCurrentSeqNo())
    , m_receiveRate(owner->receiveRate())
    , m_rtt(owner->roundTripTime())
{
}

CccImplBase::~CccImplBase() = default;

void CccImplBase::init() {}
void CccImplBase::close() {}
void CccImplBase::onACK(int) {}
void CccImplBase::onTimeout() {}
void CccImplBase::onLoss(const int*, int) {}
void CccImplBase::onPktSent(const CPacket*) {}
void CccImplBase::onPktReceived(const CPacket*) {}
void CccImplBase::processCustomMsg(const CPacket*) {}

void CccImplBase::setACKTimer(int milliseconds)
{
    m_owner->setAckPeriod(milliseconds);
}

void CccImplBase::setACKInterval(int packets)
{
    m_owner->setAckPacketInterval(packets);
}

void CccImplBase::setRTO(int microseconds)
{
    m_owner->setUserRto(microseconds);
}

void CccImplBase::setBandwidth(int bandwidth)
{
    m_bandwidth = bandwidth;
}

void CccImplBase::setMSS(int mss)
{
    m_mss = mss;
}

void CccImplBase::setMaxCWndSize(int window)
{
    m_maxCongestionWindow = window;
}

void CccImplBase::setSndCurrSeqNo(int sequence)
{
    m_sendCurrentSeqNo = sequence;
}

void CccImplBase::setRcvRate(int rate)
{
    m_receiveRate = rate;
}

void CccImplBase::setRTT(int rtt)
{
    m_rtt = rtt;
}

void CccImplBase::setUserParam(const char* data, int size)
{
    m_owner->replaceUserParam(data, size);
}

void CccImplBase::setSendPeriod(double microseconds)
{
    m_owner->setSendPeriod(microseconds);
}

double CccImplBase::getSendPeriod()
{
    return m_owner->getSendPeriod();
}

const CPerfMon* CccImplBase::getPerfInfo()
{
    return m_owner->performance();
}

UDTSOCKET CccImplBase::socket() const
{
    return m_owner->socket();
}

} // namespace TARN_CCC
