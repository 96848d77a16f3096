// Modbus TCP framing and the family's text transfer functions.
//
// Request: 00 00 | 00 00 | 00 06 | unit | function | address hi lo | value hi lo.
// Transaction, protocol and length are fixed: the length field is 6 even on
// a names write that carries a payload (the instruments expect it so).
// Reply: the 6-byte header is skipped; the rest is the reply record (unit,
// function, then the data). Transaction and unit are not compared.
// Names read reply: header, unit, function, one byte, text length (hi lo) in
// bytes 9..10, then the text (8-bit, lines separated by line breaks).
#pragma once

#include "comm/EngineTypes.h"
#include "comm/ModbusFrames.h"

#include <QByteArray>
#include <optional>

inline constexpr int kMbapHeaderLength = 6;
inline constexpr int kTcpRequestLength = 12;
inline constexpr int kTcpNamesReplyHeaderLength = 11;
inline constexpr int kTcpNamesMaxTextLength = 0xFFFF;

inline constexpr uint8_t kFunReadChNames = 104;
inline constexpr uint8_t kFunSendNames = 106;
inline constexpr uint8_t kFunReadGroupNames = 114;
inline constexpr uint8_t kFunSendGroupNames = 116;

// The 12-byte request for a register request record (its CRC is not sent).
QByteArray TcpRequestAdu(const RModbusFrameOut& frame);

// Write: unit, function, address, value (6). Read of n registers: unit,
// function, byte count and 2n data bytes (2n + 3).
ReplyShape TcpReplyShape(uint8_t fun, uint16_t count);

enum class TcpReplyProgress {
    Incomplete, // wait for more bytes
    Complete,   // the expected record is there (surplus bytes are ignored)
    Exception,  // the instrument answered with an exception: shorter than expected
};

// How far a reply has come, from every byte received since the request.
TcpReplyProgress TcpReplyState(const QByteArray& received, int replyLengthExp);

// The reply record: the expected bytes after the header.
QByteArray TcpReplyRecord(const QByteArray& received, int replyLengthExp);

// Register words of a complete reply record.
QVector<Rwrd> DecodeTcpReply(const QByteArray& record, int nrOfRej);

// Names read request (function 104 or 114): address and count both 0x0001.
QByteArray TcpNamesReadRequest(uint8_t unit, uint8_t fun);

// Names write (function 106 or 116): the text length in bytes 10..11, the
// text from byte 12. nullopt when the text is too long for its length field.
std::optional<QByteArray> TcpNamesWriteFrame(uint8_t unit, uint8_t fun, const QByteArray& text);

// The announced text of a names reply once all of it has arrived (bytes
// beyond the announced length are not part of it); nullopt while incomplete.
std::optional<QByteArray> TcpNamesReplyText(const QByteArray& received);
