// Framing and decoding of the three protocols as plain functions: the bytes
// a request becomes, what a reply must hold, and what it decodes to.
#include "comm/Crc16.h"
#include "comm/Engine.h"
#include "comm/ModbusFrames.h"
#include "comm/ModbusTcpFrames.h"
#include "comm/NamesReadBudget.h"
#include "comm/NamesText.h"
#include "comm/SerialPortOpening.h"
#include "comm/UdpFrames.h"
#include "EngineTestSupport.h"

#include <QTest>

// Each check is a pair of slots. The _data slot declares columns and adds rows, and the matching
// slot runs once per row and fetches the columns with QFETCH.
class TestFrames : public QObject
{
    Q_OBJECT

private slots:
    void crcMatchesModbusVectors_data();
    void crcMatchesModbusVectors();
    void crcOfACountPastTheArrayIsZero();

    void rtuRequestsAndReplyShapes_data();
    void rtuRequestsAndReplyShapes();
    void rtuReplyDecoding_data();
    void rtuReplyDecoding();

    void tcpRequestsAndReplyShapes_data();
    void tcpRequestsAndReplyShapes();
    void tcpReplyProgress_data();
    void tcpReplyProgress();
    void tcpNamesWriteKeepsTheFixedLengthField();
    void tcpNamesWriteRefusesATextItsLengthFieldCannotHold();
    void tcpNamesReplyTextIsExactlyTheAnnouncedLength_data();
    void tcpNamesReplyTextIsExactlyTheAnnouncedLength();

    void udpRequestsAndReplyShapes_data();
    void udpRequestsAndReplyShapes();
    void udpDatagramParsing_data();
    void udpDatagramParsing();
    void udpRecordWordsStartAtByteFourWhateverTheFunction();

    void namesTextIsWindows1250Lines();
    void namesReadBudget_data();
    void namesReadBudget();

    void serialPortNames_data();
    void serialPortNames();
    void portNumberFromText_data();
    void portNumberFromText();
};

void TestFrames::crcMatchesModbusVectors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");
    QTest::newRow("check string") << QByteArray("123456789") << 0x4B37;
    QTest::newRow("read 1 input register") << Hex("010400010001") << 0x0A60;
    QTest::newRow("read 10 holding registers") << Hex("01030000000A") << 0xCDC5;
    QTest::newRow("standard example") << Hex("1103006B0003") << 0x8776;
    // With no bytes at all, the checksum the test expects is 0xFFFF.
    QTest::newRow("nothing") << QByteArray() << 0xFFFF;
}

void TestFrames::crcMatchesModbusVectors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);
    QCOMPARE(int(CalcCRC16(bytes)), crc);
    // "tail" is appended but the count passed is the original size. Only the first size bytes may
    // enter the checksum, so the result must stay the same.
    QCOMPARE(int(CalcCRC16(bytes + "tail", int(bytes.size()))), crc);
}

void TestFrames::crcOfACountPastTheArrayIsZero()
{
    // Asking for 7 bytes from a 6-byte array, or for a negative count, must give 0 rather than
    // reading past the end.
    QCOMPARE(CalcCRC16(Hex("010400010001"), 7), uint16_t(0));
    QCOMPARE(CalcCRC16(Hex("010400010001"), -1), uint16_t(0));
}

void TestFrames::rtuRequestsAndReplyShapes_data()
{
    QTest::addColumn<int>("adres");
    QTest::addColumn<int>("fun");
    QTest::addColumn<int>("parAdr");
    QTest::addColumn<int>("parVal");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("replyLength");
    QTest::addColumn<int>("words");
    // Worked row: slave 1, function 4, address 1 and count 1 become 01 04 0001 0001 with the two
    // checksum bytes 600A after them. A read reply is expected to be 7 bytes for one word and 9
    // for two, and a write echo is 8.
    QTest::newRow("read 1 at 1 from slave 1") << 1 << 4 << 1 << 1 << Hex("010400010001600A") << 7 << 1;
    QTest::newRow("write 0x1234 to 0x0010 of slave 5")
        << 5 << 6 << 0x10 << 0x1234 << Hex("0506001012 3484FC") << 8 << 1;
    QTest::newRow("read 2") << 1 << 4 << 1 << 2 << Hex("010400010002200B") << 9 << 2;
}

