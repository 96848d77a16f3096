// The simulator's wire formats and its fault decisions, byte for byte:
// RTU, Modbus TCP and UDP frames, the names messages, and that a seed
// decides every fault.
#include "comm/Crc16.h"
#include "sim/FaultInjector.h"
#include "sim/InstrumentTexts.h"
#include "sim/RtuFrames.h"
#include "sim/TcpFrames.h"
#include "sim/UdpFrames.h"
#include "util/CodePage1250.h"
#include "util/TextFiles.h"

#include <QTest>

namespace {

// Each value is stored as its low byte, so 0xF4 and 0x86 fit even where char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(char(value));
    return result;
}

// Four channels "Pomiar n" in °C, a NetBIOS name and two ini texts whose third fields, 8 and 2,
// match the widths the group names message is packed to.
InstrumentTexts fourChannels()
{
    InstrumentTexts texts;
    for (int n = 1; n <= 4; ++n)
        texts.channels.append({QStringLiteral("Pomiar %1").arg(n), QStringLiteral("°C")});
    texts.netBiosName = QStringLiteral("DELVO");
    texts.iniTexts = {IniText{"Www", "User", 8, "admin"}, IniText{"Grupa1", "Widok", 2, "1"}};
    return texts;
}

// Truncation is on, so the result is exactly width bytes: shorter text is filled with NUL, longer
// text is cut.
QByteArray padded(const QByteArray& text, int width)
{
    return text.leftJustified(width, '\0', true);
}

} // namespace

class TestSimProtocol : public QObject
{
    Q_OBJECT
private slots:
    void rtuRequestNeedsGoodCrcAndLength_data();
    void rtuRequestNeedsGoodCrcAndLength();
    void rtuAnswersAreModbusFrames();

    void tcpFrameBoundaries_data();
    void tcpFrameBoundaries();
    void tcpAnswers();

    void udpRequestsAndAnswers();

    void namesTextListsChannelsThenNetBiosName();
    void namesMessageChangesTheTexts();
    void namesMessageOfWrongLengthChangesNothing_data();
    void namesMessageOfWrongLengthChangesNothing();
    void groupNamesMessageFollowsTheFieldWidths();

    void sameSeedGivesSameFaults();
    void faultFractionsAndDelayRange();
    void silentAfterAndForcedExceptions();
};

void TestSimProtocol::rtuRequestNeedsGoodCrcAndLength_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("function");

    // Unit 1, function 4, address 1, count 1, plus two CRC bytes: 8 bytes in all.
    const QByteArray read = RtuFrames::withCrc(bytes({1, 4, 0, 1, 0, 1}));
    QByteArray damaged = read;
    // Changes the address byte after the CRC was computed, so the CRC no longer matches.
    damaged[3] = char(2);
    QTest::newRow("read") << read << true << 4;
    QTest::newRow("damaged byte") << damaged << false << 0;
    // Seven bytes: the CRC is cut in half.
    QTest::newRow("cut short") << read.left(7) << false << 0;
    // A valid CRC is not enough: a read with 7 bytes before the CRC is refused.
    QTest::newRow("read with a byte too many")
        << RtuFrames::withCrc(bytes({1, 4, 0, 1, 0, 1, 0})) << false << 0;
    // Function 16 with a byte count and one word is taken at whatever length, as long as the CRC
    // holds.
    QTest::newRow("other function, any length") << RtuFrames::withCrc(bytes({1, 16, 0, 1, 0, 1, 2, 0, 5}))
                                                << true << 16;
    // Too short to carry even a CRC.
    QTest::newRow("three bytes") << bytes({1, 4, 0}) << false << 0;
}

void TestSimProtocol::rtuRequestNeedsGoodCrcAndLength()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, accepted);
    QFETCH(int, function);
    const auto request = RtuFrames::parseRequest(frame);
    // The function is only checked when the frame is accepted.
    QCOMPARE(request.has_value(), accepted);
    if (accepted)
        QCOMPARE(int(request->function), function);
}

