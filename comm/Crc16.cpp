/*
 * Computes the Modbus RTU CRC-16 byte by byte from a 256-entry table that is built at compile
 * time.
 */
#include "comm/Crc16.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> makeTable()
{
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
        table[std::size_t(i)] = crc;
    }
    return table;
}

constexpr auto kTable = makeTable();

} // namespace

uint16_t CalcCRC16(const uint8_t* data, std::size_t length)
{
    uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i)
        crc = uint16_t((crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFF]);
    return crc;
}

uint16_t CalcCRC16(const QByteArray& data)
{
    return CalcCRC16(reinterpret_cast<const uint8_t*>(data.constData()), std::size_t(data.size()));
}

uint16_t CalcCRC16(const QByteArray& tab, int n)
{
    // For a 4-byte array, n = 5 or n = -1 gives 0 without reading.
    if (n < 0 || n > tab.size())
        return 0;
    return CalcCRC16(reinterpret_cast<const uint8_t*>(tab.constData()), std::size_t(n));
}