void TestFrames::rtuRequestsAndReplyShapes()
{
    QFETCH(int, adres);
    QFETCH(int, fun);
    QFETCH(int, parAdr);
    QFETCH(int, parVal);
    QFETCH(QByteArray, request);
    QFETCH(int, replyLength);
    QFETCH(int, words);
    const RModbusFrameOut frame = MakeFrameOut(uint8_t(adres), uint8_t(fun), uint16_t(parAdr), uint16_t(parVal));
    // Comparing hex texts with blanks makes a failure print readable byte lists.
    QCOMPARE(RtuRequestBytes(frame).toHex(' '), request.toHex(' '));
    // The braced ReplyShape is wrapped in parentheses so the QCOMPARE macro does not split its
    // arguments at the comma.
    QCOMPARE(RtuReplyShape(uint8_t(fun), uint16_t(parVal)), (ReplyShape{replyLength, words}));
}

void TestFrames::rtuReplyDecoding_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("words");
    QTest::addColumn<AnswerKind>("kind");
    QTest::addColumn<QList<int>>("values");
    // This reply holds slave 1, function 4, byte count 4, then the words 000A and 01F4, then the
    // checksum.
    QTest::newRow("two registers") << Hex("010404000A01F4DB91") << 2 << AnswerKind::ansOk
                                   << QList<int>{0x000A, 0x01F4};
    QTest::newRow("write echo gives the value") << Hex("05060010123484FC") << 1 << AnswerKind::ansOk
                                                << QList<int>{0x1234};
    // One data byte is changed, so the checksum no longer fits. Decoding still fills the words, so
    // the caller sees 0x000B next to ansBadCRC.
    QTest::newRow("corrupted byte, words still filled")
        << Hex("010404000B01F4DB91") << 2 << AnswerKind::ansBadCRC << QList<int>{0x000B, 0x01F4};
    // Exception replies carry the function with 0x80 added (0x84 for function 4). Codes 1 to 4 map
    // to four different AnswerKind values, and the single word holds the code itself.
    QTest::newRow("exception 1") << Hex("0184000001F0F0") << 1 << AnswerKind::ansBadPar << QList<int>{1};
    QTest::newRow("exception 2") << Hex("0184000002B0F1") << 1 << AnswerKind::ansBadval << QList<int>{2};
    QTest::newRow("exception 3") << Hex("01840000037131") << 1 << AnswerKind::ansBadFun << QList<int>{3};
    QTest::newRow("exception 4") << Hex("018400000430F3") << 1 << AnswerKind::ansErr << QList<int>{4};
}

void TestFrames::rtuReplyDecoding()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, words);
    QFETCH(AnswerKind, kind);
    QFETCH(QList<int>, values);
    // The shape passes the reply's own size as the expected length, so every row is decoded as a
    // reply of exactly the length expected.
    const RtuReply decoded = DecodeRtuReply(reply, {int(reply.size()), words});
    QCOMPARE(decoded.kind, kind);
    QCOMPARE(WordValues(decoded.words), values);
    // fun and the two checksum bytes are copied from the reply in every row, including the row
    // with the bad checksum.
    QCOMPARE(decoded.frame.fun, uint8_t(reply[1]));
    QCOMPARE(decoded.frame.crcl, uint8_t(reply[reply.size() - 2]));
    QCOMPARE(decoded.frame.crch, uint8_t(reply[reply.size() - 1]));
}

void TestFrames::tcpRequestsAndReplyShapes_data()
{
    QTest::addColumn<int>("adres");
    QTest::addColumn<int>("fun");
    QTest::addColumn<int>("parAdr");
    QTest::addColumn<int>("parVal");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("replyLength");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("values");
    // A TCP request is a 6-byte header with zeros and a length of 6, then unit, function, address
    // and value, with no checksum. The read reply record after its header is 7 bytes: unit,
    // function, byte count and four data bytes.
    QTest::newRow("read 2 at 0x0010 from unit 3")
        << 3 << 4 << 0x10 << 2 << Hex("000000000006030400100002") << 7 << Hex("00000000000703040400 0A000B")
        << QList<int>{0x000A, 0x000B};
    QTest::newRow("write 0x1234 to register 5 of unit 1")
        << 1 << 6 << 5 << 0x1234 << Hex("000000000006010600051234") << 6 << Hex("000000000006010600051234")
        << QList<int>{0x1234};
}

