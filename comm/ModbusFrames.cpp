/*
 * Builds RTU request records and checks RTU replies, along with helpers that the TCP framing
 * reuses. MakeFrameOut splits the register address and value into big-endian bytes and adds the
 * CRC, and RtuRequestBytes turns that record into the bytes written on the line. RtuReplyShape
 * gives the length and word count that DecodeRtuReply later checks the reply against.
 * DecodeRtuReply reads the words from FirstDataByte on, then checks the CRC, then maps an
 * exception code through ExceptionAnswer.
 */
#include "comm/ModbusFrames.h"

#include "comm/Crc16.h"

RModbusFrameOut MakeFrameOut(uint8_t adres, uint8_t fun, uint16_t parAdr, uint16_t parVal)
{
    RModbusFrameOut frame;
    frame.adres = adres;
    frame.fun = fun;
    frame.par_adrh = uint8_t(parAdr >> 8);
    frame.par_adrl = uint8_t(parAdr & 0xFF);
    frame.par_valh = uint8_t(parVal >> 8);
    frame.par_vall = uint8_t(parVal & 0xFF);
    const auto bytes = frame.tab();
    // Only the first six bytes, from address to value low, enter the CRC, so whatever the crc
    // field held when tab() was taken does not count.
    frame.crc.w = CalcCRC16(bytes.data(), 6);
    return frame;
}

QVector<Rwrd> RegisterWords(const QByteArray& tab, int first, int count)
{
    // Any index outside tab, including a negative one, reads as 0, so a short reply never reads
    // past its end.
    const auto byteAt = [&tab](int i) { return i >= 0 && i < tab.size() ? uint8_t(tab[i]) : uint8_t(0); };
    // A negative count gives an empty vector rather than failing.
    QVector<Rwrd> words(qMax(count, 0));
    for (int i = 0; i < words.size(); ++i) {
        words[i].setH(byteAt(first + 2 * i));
        words[i].setL(byteAt(first + 2 * i + 1));
    }
    return words;
}

int FirstDataByte(uint8_t replyFunction)
{
    return replyFunction == kFunWriteSingleRegister ? 4 : 3;
}

AnswerKind ExceptionAnswer(uint8_t code)
{
    switch (code) {
    case 1: return AnswerKind::ansBadPar;
    case 2: return AnswerKind::ansBadval;
    case 3: return AnswerKind::ansBadFun;
    default: return AnswerKind::ansErr;
    }
}

QByteArray RtuRequestBytes(const RModbusFrameOut& frame)
{
    const auto bytes = frame.tab();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

ReplyShape RtuReplyShape(uint8_t fun, uint16_t count)
{
    if (fun == kFunWriteSingleRegister)
        return {8, 1};
    // Example: a read of 2 registers expects 2*2+5 = 9 bytes holding 2 words.
    return {2 * count + 5, count};
}

RtuReply DecodeRtuReply(const QByteArray& tab, const ReplyShape& shape)
{
    const auto byteAt = [&tab](int i) { return i >= 0 && i < tab.size() ? uint8_t(tab[i]) : uint8_t(0); };
    RtuReply reply;
    reply.frame.tab = tab;
    // The CRC bytes are taken at the expected end, not the actual end; bytes missing from a short
    // reply read as 0.
    reply.frame.crcl = byteAt(shape.ReplyLengthExp - 2);
    reply.frame.crch = byteAt(shape.ReplyLengthExp - 1);
    reply.frame.fun = byteAt(1);
    reply.words = RegisterWords(tab, FirstDataByte(reply.frame.fun), shape.NrOfRej);

    // The CRC travels low byte first, so the high byte is shifted back up here.
    const uint16_t received = uint16_t(reply.frame.crch << 8 | reply.frame.crcl);
    // A short reply is rejected before the CRC is computed, so CalcCRC16 never runs over more
    // bytes than tab holds.
    if (tab.size() < shape.ReplyLengthExp || CalcCRC16(tab, shape.ReplyLengthExp - 2) != received)
        reply.kind = AnswerKind::ansBadCRC;
    else if ((reply.frame.fun & kExceptionFlag) == 0)
        reply.kind = AnswerKind::ansOk;
    else
        // The code sits in frame byte 4, the low byte of the first word; a
        // reply too short to hold a word has no code.
        reply.kind = ExceptionAnswer(reply.words.isEmpty() ? 0 : reply.words.front().l());
    return reply;
}
