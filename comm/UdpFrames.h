// The instrument family's UDP protocol.
//
// Requests: a 7-letter ASCII command word, then bytes 0..5 of the request
// record, then two zero bytes where the CRC would be (15 bytes):
//   "ParamRd" address 04 reg-hi reg-lo count-hi count-lo 00 00
//   "ParamWr" address 06 reg-hi reg-lo value-hi value-lo 00 00
//   "NamesRd"                      (names request, 7 bytes)
//   "NamesWr" + names message      (composed by the names editor)
// Replies: an 8-letter reply word, then
//   "Parametr": the reply record (function in its byte 1, register words
//               from its byte 4, high byte first)
//   "ChnNames": the names text, 8-bit, one entry per line.
#pragma once

#include "comm/EngineTypes.h"
#include "comm/ModbusFrames.h"

#include <QByteArray>

inline constexpr char kUdpReadWord[] = "ParamRd";
inline constexpr char kUdpWriteWord[] = "ParamWr";
inline constexpr char kUdpNamesReadWord[] = "NamesRd";
inline constexpr char kUdpNamesWriteWord[] = "NamesWr";
inline constexpr char kUdpParametrWord[] = "Parametr";
inline constexpr char kUdpChnNamesWord[] = "ChnNames";
inline constexpr int kUdpReplyWordLength = 8;
inline constexpr int kUdpRequestLength = 15;

// The command word of a register request.
QByteArray UdpCommandWord(uint8_t fun);

// The 15-byte register request.
QByteArray UdpRequestDatagram(const RModbusFrameOut& frame);

// Write: an 8-byte record (address, function, register, value, 2 more).
// Read of n registers: 4 header bytes, then 2n data bytes.
ReplyShape UdpReplyShape(uint8_t fun, uint16_t count);

enum class UdpReplyWord { TooShort, Parametr, ChnNames, Other };

struct UdpReply
{
    UdpReplyWord word = UdpReplyWord::TooShort;
    QByteArray body; // everything after the reply word
};

UdpReply ParseUdpDatagram(const QByteArray& datagram);

// Register words of a reply record: from its byte 4, whatever the function.
QVector<Rwrd> DecodeUdpRecord(const QByteArray& record, int nrOfRej);
