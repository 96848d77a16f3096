// Modbus request building and reply decoding shared by the engines, and the
// RTU framing: address, function, four data bytes, CRC low then high. Only
// functions 4 (read input registers) and 6 (write single register) are used;
// a reply's end is found by counting bytes against the length the request
// expects, never by line silence.
#pragma once

#include "comm/EngineTypes.h"

#include <QByteArray>
#include <QVector>

inline constexpr uint8_t kFunReadInputRegisters = 4;
inline constexpr uint8_t kFunWriteSingleRegister = 6;
inline constexpr uint8_t kExceptionFlag = 0x80;

// The request record for a register address and the low 16 bits of the value
// (the register count of a read, the value of a write), with its CRC.
RModbusFrameOut MakeFrameOut(uint8_t adres, uint8_t fun, uint16_t parAdr, uint16_t parVal);

// What a request expects back: reply bytes and register words.
struct ReplyShape
{
    int ReplyLengthExp = 0;
    int NrOfRej = 0;
    friend bool operator==(const ReplyShape&, const ReplyShape&) = default;
};

// Big-endian register words starting at byte `first`; bytes past the end of
// tab read as 0 (callers only ask for words their expected length holds).
QVector<Rwrd> RegisterWords(const QByteArray& tab, int first, int count);

// Where the first register word of a reply record starts: after the echoed
// register address of a write (function 6), after the byte count otherwise.
int FirstDataByte(uint8_t replyFunction);

// Exception codes 1/2/3 are the instrument saying "bad address", "bad value",
// "bad function"; anything else is a wrong reply.
AnswerKind ExceptionAnswer(uint8_t code);

// --- RTU ---

// The 8 bytes sent on the serial line.
QByteArray RtuRequestBytes(const RModbusFrameOut& frame);

// Write: an 8-byte echo. Read of n registers: address, function, byte count,
// 2n data bytes and the CRC, 2n + 5 bytes.
ReplyShape RtuReplyShape(uint8_t fun, uint16_t count);

struct RtuReply
{
    AnswerKind kind = AnswerKind::ansErr;
    RModbusFrameIn frame; // fun, crcl and crch filled in
    QVector<Rwrd> words;  // filled even when the checksum is wrong
};

// Decodes a reply of exactly the expected length (tab holds the bytes as
// received): register words, then checksum, then the exception flag.
RtuReply DecodeRtuReply(const QByteArray& tab, const ReplyShape& shape);
