// Modbus RTU frames as the instrument sees them: a request is the slave
// address, the function, the data and the CRC-16 (low byte first); a frame
// is whatever arrived between two silences on the line.
#pragma once

#include "sim/ModbusTypes.h"

#include <QByteArray>
#include <optional>

namespace RtuFrames {

// nullopt for a frame a slave must ignore: shorter than 4 bytes or with a
// wrong CRC, or a function 4/6 frame that is not exactly 8 bytes long.
// Frames of other functions come back with only unit and function set.
std::optional<RegisterRequest> parseRequest(const QByteArray& frame);

// The answer frame with its CRC: read words, the 8-byte write echo, or the
// 5-byte exception answer.
QByteArray encodeReply(const RegisterRequest& request, const RegisterReply& reply);

// Appends the CRC-16, low byte first.
QByteArray withCrc(QByteArray frame);

} // namespace RtuFrames
