// What the bytes of one exchange mean, in words for the technician looking
// at the traffic monitor: the function, register, count or value of a
// request; the values, write confirmation or exception of a reply; the
// family's names exchange. Pure functions of the bytes, for each transport's
// framing (comm/ModbusFrames.h, comm/ModbusTcpFrames.h, comm/UdpFrames.h).
#pragma once

#include "link/LinkTypes.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The bytes a request put on the wire, described.
QString DescribeRequestBytes(tEngineType transport, const QByteArray& request);
// The bytes that came back for a request, described; request is what was
// sent (a reply of a write and of a read look alike without it). Empty
// bytes: no answer.
QString DescribeReplyBytes(tEngineType transport, const QByteArray& reply,
                           const QByteArray& request);
// The exception code when the reply is a Modbus exception answer (function
// byte with the high bit set); nullopt for any other reply.
std::optional<quint8> ReplyExceptionCode(tEngineType transport, const QByteArray& reply);
// Bytes as the traffic logs write them: two hex digits each, upper case,
// separated by blanks.
QString HexBytes(const QByteArray& bytes);
