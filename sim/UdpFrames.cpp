/*
 * Parses the UDP command datagrams and builds their answers. parse looks only at the first seven
 * bytes for the command word. A Param command then takes at most eight bytes of record, needs at
 * least six, and reads unit, function, address and value from them high byte first.
 * encodeParamReply builds "Parametr" plus the answer record, and encodeNamesReply puts "ChnNames"
 * before the text.
 */
#include "sim/UdpFrames.h"

#include "sim/WireBytes.h"

namespace UdpFrames {

namespace {
constexpr qsizetype kCommandLength = 7;
// Address, function, register address and value; the two CRC places after
// them may be missing without harm.
constexpr qsizetype kMinRecordLength = 6;
constexpr qsizetype kRecordLength = 8;
} // namespace

UdpRequest parse(const QByteArray& datagram)
{
    UdpRequest parsed;
    // A datagram shorter than seven bytes gives a shorter word, which matches no command and so
    // stays Unknown.
    const QByteArray word = datagram.left(kCommandLength);
    if (word == "NamesRd") {
        parsed.command = Command::NamesRd;
        return parsed;
    }
    if (word == "NamesWr") {
        parsed.command = Command::NamesWr;
        parsed.text = datagram.mid(kCommandLength);
        return parsed;
    }
    if (word != "ParamRd" && word != "ParamWr")
        return parsed;
    parsed.record = datagram.mid(kCommandLength, kRecordLength);
    // Example: "ParamRd" followed by five bytes leaves a 5-byte record, so command stays Unknown.
    if (parsed.record.size() < kMinRecordLength)
        return parsed;
    parsed.command = word == "ParamRd" ? Command::ParamRd : Command::ParamWr;
    parsed.request.unit = uint8_t(parsed.record[0]);
    parsed.request.function = uint8_t(parsed.record[1]);
    parsed.request.address = WireBytes::wordAt(parsed.record, 2);
    parsed.request.value = WireBytes::wordAt(parsed.record, 4);
    return parsed;
}

QByteArray encodeParamReply(const UdpRequest& request, const RegisterReply& reply)
{
    QByteArray bytes("Parametr");
    bytes.append(char(request.request.unit));
    // An exception answer is the function with the exception flag set, then the code, then a zero
    // in the spare place.
    if (reply.exception) {
        bytes.append(char(request.request.function | ModbusFunction::ExceptionFlag));
        bytes.append(char(*reply.exception));
        bytes.append(char(0));
        return bytes;
    }
    if (request.request.function == ModbusFunction::WriteSingleRegister) {
        // The record is padded with zeros to eight bytes where the CRC places were missing, and
        // bytes 4..5 take the stored value. For example, word 0x0102 gives 0x01 and 0x02.
        QByteArray echo = request.record.leftJustified(kRecordLength, char(0));
        echo[4] = char(reply.words.value(0) >> 8);
        echo[5] = char(reply.words.value(0) & 0xFF);
        return QByteArray("Parametr") + echo;
    }
    bytes.append(char(request.request.function));
    // The byte count is twice the number of words, for example 6 for three words. A zero spare
    // byte follows it.
    bytes.append(char(reply.words.size() * 2));
    bytes.append(char(0));
    for (const uint16_t word : reply.words)
        WireBytes::appendWord(bytes, word);
    return bytes;
}

QByteArray encodeNamesReply(const QByteArray& text)
{
    return QByteArray("ChnNames") + text;
}

} // namespace UdpFrames
