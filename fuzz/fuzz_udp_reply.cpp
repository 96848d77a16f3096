// Decoding of the instrument family's UDP replies: a datagram of any bytes
// is classified by its reply word; a "Parametr" long enough for the request
// gives register words, a "ChnNames" gives the names text.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "WordsIntoValues.h"

#include "comm/NamesText.h"
#include "comm/UdpFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzSetUp();
    FuzzInput in(data, size);
    const uint8_t flags = in.byte();
    const uint8_t fun = (flags & 1) ? kFunWriteSingleRegister : kFunReadInputRegisters;
    const uint16_t count = (flags & 2) ? in.word() : in.byte() % 8;
    const ReplyShape shape = UdpReplyShape(fun, count);
    const QByteArray datagram = in.rest();

    const UdpReply reply = ParseUdpDatagram(datagram);
    if (datagram.size() < kUdpReplyWordLength) {
        FUZZ_CHECK(reply.word == UdpReplyWord::TooShort, QString());
        return 0;
    }
    FUZZ_CHECK(reply.body == datagram.mid(kUdpReplyWordLength), QString());
    FUZZ_CHECK((reply.word == UdpReplyWord::Parametr) == datagram.startsWith(kUdpParametrWord),
               QString());
    FUZZ_CHECK((reply.word == UdpReplyWord::ChnNames) == datagram.startsWith(kUdpChnNamesWord),
               QString());
    switch (reply.word) {
    case UdpReplyWord::Parametr:
        // The engine takes the expected record and refuses a shorter one.
        if (reply.body.size() >= shape.ReplyLengthExp) {
            const QVector<Rwrd> words =
                DecodeUdpRecord(reply.body.left(shape.ReplyLengthExp), shape.NrOfRej);
            FUZZ_CHECK(words.size() == shape.NrOfRej, QString::number(words.size()));
            ShowAsEveryKind(words);
        }
        break;
    case UdpReplyWord::ChnNames:
        NamesTextLines(reply.body);
        break;
    case UdpReplyWord::TooShort:
    case UdpReplyWord::Other:
        break;
    }
    return 0;
}
