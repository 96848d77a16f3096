// Modbus RTU reply decoding: a reply of any bytes for a read of any register
// count or a write. The engine hands the decoder exactly the bytes it
// expects; the decoder must also be total for shorter and longer ones.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "WordsIntoValues.h"

#include "comm/Crc16.h"
#include "comm/ModbusFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzSetUp();
    FuzzInput in(data, size);
    const uint8_t flags = in.byte();
    const uint8_t fun = (flags & 1) ? kFunWriteSingleRegister : kFunReadInputRegisters;
    const uint16_t count = (flags & 2) ? in.word() : in.byte() % 8;
    const ReplyShape shape = RtuReplyShape(fun, count);
    QByteArray tab = in.rest();
    if (flags & 4) // as the engine delivers it: exactly the expected length
        tab = tab.leftJustified(shape.ReplyLengthExp, '\0', true);
    if ((flags & 8) && tab.size() >= shape.ReplyLengthExp && shape.ReplyLengthExp >= 2) {
        // A correct checksum, so the decoder gets past it to the payload.
        const uint16_t crc = CalcCRC16(tab, shape.ReplyLengthExp - 2);
        tab[shape.ReplyLengthExp - 2] = char(crc & 0xFF);
        tab[shape.ReplyLengthExp - 1] = char(crc >> 8);
    }

    const RtuReply reply = DecodeRtuReply(tab, shape);
    FUZZ_CHECK(reply.words.size() == shape.NrOfRej, QString::number(reply.words.size()));
    FUZZ_CHECK(reply.frame.tab == tab, QString());
    const bool complete = tab.size() >= shape.ReplyLengthExp;
    const bool crcGood = complete && CalcCRC16(tab, shape.ReplyLengthExp - 2) ==
                                         uint16_t(uint8_t(tab[shape.ReplyLengthExp - 1]) << 8 |
                                                  uint8_t(tab[shape.ReplyLengthExp - 2]));
    FUZZ_CHECK((reply.kind == AnswerKind::ansBadCRC) == !crcGood, AnswerKindName(reply.kind));
    if (crcGood) {
        const bool exception = (uint8_t(tab[1]) & kExceptionFlag) != 0;
        FUZZ_CHECK((reply.kind == AnswerKind::ansOk) == !exception, AnswerKindName(reply.kind));
        const int first = FirstDataByte(uint8_t(tab[1]));
        for (int i = 0; i < reply.words.size() && first + 2 * i + 1 < tab.size(); ++i)
            FUZZ_CHECK(reply.words[i].w == uint16_t(uint8_t(tab[first + 2 * i]) << 8 |
                                                    uint8_t(tab[first + 2 * i + 1])),
                       QString::number(i));
    }
    ShowAsEveryKind(reply.words);
    return 0;
}
