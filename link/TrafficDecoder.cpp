/*
 * Turns the raw bytes of one exchange into translated descriptions for the traffic monitor. Each
 * public entry point strips the transport's framing (the RTU's trailing two-byte checksum, the TCP
 * MBAP header, the UDP leading seven-byte word) into a Pdu of unit, function and data. Shared
 * helpers then describe requests and replies from that Pdu. Replies are decoded together with the
 * request's function byte, which RequestFunction takes from the sent bytes, because a read reply
 * and a write reply cannot be told apart on their own.
 */
#include "link/TrafficDecoder.h"

#include "comm/Crc16.h"
#include "comm/ModbusFrames.h"
#include "comm/ModbusTcpFrames.h"
#include "comm/UdpFrames.h"
#include "util/Translate.h"

#include <QStringList>

namespace {

// The Modbus part of a frame after the transport's framing: unit, function,
// then the function's data (no checksum).
struct Pdu
{
    quint8 unit = 0;
    quint8 function = 0;
    // Everything after the function byte; for RTU the caller has already cut off the checksum.
    QByteArray data;
};

// Big-endian: bytes 0x01 0x2C at `at` give 300. The caller must ensure at + 1 is in range.
quint16 WordAt(const QByteArray& bytes, int at)
{
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

std::optional<Pdu> PduOf(const QByteArray& body)
{
    // Fewer than two bytes cannot hold unit and function, so callers fall back to a generic or
    // "incomplete" text.
    if (body.size() < 2)
        return std::nullopt;
    return Pdu{quint8(body[0]), quint8(body[1]), body.mid(2)};
}

bool RtuChecksumGood(const QByteArray& frame)
{
    // At least unit, function and the two checksum bytes.
    if (frame.size() < 4)
        return false;
    const int n = int(frame.size()) - 2;
    const quint16 crc = CalcCRC16(frame, n);
    // The checksum is stored low byte first, so a CRC of 0x1234 must appear as 0x34 then 0x12.
    return quint8(frame[n]) == (crc & 0xFF) && quint8(frame[n + 1]) == (crc >> 8);
}

QString ExceptionName(quint8 code)
{
    switch (code) {
    case 1:
        return Tr("nieznany lub niezapisywalny rejestr");
    case 2:
        return Tr("wartość poza zakresem");
    case 3:
        return Tr("nieobsługiwana funkcja");
    default:
        // Every code other than 1 to 3 shares this text, including 0, which a reply with no code
        // byte reports.
        return Tr("kod spoza rodziny urządzeń");
    }
}

QString DescribeRequestPdu(const Pdu& pdu)
{
    // Both the read and the single write carry two words: an address, then a count or a value.
    // Shorter data falls through to the function-only texts.
    if (pdu.data.size() >= 4) {
        const quint16 address = WordAt(pdu.data, 0);
        const quint16 value = WordAt(pdu.data, 2);
        switch (pdu.function) {
        case kFunReadInputRegisters:
            return Tr("odczyt %1 rejestrów od adresu %2, urządzenie %3")
                .arg(value)
                .arg(address)
                .arg(pdu.unit);
        case kFunWriteSingleRegister:
            return Tr("zapis wartości %1 do rejestru %2, urządzenie %3")
                .arg(value)
                .arg(address)
                .arg(pdu.unit);
        default:
            break;
        }
    }
    switch (pdu.function) {
    case kFunReadChNames:
        return Tr("odczyt nazw kanałów");
    case kFunReadGroupNames:
        return Tr("odczyt nazw grup");
    default:
        return Tr("funkcja %1, urządzenie %2").arg(pdu.function).arg(pdu.unit);
    }
}

QString WordsText(const QByteArray& bytes, int first)
{
    QStringList words;
    // Stops before an odd trailing byte, so five bytes read from first = 1 give two words.
    for (int at = first; at + 1 < bytes.size(); at += 2)
        words << QString::number(WordAt(bytes, at));
    return Tr("wartości: %1").arg(words.join(QLatin1Char(' ')));
}

QString DescribeReplyPdu(const Pdu& reply, quint8 requestFunction)
{
    if (reply.function & kExceptionFlag) {
        // A missing code byte shows as 0.
        const quint8 code = reply.data.isEmpty() ? 0 : quint8(reply.data[0]);
        return Tr("wyjątek %1: %2").arg(code).arg(ExceptionName(code));
    }
    if (reply.function == kFunWriteSingleRegister && reply.data.size() >= 4)
        return Tr("zapisano %1 w rejestrze %2")
            .arg(WordAt(reply.data, 2))
            .arg(WordAt(reply.data, 0));
    if (reply.function == kFunReadInputRegisters && !reply.data.isEmpty())
        return WordsText(reply.data, 1);
    if (requestFunction == kFunReadChNames || requestFunction == kFunReadGroupNames)
        return Tr("nazwy (%1 bajtów)").arg(qMax(0, int(reply.data.size()) - 3));
    return Tr("funkcja %1, urządzenie %2").arg(reply.function).arg(reply.unit);
}

QByteArray TcpBody(const QByteArray& adu)
{
    return adu.size() > kMbapHeaderLength ? adu.mid(kMbapHeaderLength) : QByteArray();
}

QString DescribeUdpRequest(const QByteArray& datagram)
{
    // The first seven bytes select the datagram kind; the unit and function follow them.
    const QByteArray word = datagram.left(7);
    if (word == kUdpNamesReadWord)
        return Tr("odczyt nazw kanałów");
    if (word == kUdpNamesWriteWord)
        return Tr("zapis nazw kanałów (%1 bajtów)").arg(datagram.size() - 7);
    if (word == kUdpReadWord || word == kUdpWriteWord) {
        if (const auto pdu = PduOf(datagram.mid(7)))
            return DescribeRequestPdu(*pdu);
    }
    return Tr("nieznany datagram");
}

QString DescribeUdpReply(const QByteArray& datagram, quint8 requestFunction)
{
    const UdpReply reply = ParseUdpDatagram(datagram);
    switch (reply.word) {
    case UdpReplyWord::Parametr:
        if (const auto pdu = PduOf(reply.body)) {
            // The record's words start at byte 4 whatever the function.
            if (!(pdu->function & kExceptionFlag) && requestFunction == kFunReadInputRegisters)
                return WordsText(reply.body, 4);
            return DescribeReplyPdu(*pdu, requestFunction);
        }
        break;
    case UdpReplyWord::ChnNames:
        return Tr("nazwy (%1 bajtów)").arg(reply.body.size());
    case UdpReplyWord::TooShort:
    case UdpReplyWord::Other:
        break;
    }
    return Tr("nieznany datagram");
}

quint8 RequestFunction(tEngineType transport, const QByteArray& request)
{
    switch (transport) {
    case tEngineType::etCOM:
        // The function follows the unit. A request too short to hold it gives 0.
        return request.size() > 1 ? quint8(request[1]) : 0;
    case tEngineType::etTCP:
        return request.size() > kMbapHeaderLength + 1 ? quint8(request[kMbapHeaderLength + 1]) : 0;
    case tEngineType::etUDP2:
        // The names-read datagram has no function byte, so it is mapped to kFunReadChNames for
        // reply decoding. Other datagrams carry the function after the seven-byte word and the
        // unit, at offset 8.
        if (request.startsWith(kUdpNamesReadWord))
            return kFunReadChNames;
        return request.size() > 8 ? quint8(request[8]) : 0;
    }
    return 0;
}

} // namespace

QString DescribeRequestBytes(tEngineType transport, const QByteArray& request)
{
    switch (transport) {
    case tEngineType::etCOM:
        // Drops the last two bytes, the checksum, without checking them.
        if (const auto pdu = PduOf(request.left(request.size() - 2)))
            return DescribeRequestPdu(*pdu);
        break;
    case tEngineType::etTCP:
        if (const auto pdu = PduOf(TcpBody(request))) {
            if (pdu->function == kFunSendNames || pdu->function == kFunSendGroupNames) {
                // Names writes are described by their length beyond kTcpRequestLength rather than
                // decoded.
                const int length = int(request.size()) - kTcpRequestLength;
                return pdu->function == kFunSendNames
                           ? Tr("zapis nazw kanałów (%1 bajtów)").arg(length)
                           : Tr("zapis nazw grup (%1 bajtów)").arg(length);
            }
            return DescribeRequestPdu(*pdu);
        }
        break;
    case tEngineType::etUDP2:
        return DescribeUdpRequest(request);
    }
    // Reached when the framing leaves less than a unit and a function.
    return Tr("to nie jest ramka Modbus");
}

QString DescribeReplyBytes(tEngineType transport, const QByteArray& reply,
                           const QByteArray& request)
{
    // Nothing came back, whatever the transport.
    if (reply.isEmpty())
        return Tr("brak odpowiedzi");
    const quint8 function = RequestFunction(transport, request);
    switch (transport) {
    case tEngineType::etCOM: {
        const auto pdu = PduOf(reply.left(reply.size() - 2));
        // Five bytes is the size ReplyExceptionCode takes as an RTU exception answer. A shorter
        // reply is reported as incomplete, with its size.
        if (!pdu || reply.size() < 5)
            return Tr("niepełna odpowiedź (%1 bajtów)").arg(reply.size());
        QString text = DescribeReplyPdu(*pdu, function);
        // A bad checksum is appended rather than replacing the decoding, so the monitor still
        // shows what the bytes would mean.
        if (!RtuChecksumGood(reply))
            text += QStringLiteral("; ") + Tr("błędna suma CRC");
        return text;
    }
    case tEngineType::etTCP:
        if (const auto pdu = PduOf(TcpBody(reply)))
            return DescribeReplyPdu(*pdu, function);
        return Tr("niepełna odpowiedź (%1 bajtów)").arg(reply.size());
    case tEngineType::etUDP2:
        return DescribeUdpReply(reply, function);
    }
    return {};
}

std::optional<quint8> ReplyExceptionCode(tEngineType transport, const QByteArray& reply)
{
    // Offset of the function byte; the exception code follows it.
    int functionAt = 1;
    switch (transport) {
    case tEngineType::etCOM:
        // Unit, function, code and the checksum: anything else is no exception answer.
        if (reply.size() != 5 || !RtuChecksumGood(reply))
            return std::nullopt;
        break;
    case tEngineType::etTCP:
        functionAt = kMbapHeaderLength + 1;
        break;
    case tEngineType::etUDP2:
        if (!reply.startsWith(kUdpParametrWord))
            return std::nullopt;
        // Past the reply word and the unit byte.
        functionAt = kUdpReplyWordLength + 1;
        break;
    }
    // Requires the code byte to exist and the function byte's exception flag to be set.
    if (reply.size() <= functionAt + 1 || !(quint8(reply[functionAt]) & kExceptionFlag))
        return std::nullopt;
    return quint8(reply[functionAt + 1]);
}

QString HexBytes(const QByteArray& bytes)
{
    // Bytes 0x01 0xab become "01 AB".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
