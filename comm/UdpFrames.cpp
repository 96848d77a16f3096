/*
 * Builds and reads the protocol's bytes: command words, 15-byte requests, expected reply sizes and
 * reply-word classification.
 */
#include "comm/UdpFrames.h"

QByteArray UdpCommandWord(uint8_t fun)
{
    // Any function other than a single-register write is sent as a read.
    return fun == kFunWriteSingleRegister ? QByteArray(kUdpWriteWord) : QByteArray(kUdpReadWord);
}

QByteArray UdpRequestDatagram(const RModbusFrameOut& frame)
{
    QByteArray datagram = UdpCommandWord(frame.fun);
    const auto bytes = frame.tab();
    // The word's 7 bytes, 6 record bytes and 2 zero bytes make 15; QByteArray(const char*) stops
    // at the terminator.
    datagram.append(reinterpret_cast<const char*>(bytes.data()), 6);
    datagram.append(2, '\0');
    return datagram;
}

ReplyShape UdpReplyShape(uint8_t fun, uint16_t count)
{
    if (fun == kFunWriteSingleRegister)
        return {8, 1};
    // Example: reading 3 registers expects 2*3+4 = 10 bytes and 3 words.
    return {2 * count + 4, count};
}

UdpReply ParseUdpDatagram(const QByteArray& datagram)
{
    if (datagram.size() < kUdpReplyWordLength)
        return {UdpReplyWord::TooShort, {}};
    const QByteArray word = datagram.left(kUdpReplyWordLength);
    const QByteArray body = datagram.mid(kUdpReplyWordLength);
    if (word == kUdpParametrWord)
        return {UdpReplyWord::Parametr, body};
    if (word == kUdpChnNamesWord)
        return {UdpReplyWord::ChnNames, body};
    return {UdpReplyWord::Other, body};
}

QVector<Rwrd> DecodeUdpRecord(const QByteArray& record, int nrOfRej)
{
    return RegisterWords(record, 4, nrOfRej);
}