void TestSimProtocol::rtuAnswersAreModbusFrames()
{
    // A read reply puts a byte count of 4 (two registers) after the function, then each word high
    // byte first.
    const RegisterRequest read{1, 4, 0x10, 2};
    QCOMPARE(RtuFrames::encodeReply(read, RegisterReply{std::nullopt, {0x000A, 0x01F4}}),
             RtuFrames::withCrc(bytes({1, 4, 4, 0x00, 0x0A, 0x01, 0xF4})));
    // A write reply echoes the address and the value.
    const RegisterRequest write{5, 6, 0x0010, 0x1234};
    QCOMPARE(RtuFrames::encodeReply(write, RegisterReply{std::nullopt, {0x1234}}),
             RtuFrames::withCrc(bytes({5, 6, 0x00, 0x10, 0x12, 0x34})));
    // An exception reply is unit, function with its top bit set (6 | 0x80 = 0x86), code 2 and the
    // CRC: 5 bytes.
    const QByteArray exception = RtuFrames::encodeReply(write, RegisterReply::refused(ExceptionCode::BadValue));
    QCOMPARE(exception.size(), 5);
    QCOMPARE(exception.left(3), bytes({5, 0x86, 2}));
    // the CRC of a whole frame, its own CRC included, is 0
    QCOMPARE(CalcCRC16(exception), uint16_t(0));
}

void TestSimProtocol::tcpFrameBoundaries_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("length");

    // Six header bytes with transaction 0, protocol 0 and length 6, then the 6 counted bytes: unit
    // 3, function 4, address 0x10, count 2; 12 in all.
    const QByteArray read = bytes({0, 0, 0, 0, 0, 6, 3, 4, 0, 0x10, 0, 2});
    // Function 106 with a length field of only 6; its last word 0x012C announces 300 text bytes,
    // so the frame spans 12 + 300 = 312 bytes.
    QByteArray names = bytes({0, 0, 0, 0, 0, 6, 1, 106, 0, 1, 0x01, 0x2C});
    names += QByteArray(300, 'x');
    const auto complete = int(TcpFrames::Completeness::Complete);
    const auto needMore = int(TcpFrames::Completeness::NeedMore);
    const auto garbage = int(TcpFrames::Completeness::Garbage);
    QTest::newRow("read") << read << complete << 12;
    // Bytes after the first frame do not change its span.
    QTest::newRow("read and half the next") << read + read.left(5) << complete << 12;
    // Seven bytes, not yet a whole frame.
    QTest::newRow("header only") << read.left(7) << needMore << 0;
    QTest::newRow("names write with length field 6") << names << complete << 312;
    QTest::newRow("names write still arriving") << names.left(200) << needMore << 0;
    // Protocol identifier 1 instead of 0.
    QTest::newRow("other protocol") << bytes({0, 0, 0, 1, 0, 6, 1, 4, 0, 0, 0, 1}) << garbage << 0;
    // A length field of 0x0100 = 256.
    QTest::newRow("impossible length") << bytes({0, 0, 0, 0, 1, 0, 1, 4, 0, 0, 0, 1}) << garbage << 0;
}

void TestSimProtocol::tcpFrameBoundaries()
{
    QFETCH(QByteArray, buffer);
    QFETCH(int, state);
    QFETCH(int, length);
    const TcpFrames::FrameSpan span = TcpFrames::firstFrame(buffer);
    QCOMPARE(int(span.state), state);
    // Length is only checked for complete frames; the other states carry 0 in the table.
    if (span.state == TcpFrames::Completeness::Complete)
        QCOMPARE(span.length, qsizetype(length));
}

