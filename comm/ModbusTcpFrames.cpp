/*
 * Builds Modbus TCP requests and follows a reply's progress over every byte received since the
 * request. One helper fills the fixed header for register requests, names reads and names writes.
 * TcpReplyShape gives the record length without the header; TcpReplyState compares what has
 * arrived against header plus record, and TcpReplyRecord cuts the record out. A names reply is
 * measured instead by the text length it announces.
 */
#include "comm/ModbusTcpFrames.h"

namespace {

QByteArray TcpHeader(uint8_t unit, uint8_t fun, uint16_t address, uint16_t value)
{
    // The buffer is zero-filled, so the transaction ID, the protocol ID and the length high byte
    // stay 0.
    QByteArray adu(kTcpRequestLength, '\0');
    // The length low byte, 6, counts the unit, the function and the four data bytes.
    adu[5] = char(6);
    adu[6] = char(unit);
    adu[7] = char(fun);
    adu[8] = char(address >> 8);
    adu[9] = char(address & 0xFF);
    adu[10] = char(value >> 8);
    adu[11] = char(value & 0xFF);
    return adu;
}

} // namespace

QByteArray TcpRequestAdu(const RModbusFrameOut& frame)
{
    // The CRC is not used here; only the address and value bytes are reassembled.
    return TcpHeader(frame.adres, frame.fun, uint16_t(frame.par_adrh << 8 | frame.par_adrl),
                     uint16_t(frame.par_valh << 8 | frame.par_vall));
}

ReplyShape TcpReplyShape(uint8_t fun, uint16_t count)
{
    if (fun == kFunWriteSingleRegister)
        return {6, 1};
    // Example: a read of 3 registers expects a 9-byte record.
    return {2 * count + 3, count};
}

TcpReplyProgress TcpReplyState(const QByteArray& received, int replyLengthExp)
{
    if (received.size() >= kMbapHeaderLength + replyLengthExp)
        return TcpReplyProgress::Complete;
    // Unit, flagged function and code: a standard exception reply can never
    // grow into the record that was asked for.
    const int functionAt = kMbapHeaderLength + 1;
    // functionAt is 7, so at least 9 bytes are needed: the header, the unit, the flagged function
    // and the code.
    if (received.size() > functionAt + 1 && (uint8_t(received[functionAt]) & kExceptionFlag))
        return TcpReplyProgress::Exception;
    return TcpReplyProgress::Incomplete;
}

QByteArray TcpReplyRecord(const QByteArray& received, int replyLengthExp)
{
    return received.mid(kMbapHeaderLength, replyLengthExp);
}

QVector<Rwrd> DecodeTcpReply(const QByteArray& record, int nrOfRej)
{
    // A record shorter than 2 bytes gives function 0, and its words then read as 0.
    const uint8_t fun = record.size() > 1 ? uint8_t(record[1]) : 0;
    return RegisterWords(record, FirstDataByte(fun), nrOfRej);
}

QByteArray TcpNamesReadRequest(uint8_t unit, uint8_t fun)
{
    return TcpHeader(unit, fun, 0x0001, 0x0001);
}

std::optional<QByteArray> TcpNamesWriteFrame(uint8_t unit, uint8_t fun, const QByteArray& text)
{
    if (text.size() > kTcpNamesMaxTextLength)
        return std::nullopt;
    // The value field carries the text length, while the header length field stays 6.
    return TcpHeader(unit, fun, 0x0001, uint16_t(text.size())) + text;
}

std::optional<QByteArray> TcpNamesReplyText(const QByteArray& received)
{
    if (received.size() < kTcpNamesReplyHeaderLength)
        return std::nullopt;
    // Example: bytes 0x01 0x00 announce 256 text bytes, so 11+256 = 267 bytes are needed before
    // the text is returned.
    const int length = uint8_t(received[9]) << 8 | uint8_t(received[10]);
    if (received.size() < kTcpNamesReplyHeaderLength + length)
        return std::nullopt;
    return received.mid(kTcpNamesReplyHeaderLength, length);
}
