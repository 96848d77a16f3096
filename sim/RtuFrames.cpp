/*
 * Turns a raw RTU frame into a RegisterRequest after checking its CRC, and builds the reply frame
 * for a request. Every outgoing frame is finished by withCrc.
 */
#include "sim/RtuFrames.h"

#include "comm/Crc16.h"
#include "sim/WireBytes.h"

namespace RtuFrames {

using WireBytes::appendWord;
using WireBytes::wordAt;

namespace {
constexpr int kRegisterRequestLength = 8;
} // namespace

std::optional<RegisterRequest> parseRequest(const QByteArray& frame)
{
    if (frame.size() < 4)
        return std::nullopt;
    // The body is everything except the two CRC bytes. The received CRC is assembled low byte
    // first, so bytes 0x34 0x12 give 0x1234.
    const qsizetype body = frame.size() - 2;
    const uint16_t received = uint16_t(uint8_t(frame[body]) | uint8_t(frame[body + 1]) << 8);
    if (CalcCRC16(reinterpret_cast<const uint8_t*>(frame.constData()), std::size_t(body)) != received)
        return std::nullopt;
    RegisterRequest request;
    request.unit = uint8_t(frame[0]);
    request.function = uint8_t(frame[1]);
    const bool registerFunction = request.function == ModbusFunction::ReadInputRegisters
        || request.function == ModbusFunction::WriteSingleRegister;
    // Other functions return with address and value left at their defaults, and with no length
    // check.
    if (!registerFunction)
        return request;
    if (frame.size() != kRegisterRequestLength)
        return std::nullopt;
    // Offset 2 holds the register address. Offset 4 holds the register count for function 4, or
    // the new value for function 6.
    request.address = wordAt(frame, 2);
    request.value = wordAt(frame, 4);
    return request;
}

QByteArray withCrc(QByteArray frame)
{
    const uint16_t crc = CalcCRC16(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

QByteArray encodeReply(const RegisterRequest& request, const RegisterReply& reply)
{
    QByteArray frame;
    frame.append(char(request.unit));
    if (reply.exception) {
        // An exception answer is unit, flagged function, code and two CRC bytes: five bytes in
        // all.
        frame.append(char(request.function | ModbusFunction::ExceptionFlag));
        frame.append(char(*reply.exception));
        return withCrc(frame);
    }
    frame.append(char(request.function));
    if (request.function == ModbusFunction::WriteSingleRegister) {
        appendWord(frame, request.address);
        // value(0) yields 0 when the reply carries no word.
        appendWord(frame, reply.words.value(0));
    } else {
        // The byte count is twice the word count; for example, 3 words give 6.
        frame.append(char(reply.words.size() * 2));
        for (const uint16_t word : reply.words)
            appendWord(frame, word);
    }
    return withCrc(frame);
}

} // namespace RtuFrames
