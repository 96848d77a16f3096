// The records every engine shares with the link: the outcome of one request,
// one register word, the 8-byte request record and the reply record.
// Register words travel high byte first on every transport.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// Outcome of one request; every request ends in exactly one of these.
enum class AnswerKind {
    ansOk,      // complete reply (checksum correct on serial), no exception flag
    ansErr,     // wrong reply: surplus bytes, unknown exception, transport reply error
    ansNoAns,   // no complete reply before the reply time-out
    ansBadCRC,  // complete serial reply whose checksum does not match
    ansBadPar,  // exception code 1
    ansBadval,  // exception code 2
    ansBadFun,  // exception code 3
    ansNoPort,  // the request was not sent (port or connection failure); eMsg says why
};

// The name of an outcome, for diagnostics and test output.
QString AnswerKindName(AnswerKind kind);

// The outcome callback the link installs as the engine's Order.
using pOrder = std::function<void(AnswerKind _ans)>;

// One register word; l and h are its low and high byte.
struct Rwrd
{
    uint16_t w = 0;

    constexpr uint8_t l() const { return uint8_t(w & 0xFF); }
    constexpr uint8_t h() const { return uint8_t(w >> 8); }
    constexpr void setL(uint8_t low) { w = uint16_t((w & 0xFF00) | low); }
    constexpr void setH(uint8_t high) { w = uint16_t((w & 0x00FF) | (high << 8)); }

    friend constexpr bool operator==(Rwrd, Rwrd) = default;
};

// The request record: Modbus RTU request without framing gaps, 8 bytes.
struct RModbusFrameOut
{
    uint8_t adres = 0;    // slave address
    uint8_t fun = 0;      // 4 (read input registers) or 6 (write single register)
    uint8_t par_adrh = 0; // register address
    uint8_t par_adrl = 0;
    uint8_t par_valh = 0; // function 4: register count; function 6: value
    uint8_t par_vall = 0;
    Rwrd crc;             // CRC-16 of bytes 0..5; low byte goes first on the wire

    // The 8 bytes in wire order.
    std::array<uint8_t, 8> tab() const
    {
        return {adres, fun, par_adrh, par_adrl, par_valh, par_vall, crc.l(), crc.h()};
    }
};

// The reply record: the reply bytes as they arrived plus the fields taken
// from them when the reply was decoded.
struct RModbusFrameIn
{
    uint8_t fun = 0;
    uint8_t crcl = 0;
    uint8_t crch = 0;
    QByteArray tab;
};
