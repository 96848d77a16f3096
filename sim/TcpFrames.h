// Modbus TCP as the family's instruments speak it. A request is the 6-byte
// header (transaction, protocol 0, length) and the unit, function, address
// and value: 12 bytes. The family's text functions differ: a names write
// (106, 116) carries its text after byte 12 with the text length in bytes
// 10..11, while its length field may still say 6; a names read (104, 114)
// is answered with the text length in bytes 9..10 and the text after them.
#pragma once

#include "sim/ModbusTypes.h"

#include <QByteArray>

namespace TcpFrames {

enum class Completeness { NeedMore, Complete, Garbage };

struct FrameSpan
{
    Completeness state = Completeness::NeedMore;
    qsizetype length = 0; // bytes of the first frame when Complete
};

// Where the first request in `buffer` ends. Garbage: a protocol identifier
// other than 0 or an impossible length: the stream cannot be resynchronised.
FrameSpan firstFrame(const QByteArray& buffer);

struct TcpRequest
{
    uint16_t transaction = 0;
    RegisterRequest request;
    bool complete = false; // address and value present (12 bytes or more)
    QByteArray text;       // the payload of a names write
};

TcpRequest parse(const QByteArray& frame);

// Answers to functions 4 and 6 and exception answers.
QByteArray encodeReply(const TcpRequest& request, const RegisterReply& reply);
// The answer to a names read (104, 114).
QByteArray encodeTextReply(const TcpRequest& request, const QByteArray& text);

inline bool isNamesWrite(uint8_t function)
{
    return function == ModbusFunction::WriteChannelNames || function == ModbusFunction::WriteGroupNames;
}

} // namespace TcpFrames