void TestSimProtocol::tcpAnswers()
{
    // The transaction number must come back unchanged in every reply.
    const auto read = TcpFrames::parse(bytes({0x12, 0x34, 0, 0, 0, 6, 3, 4, 0, 0x10, 0, 2}));
    QVERIFY(read.complete);
    QCOMPARE(read.transaction, uint16_t(0x1234));
    // Length 7 = unit, function, byte count and four data bytes.
    QCOMPARE(TcpFrames::encodeReply(read, RegisterReply{std::nullopt, {0x000A, 0x000B}}),
             bytes({0x12, 0x34, 0, 0, 0, 7, 3, 4, 4, 0, 0x0A, 0, 0x0B}));
    // Length 3: unit, function 4 | 0x80, code 2.
    QCOMPARE(TcpFrames::encodeReply(read, RegisterReply::refused(ExceptionCode::BadValue)),
             bytes({0x12, 0x34, 0, 0, 0, 3, 3, 0x84, 2}));

    const auto write = TcpFrames::parse(bytes({0, 0, 0, 0, 0, 6, 1, 6, 0, 5, 0x12, 0x34}));
    // A write reply is the request echoed byte for byte.
    QCOMPARE(TcpFrames::encodeReply(write, RegisterReply{std::nullopt, {0x1234}}),
             bytes({0, 0, 0, 0, 0, 6, 1, 6, 0, 5, 0x12, 0x34}));

    // Function 104 asks for the names text.
    const auto names = TcpFrames::parse(bytes({0, 0, 0, 0, 0, 6, 1, 104, 0, 1, 0, 1}));
    const QByteArray text(300, 'n');
    const QByteArray reply = TcpFrames::encodeTextReply(names, text);
    // Length field 0x0131 = 305 covers unit, function, the three bytes ending in 0x012C = 300, and
    // the 300 text bytes that follow.
    QCOMPARE(reply.left(11), bytes({0, 0, 0, 0, 0x01, 0x31, 1, 104, 0, 0x01, 0x2C}));
    QCOMPARE(reply.mid(11), text);

    // Function 106 whose last word, 3, is the length of the text appended after the header.
    QByteArray sent = bytes({0, 0, 0, 0, 0, 6, 1, 106, 0, 1, 0, 3});
    sent += "abc";
    QCOMPARE(TcpFrames::parse(sent).text, QByteArray("abc"));
}

void TestSimProtocol::udpRequestsAndAnswers()
{
    // The 7-byte command name is followed by unit 1, function 4, address 0x0020, count 3 and two
    // more bytes; the count lands in request.value.
    const auto read = UdpFrames::parse(QByteArray("ParamRd") + bytes({1, 4, 0, 0x20, 0, 3, 0, 0}));
    QCOMPARE(read.command, UdpFrames::Command::ParamRd);
    QCOMPARE(read.request.address, uint16_t(0x20));
    QCOMPARE(read.request.value, uint16_t(3));
    // The reply keeps unit and function after "Parametr" and ends with the three words 1, 2, 3,
    // high byte first.
    QCOMPARE(UdpFrames::encodeParamReply(read, RegisterReply{std::nullopt, {1, 2, 3}}),
             QByteArray("Parametr") + bytes({1, 4, 6, 0, 0, 1, 0, 2, 0, 3}));

    // A write of 0x00FF to 0x0100; the reply is "Parametr" followed by the request bytes
    // unchanged.
    const auto write = UdpFrames::parse(QByteArray("ParamWr") + bytes({1, 6, 1, 0, 0, 0xFF, 0, 0}));
    QCOMPARE(write.command, UdpFrames::Command::ParamWr);
    const QByteArray echo = UdpFrames::encodeParamReply(write, RegisterReply{std::nullopt, {0x00FF}});
    QCOMPARE(echo, QByteArray("Parametr") + bytes({1, 6, 1, 0, 0, 0xFF, 0, 0}));

    QCOMPARE(UdpFrames::parse("NamesRd").command, UdpFrames::Command::NamesRd);
    const auto names = UdpFrames::parse(QByteArray("NamesWr") + "xyz");
    QCOMPARE(names.command, UdpFrames::Command::NamesWr);
    QCOMPARE(names.text, QByteArray("xyz"));
    // Three bytes after the name are too few for a request.
    QCOMPARE(UdpFrames::parse(QByteArray("ParamRd") + bytes({1, 4, 0})).command, UdpFrames::Command::Unknown);
    QCOMPARE(UdpFrames::parse("Hello, world").command, UdpFrames::Command::Unknown);
}

