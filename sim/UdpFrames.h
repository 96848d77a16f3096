// The family's UDP protocol. Requests start with a 7-letter command word:
// "ParamRd"/"ParamWr" followed by the 8-byte Modbus request record (its CRC
// bytes zero), "NamesRd" alone, "NamesWr" followed by the names message.
// Answers start with an 8-letter word: "Parametr" followed by the answer
// record (address, function, byte count, one spare byte, then the words
// high byte first; a write is echoed), "ChnNames" followed by the names text.
#pragma once

#include "sim/ModbusTypes.h"

#include <QByteArray>

namespace UdpFrames {

enum class Command { ParamRd, ParamWr, NamesRd, NamesWr, Unknown };

struct UdpRequest
{
    Command command = Command::Unknown;
    RegisterRequest request; // ParamRd, ParamWr
    QByteArray record;       // the request record as sent (ParamRd, ParamWr)
    QByteArray text;         // the names message (NamesWr)
};

// Unknown for a datagram of another command word or too short a record.
UdpRequest parse(const QByteArray& datagram);

QByteArray encodeParamReply(const UdpRequest& request, const RegisterReply& reply);
QByteArray encodeNamesReply(const QByteArray& text);

} // namespace UdpFrames
