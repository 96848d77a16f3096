// Modbus TCP reply decoding as the engine does it: the bytes arrive in
// pieces, and after each piece the engine asks whether the reply is
// complete, an exception or still short; the names functions collect a
// text whose length the reply announces.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "WordsIntoValues.h"

#include "comm/ModbusTcpFrames.h"
#include "comm/NamesText.h"

namespace {

// Longer inputs teach the decoder nothing new and make the prefix walk slow.
constexpr qsizetype kMaxReplyBytes = 4096;

void registerReply(uint8_t fun, uint16_t count, const QByteArray& received)
{
    const ReplyShape shape = TcpReplyShape(fun, count);
    for (qsizetype n = 0; n <= received.size(); ++n) {
        const QByteArray prefix = QByteArray::fromRawData(received.constData(), n);
        const TcpReplyProgress progress = TcpReplyState(prefix, shape.ReplyLengthExp);
        if (progress == TcpReplyProgress::Incomplete)
            continue;
        if (progress == TcpReplyProgress::Exception) {
            FUZZ_CHECK(n > kMbapHeaderLength + 1 &&
                           (uint8_t(prefix[kMbapHeaderLength + 1]) & kExceptionFlag),
                       QString::number(n));
            return;
        }
        FUZZ_CHECK(n >= kMbapHeaderLength + shape.ReplyLengthExp, QString::number(n));
        const QByteArray record = TcpReplyRecord(prefix, shape.ReplyLengthExp);
        FUZZ_CHECK(record.size() == shape.ReplyLengthExp, QString::number(record.size()));
        const QVector<Rwrd> words = DecodeTcpReply(record, shape.NrOfRej);
        FUZZ_CHECK(words.size() == shape.NrOfRej, QString::number(words.size()));
        ShowAsEveryKind(words);
        return;
    }
}

void namesReply(const QByteArray& received)
{
    std::optional<QByteArray> first;
    for (qsizetype n = 0; n <= received.size(); ++n) {
        const auto text = TcpNamesReplyText(QByteArray::fromRawData(received.constData(), n));
        if (first) {
            // More bytes never change a text that is already complete.
            FUZZ_CHECK(text && *text == *first, QString::number(n));
            continue;
        }
        if (!text)
            continue;
        const int announced = uint8_t(received[9]) << 8 | uint8_t(received[10]);
        FUZZ_CHECK(text->size() == announced, QString::number(text->size()));
        first = text;
        NamesTextLines(*text);
    }
}

void namesWrite(uint8_t unit, uint8_t fun, const QByteArray& text)
{
    const auto frame = TcpNamesWriteFrame(unit, fun, text);
    FUZZ_CHECK(frame.has_value() == (text.size() <= kTcpNamesMaxTextLength), QString());
    if (!frame)
        return;
    const int length = uint8_t(frame->at(10)) << 8 | uint8_t(frame->at(11));
    FUZZ_CHECK(length == text.size() && frame->mid(kTcpRequestLength) == text, QString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzSetUp();
    FuzzInput in(data, size);
    const uint8_t flags = in.byte();
    const uint8_t fun = (flags & 1) ? kFunWriteSingleRegister : kFunReadInputRegisters;
    const uint16_t count = (flags & 2) ? in.word() : in.byte() % 8;
    const QByteArray received = in.rest().left(kMaxReplyBytes);
    registerReply(fun, count, received);
    namesReply(received);
    namesWrite(uint8_t(count), flags, received);
    return 0;
}