void TestSimProtocol::namesTextListsChannelsThenNetBiosName()
{
    const InstrumentTexts texts = fourChannels();
    // The text is produced in code page 1250 and decoded before the lines are compared.
    const QString text = CodePage1250::decode(TextMessages::channelNamesText(texts));
    const QStringList lines = TextFiles::splitLines(text);
    // Two lines per channel, name then unit, then the NetBIOS name: 9 for four channels.
    QCOMPARE(lines.size(), 2 * 4 + 1);
    QCOMPARE(lines[0], QStringLiteral("Pomiar 1"));
    QCOMPARE(lines[1], QStringLiteral("°C"));
    QCOMPARE(lines[8], QStringLiteral("DELVO"));
    // Each ini value is followed by CRLF.
    QCOMPARE(TextMessages::groupNamesText(texts), QByteArray("admin\r\n1\r\n"));
    // an empty last entry survives the master's split into lines
    InstrumentTexts noName = texts;
    noName.netBiosName.clear();
    QCOMPARE(TextFiles::splitLines(CodePage1250::decode(TextMessages::channelNamesText(noName))).size(), 2 * 4 + 1);
}

void TestSimProtocol::namesMessageChangesTheTexts()
{
    InstrumentTexts texts = fourChannels();
    // Two channels only, with a full-width name, and a unit in the UDP
    // spelling, which the instrument keeps as it came.
    QByteArray message = CodePage1250::encode(QStringLiteral("Kocioł")).leftJustified(16, '\0');
    // Each channel record is a 16-byte name and a 4-byte unit; the message ends with a 16-byte
    // NetBIOS field, 2 × 20 + 16 = 56 bytes.
    message += padded("*C", 4);
    // Exactly 16 characters with no NUL are still taken whole.
    message += "ABCDEFGHIJKLMNOP";
    message += padded("bar", 4);
    message += padded("NOWY", 16);

    // Channels the message does not reach keep their texts.
    QVERIFY(TextMessages::applyNamesMessage(texts, message));
    QCOMPARE(texts.channels[0], (ChannelText{QStringLiteral("Kocioł"), QStringLiteral("*C")}));
    QCOMPARE(texts.channels[1], (ChannelText{QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("bar")}));
    QCOMPARE(texts.channels[2], fourChannels().channels[2]);
    QCOMPARE(texts.netBiosName, QStringLiteral("NOWY"));
}

void TestSimProtocol::namesMessageOfWrongLengthChangesNothing_data()
{
    QTest::addColumn<int>("length");
    // None of these lengths, 0, 15, 35 and 103, is 16 plus whole 20-byte channel records.
    QTest::newRow("empty") << 0;
    QTest::newRow("shorter than the NetBIOS field") << 15;
    QTest::newRow("channel cut short") << 16 + 19;
    QTest::newRow("UDP prefix left in") << 7 + 4 * 20 + 16;
}

void TestSimProtocol::namesMessageOfWrongLengthChangesNothing()
{
    QFETCH(int, length);
    InstrumentTexts texts = fourChannels();
    QVERIFY(!TextMessages::applyNamesMessage(texts, QByteArray(length, 'x')));
    // A refused message must leave every text unchanged, compared against a fresh copy.
    QCOMPARE(texts, fourChannels());
}

void TestSimProtocol::groupNamesMessageFollowsTheFieldWidths()
{
    InstrumentTexts texts = fourChannels();
    // 8 bytes for the first value and 2 for the second, "2" with its NUL: 10 in all.
    QVERIFY(TextMessages::applyGroupNamesMessage(texts, padded("root", 8) + QByteArray("2\0", 2)));
    QCOMPARE(texts.iniTexts[0].value, QStringLiteral("root"));
    QCOMPARE(texts.iniTexts[1].value, QStringLiteral("2"));
    // Nine bytes fit no layout and are refused, leaving the earlier change in place.
    QVERIFY(!TextMessages::applyGroupNamesMessage(texts, QByteArray(9, 'x')));
    QCOMPARE(texts.iniTexts[0].value, QStringLiteral("root"));
}

