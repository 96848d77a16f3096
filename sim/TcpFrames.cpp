/*
 * Frames and encodes Modbus TCP messages. Each frame has a 6-byte header: a transaction word, a
 * protocol word that must be 0, and a length word, followed by unit, function and data. firstFrame
 * tells a stream reader whether its buffer begins with a whole frame, a partial one or garbage.
 * parse then takes the frame apart. encodeReply and encodeTextReply build answers that reuse the
 * request's transaction and unit.
 */
#include "sim/TcpFrames.h"

#include "sim/WireBytes.h"

namespace TcpFrames {

using WireBytes::appendWord;
using WireBytes::wordAt;

namespace {
constexpr qsizetype kHeaderLength = 6;
constexpr qsizetype kRequestLength = 12;
// Unit, function and at most 252 data bytes (the Modbus PDU limit).
constexpr int kMaxLengthField = 254;

QByteArray header(uint16_t transaction, qsizetype lengthField)
{
    QByteArray bytes;
    appendWord(bytes, transaction);
    appendWord(bytes, 0);
    appendWord(bytes, uint16_t(std::min<qsizetype>(lengthField, 0xFFFF)));
    return bytes;
}
} // namespace

FrameSpan firstFrame(const QByteArray& buffer)
{
    // Eight bytes are the header plus unit and function, the least needed to decide how long the
    // frame is. An empty FrameSpan means "wait for more bytes".
    if (buffer.size() < 8)
        return {};
    if (wordAt(buffer, 2) != 0)
        return {Completeness::Garbage, 0};
    const uint8_t function = uint8_t(buffer[7]);
    qsizetype length = 0;
    if (isNamesWrite(function)) {
        if (buffer.size() < kRequestLength)
            return {};
        // For functions isNamesWrite accepts, the header length is ignored. The frame is the 12
        // fixed bytes plus the text length in the word at offset 10, so a 40-byte text needs 52
        // bytes.
        length = kRequestLength + wordAt(buffer, 10);
    } else {
        const int lengthField = wordAt(buffer, 4);
        // The length counts unit and function, so 2 is the minimum. A function 6 request carries 6
        // and totals 12 bytes.
        if (lengthField < 2 || lengthField > kMaxLengthField)
            return {Completeness::Garbage, 0};
        length = kHeaderLength + lengthField;
    }
    if (buffer.size() < length)
        return {};
    return {Completeness::Complete, length};
}

TcpRequest parse(const QByteArray& frame)
{
    TcpRequest parsed;
    parsed.transaction = wordAt(frame, 0);
    parsed.request.unit = uint8_t(frame[6]);
    parsed.request.function = uint8_t(frame[7]);
    // A frame shorter than 12 bytes keeps complete false and a zero address and value.
    if (frame.size() >= kRequestLength) {
        parsed.complete = true;
        parsed.request.address = wordAt(frame, 8);
        parsed.request.value = wordAt(frame, 10);
        if (isNamesWrite(parsed.request.function))
            parsed.text = frame.mid(kRequestLength);
    }
    return parsed;
}

QByteArray encodeReply(const TcpRequest& request, const RegisterReply& reply)
{
    QByteArray pdu;
    pdu.append(char(request.request.unit));
    if (reply.exception) {
        pdu.append(char(request.request.function | ModbusFunction::ExceptionFlag));
        pdu.append(char(*reply.exception));
    } else if (request.request.function == ModbusFunction::WriteSingleRegister) {
        pdu.append(char(request.request.function));
        appendWord(pdu, request.request.address);
        // A write reply echoes the address and the first reply word, or 0 when the reply has no
        // words.
        appendWord(pdu, reply.words.value(0));
    } else {
        pdu.append(char(request.request.function));
        pdu.append(char(reply.words.size() * 2));
        for (const uint16_t word : reply.words)
            appendWord(pdu, word);
    }
    // The length field counts the whole PDU including the unit byte. A two-word read gives 1+1+1+4
    // = 7 bytes, and 13 bytes in all.
    return header(request.transaction, pdu.size()) + pdu;
}

QByteArray encodeTextReply(const TcpRequest& request, const QByteArray& text)
{
    QByteArray pdu;
    pdu.append(char(request.request.unit));
    pdu.append(char(request.request.function));
    pdu.append(char(0));
    appendWord(pdu, uint16_t(std::min<qsizetype>(text.size(), 0xFFFF)));
    // The text is cut to 65535 bytes to match its 16-bit length word; the header's length is
    // clamped the same way.
    pdu += text.left(0xFFFF);
    return header(request.transaction, pdu.size()) + pdu;
}

} // namespace TcpFrames
