// Small text and register-word helpers shared by every layer.
#pragma once

#include <QString>
#include <cstdint>

// Every occurrence of oldChar becomes newChar; the length never changes.
QString ReplaceChar(const QString& text, QChar oldChar, QChar newChar);

// A 16-bit register word read as a two's complement number: 0..32767 stay,
// 32768..65535 become the word minus 65536.
constexpr int WordToSigned(std::uint16_t word)
{
    return word < 0x8000 ? int(word) : int(word) - 0x10000;
}