void TestSimProtocol::sameSeedGivesSameFaults()
{
    FaultSettings settings;
    settings.seed = 4242;
    settings.dropFraction = 0.3;
    settings.corruptCrcFraction = 0.2;
    settings.surplusByteFraction = 0.1;
    settings.delayMinMs = 5;
    settings.delayMaxMs = 50;
    // Each call overwrites the captured settings' seed and builds a fresh injector, so runs do not
    // share state.
    auto run = [&settings](uint32_t seed) {
        settings.seed = seed;
        FaultInjector faults(settings);
        QStringList outcomes;
        for (int i = 0; i < 200; ++i) {
            // Each decision's drop, corrupt CRC and surplus byte flags and its delay are joined
            // into one string for comparison.
            const auto d = faults.nextRequest();
            outcomes << QStringLiteral("%1%2%3/%4").arg(d->drop).arg(d->corruptCrc).arg(d->surplusByte).arg(d->delayMs);
        }
        return outcomes;
    };
    QCOMPARE(run(4242), run(4242));
    // A neighbouring seed must change at least one of the 200 outcomes.
    QVERIFY(run(4242) != run(4243));
}

void TestSimProtocol::faultFractionsAndDelayRange()
{
    FaultSettings settings;
    // Only the drop fraction is set; the loop requires the other fractions' defaults to yield no
    // corrupt CRC and no surplus byte.
    settings.dropFraction = 0.25;
    settings.delayMinMs = 10;
    settings.delayMaxMs = 20;
    FaultInjector faults(settings);
    int dropped = 0;
    std::set<int> delays;
    for (int i = 0; i < 4000; ++i) {
        const auto d = faults.nextRequest();
        dropped += d->drop;
        QVERIFY(!d->corruptCrc && !d->surplusByte);
        delays.insert(d->delayMs);
    }
    // 4000 × 0.25 = 1000 expected drops; 801 to 1199 are accepted.
    QVERIFY2(dropped > 800 && dropped < 1200, qPrintable(QString::number(dropped)));
    // Both bounds must be reached and all 11 whole values from 10 to 20 must appear.
    QCOMPARE(*delays.begin(), 10);
    QCOMPARE(*delays.rbegin(), 20);
    QCOMPARE(int(delays.size()), 11);

    // Fractions of 1.0 apply the fault to every request; delays left at their defaults give 0 ms.
    FaultSettings always;
    always.dropFraction = 1.0;
    always.surplusByteFraction = 1.0;
    FaultInjector every(always);
    const auto d = every.nextRequest();
    QVERIFY(d->drop && d->surplusByte);
    QCOMPARE(d->delayMs, 0);
}

void TestSimProtocol::silentAfterAndForcedExceptions()
{
    FaultSettings settings;
    // Two requests get decisions; from the third on nextRequest returns an empty result.
    settings.silentAfter = 2;
    settings.exceptionAddresses = {10, 20};
    settings.exceptionCode = 4;
    FaultInjector faults(settings);
    QVERIFY(faults.nextRequest());
    QVERIFY(faults.nextRequest());
    QVERIFY(!faults.nextRequest());
    QVERIFY(!faults.nextRequest());

    // A read covers address to address + count − 1, so 8 with count 3 reaches 10.
    QCOMPARE(faults.forcedException({1, 4, 8, 3}), std::optional<uint8_t>(4));  // 8..10
    QCOMPARE(faults.forcedException({1, 4, 11, 9}), std::nullopt);              // 11..19
    // For function 6 the last field is the written value, not a count: address 20 is forced, and a
    // value of 20 at address 21 is not.
    QCOMPARE(faults.forcedException({1, 6, 20, 9999}), std::optional<uint8_t>(4));
    QCOMPARE(faults.forcedException({1, 6, 21, 20}), std::nullopt);
}

// Builds a main that runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSimProtocol)
#include "tst_simprotocol.moc"
