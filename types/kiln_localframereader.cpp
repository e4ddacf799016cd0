#include "kiln_localframereader.h"

#include <QIODevice>
#include <QtEndian>

#include "kiln_localsocket_name.h"

namespace {

const quint32 kNullByteArray = 0xFFFFFFFFu;

} // namespace

kiln_localframereader::kiln_localframereader(ByteOrder order)
    : m_order(order)
    , m_maxFrameLength(kiln_localsocket_name::defaultMaxFrameLength())
{
}

void kiln_localframereader::setMaxFrameLength(qint64 bytes)
{
    m_maxFrameLength = bytes > 0 ? bytes : kiln_localsocket_name::defaultMaxFrameLength();
}

kiln_localframereader::Result kiln_localframereader::read(QIODevice* device, QList<QByteArray>* frames)
{
    for (;;) {
        if (m_expectHeader) {
            if (device->bytesAvailable() < 4)
                break;
            uchar header[4];
            if (device->read(reinterpret_cast<char*>(header), 4) != 4)
                break;
            m_pendingLength =
                m_order == LittleEndian ? qFromLittleEndian<quint32>(header) : qFromBigEndian<quint32>(header);
            m_expectHeader = false;
            if (m_order == BigEndian && m_pendingLength == kNullByteArray) {
                frames->append(QByteArray());
                reset();
                continue;
            }
            if (qint64(m_pendingLength) > m_maxFrameLength)
                return FrameTooLarge;
        }
        if (device->bytesAvailable() < qint64(m_pendingLength))
            break;
        frames->append(device->read(m_pendingLength));
        reset();
    }
    return Ok;
}

void kiln_localframereader::reset()
{
    m_expectHeader = true;
    m_pendingLength = 0;
}

QByteArray kiln_localframereader::encode(const QByteArray& body, ByteOrder order)
{
    uchar header[4];
    const quint32 length = (order == BigEndian && body.isNull()) ? kNullByteArray : quint32(body.size());
    if (order == LittleEndian)
        qToLittleEndian(length, header);
    else
        qToBigEndian(length, header);
    QByteArray frame(reinterpret_cast<const char*>(header), 4);
    frame.append(body);
    return frame;
}