void TestFrames::tcpRequestsAndReplyShapes()
{
    QFETCH(int, adres);
    QFETCH(int, fun);
    QFETCH(int, parAdr);
    QFETCH(int, parVal);
    QFETCH(QByteArray, request);
    QFETCH(int, replyLength);
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, values);
    const RModbusFrameOut frame = MakeFrameOut(uint8_t(adres), uint8_t(fun), uint16_t(parAdr), uint16_t(parVal));
    QCOMPARE(TcpRequestAdu(frame).toHex(' '), request.toHex(' '));
    const ReplyShape shape = TcpReplyShape(uint8_t(fun), uint16_t(parVal));
    QCOMPARE(shape.ReplyLengthExp, replyLength);
    // TcpReplyState must report Complete before TcpReplyRecord cuts out the replyLength-byte
    // record. DecodeTcpReply then reads NrOfRej words from that record.
    QCOMPARE(TcpReplyState(reply, replyLength), TcpReplyProgress::Complete);
    QCOMPARE(WordValues(DecodeTcpReply(TcpReplyRecord(reply, replyLength), shape.NrOfRej)), values);
}

void TestFrames::tcpReplyProgress_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<TcpReplyProgress>("progress");
    // A read of 2 registers expects a record of 7 bytes after the header.
    QTest::newRow("header only") << Hex("000000000007") << TcpReplyProgress::Incomplete;
    // Six header bytes plus six of the seven record bytes is still Incomplete.
    QTest::newRow("one byte short") << Hex("000000000007030404000A00") << TcpReplyProgress::Incomplete;
    QTest::newRow("complete") << Hex("00000000000703040400 0A000B") << TcpReplyProgress::Complete;
    // Bytes past the expected record do not change the verdict.
    QTest::newRow("surplus ignored") << Hex("00000000000703040400 0A000BFF") << TcpReplyProgress::Complete;
    // A 3-byte exception record (unit, function with 0x80 added, code) counts as an Exception even
    // though 7 record bytes were expected. Without the code byte it is still Incomplete.
    QTest::newRow("exception") << Hex("000000000003018402") << TcpReplyProgress::Exception;
    QTest::newRow("exception without its code yet") << Hex("0000000000030184") << TcpReplyProgress::Incomplete;
}

void TestFrames::tcpReplyProgress()
{
    QFETCH(QByteArray, received);
    QFETCH(TcpReplyProgress, progress);
    QCOMPARE(TcpReplyState(received, 7), progress);
}

void TestFrames::tcpNamesWriteKeepsTheFixedLengthField()
{
    // A 300-byte text gives 12 request bytes plus the text, 312 in all. The last two request
    // bytes, 012C, hold 300, while the header's length field stays 6.
    const QByteArray text(300, 'x');
    const auto frame = TcpNamesWriteFrame(2, kFunSendNames, text);
    QVERIFY(frame);
    QCOMPARE(frame->size(), 312);
    QCOMPARE(frame->left(12).toHex(' '), Hex("000000000006026A0001012C").toHex(' '));
    QCOMPARE(frame->mid(12), text);
    // An empty text ends the request with a zero length and adds no text bytes.
    QCOMPARE(TcpNamesWriteFrame(2, kFunSendGroupNames, {})->toHex(' '), Hex("00000000000602740001 0000").toHex(' '));
    QCOMPARE(TcpNamesReadRequest(2, kFunReadChNames).toHex(' '), Hex("000000000006026800010001").toHex(' '));
    QCOMPARE(TcpNamesReadRequest(2, kFunReadGroupNames).toHex(' '), Hex("000000000006027200010001").toHex(' '));
}

void TestFrames::tcpNamesWriteRefusesATextItsLengthFieldCannotHold()
{
    // The length field is 16 bits wide, so a 0xFFFF-byte text still gives a frame and a
    // 0x10000-byte text gives an empty optional.
    QVERIFY(TcpNamesWriteFrame(1, kFunSendNames, QByteArray(0xFFFF, 'x')));
    QVERIFY(!TcpNamesWriteFrame(1, kFunSendNames, QByteArray(0x10000, 'x')));
}

