// Big-endian register words on the wire (high byte first), as every
// protocol of the family sends them, and the hex dump of the traffic log.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace WireBytes {

inline uint16_t wordAt(const QByteArray& bytes, qsizetype position)
{
    return uint16_t(uint8_t(bytes[position]) << 8 | uint8_t(bytes[position + 1]));
}

inline void appendWord(QByteArray& bytes, uint16_t word)
{
    bytes.append(char(word >> 8));
    bytes.append(char(word & 0xFF));
}

// "01 04 00 01" (upper-case pairs separated by blanks).
inline QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace WireBytes
