// Reads a fuzzer's byte string as a sequence of small choices followed by a
// payload. Running out of bytes is normal: every read then gives zero, so
// any input, however short, describes one complete case.
//
// Targets that read a whole file take their choices from its last bytes
// instead (TrailingByte), so seed files from the data folders stay valid
// files and still steer the choices.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : uint8_t(0); }
    bool flag() { return (byte() & 1) != 0; }
    uint16_t word() { return uint16_t(byte() << 8 | byte()); }
    int32_t int32() { return int32_t(uint32_t(word()) << 16 | word()); }
    // A number in 0..count-1 (count >= 1).
    int choose(int count) { return count <= 1 ? 0 : int(word() % unsigned(count)); }

    // Up to n bytes.
    QByteArray bytes(std::size_t n)
    {
        const std::size_t take = n < size_ - pos_ ? n : size_ - pos_;
        const QByteArray out(reinterpret_cast<const char*>(data_ + pos_), qsizetype(take));
        pos_ += take;
        return out;
    }
    QByteArray rest() { return bytes(size_ - pos_); }

    // The byte `back` places before the end (0: the last); 0 past the start.
    uint8_t trailingByte(std::size_t back) const
    {
        return back < size_ ? data_[size_ - 1 - back] : uint8_t(0);
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