void TestFrames::tcpNamesReplyTextIsExactlyTheAnnouncedLength_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QByteArray>("text");
    // With this header, 5 text bytes complete the reply. Four are not enough, and any bytes past
    // the fifth are left out of the text.
    const QByteArray header = Hex("00000000000601680000 05");
    QTest::newRow("header incomplete") << header.left(10) << false << QByteArray();
    QTest::newRow("text incomplete") << header + "abcd" << false << QByteArray();
    QTest::newRow("complete") << header + "abcde" << true << QByteArray("abcde");
    QTest::newRow("bytes beyond the text") << header + "abcdefg" << true << QByteArray("abcde");
    // A header that announces no text completes at once, with an empty text that is present.
    QTest::newRow("no text") << Hex("00000000000601680000 00") << true << QByteArray("");
}

void TestFrames::tcpNamesReplyTextIsExactlyTheAnnouncedLength()
{
    QFETCH(QByteArray, received);
    QFETCH(bool, complete);
    QFETCH(QByteArray, text);
    const auto found = TcpNamesReplyText(received);
    QCOMPARE(found.has_value(), complete);
    if (complete)
        QCOMPARE(*found, text);
}

void TestFrames::udpRequestsAndReplyShapes_data()
{
    QTest::addColumn<int>("fun");
    QTest::addColumn<int>("parAdr");
    QTest::addColumn<int>("parVal");
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("replyLength");
    // A UDP request is a 7-character word, ParamRd for reads and ParamWr for writes, then slave,
    // function, address, value and two zero bytes. The rows expect a 10-byte reply for a read of 3
    // and an 8-byte reply for a write.
    QTest::newRow("read 3 at 0x0020") << 4 << 0x20 << 3 << QByteArray("ParamRd") + Hex("0104002000030000") << 10;
    QTest::newRow("write 0x00FF to 0x0100") << 6 << 0x100 << 0xFF << QByteArray("ParamWr") + Hex("0106010000FF0000")
                                            << 8;
}

void TestFrames::udpRequestsAndReplyShapes()
{
    QFETCH(int, fun);
    QFETCH(int, parAdr);
    QFETCH(int, parVal);
    QFETCH(QByteArray, datagram);
    QFETCH(int, replyLength);
    const RModbusFrameOut frame = MakeFrameOut(1, uint8_t(fun), uint16_t(parAdr), uint16_t(parVal));
    QCOMPARE(UdpRequestDatagram(frame), datagram);
    QCOMPARE(UdpReplyShape(uint8_t(fun), uint16_t(parVal)).ReplyLengthExp, replyLength);
}

void TestFrames::udpDatagramParsing_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<UdpReplyWord>("word");
    QTest::addColumn<QByteArray>("body");
    // Fewer than 8 bytes gives TooShort. Otherwise the leading word chooses the kind and the
    // remaining bytes become the body.
    QTest::newRow("7 bytes") << QByteArray("Paramet") << UdpReplyWord::TooShort << QByteArray();
    QTest::newRow("reply word alone") << QByteArray("Parametr") << UdpReplyWord::Parametr << QByteArray();
    QTest::newRow("register reply") << QByteArray("Parametr\x01\x04", 10) << UdpReplyWord::Parametr
                                    << QByteArray("\x01\x04", 2);
    QTest::newRow("names") << QByteArray("ChnNamesA\r\nB") << UdpReplyWord::ChnNames << QByteArray("A\r\nB");
    // The lower-case "parametr" gives Other, so the word comparison is case-sensitive, and the
    // body still starts after the eighth byte.
    QTest::newRow("other word") << QByteArray("parametr12") << UdpReplyWord::Other << QByteArray("12");
}

void TestFrames::udpDatagramParsing()
{
    QFETCH(QByteArray, datagram);
    QFETCH(UdpReplyWord, word);
    QFETCH(QByteArray, body);
    const UdpReply reply = ParseUdpDatagram(datagram);
    QCOMPARE(reply.word, word);
    QCOMPARE(reply.body, body);
}

void TestFrames::udpRecordWordsStartAtByteFourWhateverTheFunction()
{
    // For the read reply, byte 3 (the first data byte 00) is skipped, and bytes 4 onward give 1,
    // 2, 3. For the write echo 01 06 0100 00FF, bytes 4 and 5 give 0x00FF.
    QCOMPARE(WordValues(DecodeUdpRecord(Hex("01040600000100020003"), 3)), (QList<int>{1, 2, 3}));
    QCOMPARE(WordValues(DecodeUdpRecord(Hex("0106010000FF0000"), 1)), (QList<int>{0x00FF}));
}

