#pragma once

#include "kiln_types_export.h"

#include <QByteArray>
#include <QList>

class QIODevice;

/**
 * Splits a local-socket byte stream into frames: a 4-byte unsigned length (little- or big-endian, by direction)
 * followed by that many bytes. It takes only complete frames from the device and leaves a partial one there for
 * the next notification, so it never waits. In big-endian (Qt data-stream) order the length 0xFFFFFFFF stands
 * for a null byte array with no bytes.
 */
class KILN_TYPES_EXPORT kiln_localframereader
{
public:
    enum ByteOrder { LittleEndian, BigEndian };
    enum Result {
        Ok,
        FrameTooLarge ///< a frame longer than the cap: the caller closes the connection
    };

    explicit kiln_localframereader(ByteOrder order);

    void setMaxFrameLength(qint64 bytes);
    qint64 maxFrameLength() const { return m_maxFrameLength; }

    /// Appends every complete frame available on @p device to @p frames.
    Result read(QIODevice* device, QList<QByteArray>* frames);
    /// Expects a length next (a new or lost connection).
    void reset();

    bool expectsHeader() const { return m_expectHeader; }
    quint32 pendingLength() const { return m_pendingLength; }

    /// One frame: the length in @p order, then @p body (a null @p body in big-endian order is written as 0xFFFFFFFF).
    static QByteArray encode(const QByteArray& body, ByteOrder order);

private:
    ByteOrder m_order;
    qint64 m_maxFrameLength;
    bool m_expectHeader = true;
    quint32 m_pendingLength = 0;
};
