// The 8-byte value holder behind every limit, factory value and current
// value. It is four register words; the other views are computed from them
// in little-endian order, so word k always holds register k of a value and
// for a 32-bit value the register at the parameter's address is the LOW
// half. Views are accessors, never overlaid storage.
#pragma once

#include <QtGlobal>

#include <array>
#include <cstdint>

struct IntValRec
{
    // wr[j]: register j of a multi-register value.
    std::array<quint16, 4> wr{};

    static IntValRec fromI64(qint64 value)
    {
        IntValRec record;
        record.setI64(value);
        return record;
    }

    // The whole record as one signed 64-bit number.
    qint64 i64() const
    {
        std::uint64_t bits = 0;
        for (int j = 3; j >= 0; --j)
            bits = (bits << 16) | wr[j];
        return static_cast<qint64>(bits);
    }
    void setI64(qint64 value)
    {
        auto bits = static_cast<std::uint64_t>(value);
        for (quint16& word : wr) {
            word = static_cast<quint16>(bits & 0xFFFF);
            bits >>= 16;
        }
    }

    // i(0): words 0 (low) and 1 (high) as a signed 32-bit number; i(1): words 2 and 3.
    qint32 i(int half) const
    {
        Q_ASSERT(half == 0 || half == 1);
        const auto low = static_cast<std::uint32_t>(wr[2 * half]);
        const auto high = static_cast<std::uint32_t>(wr[2 * half + 1]);
        return static_cast<qint32>(low | (high << 16));
    }
    void setI(int half, qint32 value)
    {
        Q_ASSERT(half == 0 || half == 1);
        const auto bits = static_cast<std::uint32_t>(value);
        wr[2 * half] = static_cast<quint16>(bits & 0xFFFF);
        wr[2 * half + 1] = static_cast<quint16>(bits >> 16);
    }

    // b(0) is the low byte of wr[0], b(1) its high byte, and so on.
    quint8 b(int n) const
    {
        Q_ASSERT(n >= 0 && n < 8);
        return static_cast<quint8>(wr[n / 2] >> (8 * (n % 2)));
    }
    void setB(int n, quint8 value)
    {
        Q_ASSERT(n >= 0 && n < 8);
        const int shift = 8 * (n % 2);
        quint16& word = wr[n / 2];
        word = static_cast<quint16>((word & ~(0xFF << shift)) | (value << shift));
    }

    // Bit `bit` of b(0): an output's state. Bits outside the byte are 0.
    bool lowByteBit(int bit) const { return bit >= 0 && bit < 8 && ((b(0) >> bit) & 1) != 0; }

    bool operator==(const IntValRec&) const = default;
};