void TestFrames::namesTextIsWindows1250Lines()
{
    // Bytes 0xB3 and 0xB0 must decode to ł and °, lines split at CR LF, and the closing CR LF adds
    // no empty line. Empty input gives no lines at all.
    QCOMPARE(NamesTextLines(QByteArray("Kana\xB3 1\r\n\xB0" "C\r\nKana\xB3 2\r\n")),
             (QStringList{QStringLiteral("Kanał 1"), QStringLiteral("°C"), QStringLiteral("Kanał 2")}));
    QCOMPARE(NamesTextLines({}), QStringList());
}

void TestFrames::namesReadBudget_data()
{
    QTest::addColumn<bool>("groupNames");
    QTest::addColumn<int>("dataCycles");
    QTest::addColumn<int>("emptyCycles");
    QTest::addColumn<bool>("exhausted");
    // Channel names run out after 3 empty waits or 200 data cycles. The two counts also add up: 37
    // data cycles with two empty waits still leave budget, but 38 do not.
    QTest::newRow("channel names: two empty waits") << false << 0 << 2 << false;
    QTest::newRow("channel names: three empty waits") << false << 0 << 3 << true;
    QTest::newRow("channel names: 199 data cycles") << false << 199 << 0 << false;
    QTest::newRow("channel names: 200 data cycles") << false << 200 << 0 << true;
    QTest::newRow("channel names: 37 data cycles, two empty waits") << false << 37 << 2 << false;
    QTest::newRow("channel names: 38 data cycles, two empty waits") << false << 38 << 2 << true;
    // Group names allow 2000 data cycles, but three empty waits still exhaust the budget, as they
    // do for channel names.
    QTest::newRow("group names: 1999 data cycles") << true << 1999 << 0 << false;
    QTest::newRow("group names: 2000 data cycles") << true << 2000 << 0 << true;
    QTest::newRow("group names: three empty waits") << true << 10 << 3 << true;
}

void TestFrames::namesReadBudget()
{
    QFETCH(bool, groupNames);
    QFETCH(int, dataCycles);
    QFETCH(int, emptyCycles);
    QFETCH(bool, exhausted);
    NamesReadBudget budget = groupNames ? NamesReadBudget::ForGroupNames() : NamesReadBudget::ForChannelNames();
    for (int i = 0; i < dataCycles; ++i)
        budget.CountDataCycle();
    for (int i = 0; i < emptyCycles; ++i)
        budget.CountEmptyCycle();
    QCOMPARE(budget.Exhausted(), exhausted);
}

void TestFrames::serialPortNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("comNumber");
    // ComPortNumber ignores case, and names that are not COM names give 0. SerialPortLocation puts
    // a bare name under /dev and keeps an absolute path as it is.
    QTest::newRow("COM number") << "COM3" << "/dev/COM3" << 3;
    QTest::newRow("lower-case COM number") << "com12" << "/dev/com12" << 12;
    QTest::newRow("device name") << "ttyUSB0" << "/dev/ttyUSB0" << 0;
    QTest::newRow("absolute path") << "/tmp/sim/ttyA" << "/tmp/sim/ttyA" << 0;
    QTest::newRow("no port") << "" << "" << 0;
}

void TestFrames::serialPortNames()
{
    QFETCH(QString, name);
    QFETCH(QString, location);
    QFETCH(int, comNumber);
    QCOMPARE(SerialPortLocation(name), location);
    QCOMPARE(ComPortNumber(name), comNumber);
    // ComPortName writes the upper-case form, so "com12" comes back as "COM12". A number of 0
    // gives an empty name.
    QCOMPARE(ComPortName(comNumber), comNumber > 0 ? QStringLiteral("COM%1").arg(comNumber) : QString());
}

void TestFrames::portNumberFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    // PortNumberFromText ignores surrounding blanks and gives 0 for text that is empty or not a
    // number.
    QTest::newRow("number") << "30303" << 30303;
    QTest::newRow("blanks around") << " 502 " << 502;
    QTest::newRow("not a number") << "port" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestFrames::portNumberFromText()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    QCOMPARE(PortNumberFromText(text), port);
}

QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
