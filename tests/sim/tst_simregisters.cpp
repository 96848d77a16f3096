// The instrument's register map and the values that change by themselves:
// what a master may read and write, which exception a refused request
// gets, and that measured values, outputs and clock behave.
#include "sim/LiveValues.h"
#include "sim/RegisterBank.h"
#include "sim/SimInstrument.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a writable slot named after its address with fixed limits; tests change writable, factor
// or dynamicLimits afterwards where they need to.
RegisterSlot slot(uint16_t address, WriteCheck check, qint64 min, qint64 max, int words = 1)
{
    RegisterSlot s;
    s.name = QStringLiteral("p%1").arg(address);
    s.address = address;
    s.wordCount = words;
    s.writable = true;
    s.check = check;
    s.limits = {min, max};
    return s;
}

} // namespace

class TestSimRegisters : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void writeIsJudgedByTheSlotRule_data();
    void writeIsJudgedByTheSlotRule();
    void readRefusesGapsAndBadCounts_data();
    void readRefusesGapsAndBadCounts();
    void slotsMayNotOverlap();
    void dynamicLimitsAreAskedAtEveryWrite();

    void wavesStayInsideTheirLimitsAndDiffer();
    void reservedCodesReplaceTheWave();
    void alarmsDriveTheirOutputBits_data();
    void alarmsDriveTheirOutputBits();
    void clockRunsAndCanBeSetWordByWord();

private:
    std::unique_ptr<RegisterBank> bank;
};

// QtTest calls this before every test function and before every data row, so each row starts from
// the same fresh bank. Address 20 holds 5, 21 holds 0 and 40 holds 1234, and values written by one
// row never reach the next.
void TestSimRegisters::init()
{
    bank = std::make_unique<RegisterBank>();
    QVERIFY(bank->addSlot(slot(10, WriteCheck::Signed16, -100, 200)));
    QVERIFY(bank->addSlot(slot(11, WriteCheck::Unsigned16, 0, 3)));
    RegisterSlot period = slot(12, WriteCheck::Period, 0, 5940);
    // With factor 60 the written word is scaled before the 0..5940 check, so the rows below accept
    // 99 (5940) and refuse 100 (6000).
    period.factor = 60;
    QVERIFY(bank->addSlot(period));
    // The initial words are given in address order: 20 holds 5 and 21 holds 0, and 21 is the high
    // word the 32-bit rows rely on.
    QVERIFY(bank->addSlot(slot(20, WriteCheck::Signed32, -1000000, 1000000, 2), {5, 0}));
    QVERIFY(bank->addSlot(slot(30, WriteCheck::DateTime, 0, 0, 3)));
    RegisterSlot measured = slot(40, WriteCheck::Free, 0, 0);
    measured.writable = false;
    QVERIFY(bank->addSlot(measured, {1234}));
}

void TestSimRegisters::writeIsJudgedByTheSlotRule_data()
{
    // A non-zero exception is the code the reply must carry: 2 for a value the slot rule refuses,
    // 1 for a register that is missing or read-only.
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("exception"); // 0: accepted

    QTest::newRow("signed inside") << 10 << 0xFF9C << 0; // -100
    QTest::newRow("signed below") << 10 << 0xFF9B << 2;  // -101
    QTest::newRow("signed above") << 10 << 201 << 2;
    QTest::newRow("choice last") << 11 << 3 << 0;
    QTest::newRow("choice past the list") << 11 << 4 << 2;
    QTest::newRow("choice read unsigned") << 11 << 0xFFFF << 2;
    QTest::newRow("period times factor inside") << 12 << 99 << 0; // 5940 s
    QTest::newRow("period times factor above") << 12 << 100 << 2; // 6000 s
    // Writing the high word alone is not judged. 0x7FFF above the stored low word 5 would be far
    // past 1000000, yet the write is accepted.
    QTest::newRow("32-bit high word taken as it comes") << 21 << 0x7FFF << 0;
    // The high word is still 0 from init, so the pair reads 16960, inside the limits.
    QTest::newRow("32-bit low word completes a good value") << 20 << 0x4240 << 0; // 0x0000_4240
    // Each date word packs two fields, high byte first: 30 holds year and month, 31 day and hour,
    // and 32 has the minute in its high byte.
    QTest::newRow("date month 12") << 30 << (24 << 8 | 12) << 0;
    QTest::newRow("date month 13") << 30 << (24 << 8 | 13) << 2;
    QTest::newRow("day 31 hour 23") << 31 << (31 << 8 | 23) << 0;
    QTest::newRow("hour 24") << 31 << (1 << 8 | 24) << 2;
    QTest::newRow("minute 60") << 32 << (60 << 8 | 0) << 2;
    QTest::newRow("measured value") << 40 << 1 << 1;
    QTest::newRow("no such register") << 50 << 1 << 1;
}

void TestSimRegisters::writeIsJudgedByTheSlotRule()
{
    QFETCH(int, address);
    QFETCH(int, word);
    QFETCH(int, exception);
    QSignalSpy written(bank.get(), &RegisterBank::written);
    // Captured so a refused write can be shown to leave the stored word untouched, not only to
    // return an exception.
    const auto before = bank->word(uint16_t(address));

    const RegisterReply reply = bank->write(uint16_t(address), uint16_t(word));

    if (exception == 0) {
        QVERIFY(!reply.exception);
        QCOMPARE(reply.words, QVector<uint16_t>{uint16_t(word)});
        QCOMPARE(bank->word(uint16_t(address)), std::optional<uint16_t>(uint16_t(word)));
        // Each accepted write emits written exactly once; refused writes emit nothing.
        QCOMPARE(written.count(), 1);
    } else {
        QCOMPARE(reply.exception, std::optional<uint8_t>(uint8_t(exception)));
        QCOMPARE(bank->word(uint16_t(address)), before);
        QCOMPARE(written.count(), 0);
    }
}

void TestSimRegisters::readRefusesGapsAndBadCounts_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("exception");

    // 10, 11 and 12 are separate one-word slots with no gap between them, so one read may span all
    // three.
    QTest::newRow("three neighbours") << 10 << 3 << 0;
    // 13 belongs to no slot, so the read of 12..13 is refused whole with code 1 and no partial
    // words.
    QTest::newRow("across a gap") << 12 << 2 << 1;
    QTest::newRow("unknown") << 0 << 1 << 1;
    QTest::newRow("count 0") << 10 << 0 << 2;
    // A count of 0 or 126 gets code 2 even though address 10 exists.
    QTest::newRow("count 126") << 10 << 126 << 2;
    // Two words from 65535 would run past the 16-bit address space; the test expects code 1, not a
    // wrap to address 0.
    QTest::newRow("past 65535") << 65535 << 2 << 1;
}

void TestSimRegisters::readRefusesGapsAndBadCounts()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, exception);
    const RegisterReply reply = bank->read(uint16_t(first), count);
    if (exception == 0) {
        QVERIFY(!reply.exception);
        QCOMPARE(reply.words.size(), count);
    } else {
        QCOMPARE(reply.exception, std::optional<uint8_t>(uint8_t(exception)));
        QVERIFY(reply.words.isEmpty());
    }
}

void TestSimRegisters::slotsMayNotOverlap()
{
    // Two words from 19 cover 19 and 20, and 20 already starts the 32-bit slot.
    QVERIFY(!bank->addSlot(slot(19, WriteCheck::Signed32, 0, 1, 2)));
    // Three words from 65535 would need addresses 65536 and 65537.
    QVERIFY(!bank->addSlot(slot(65535, WriteCheck::DateTime, 0, 0, 3)));
    // 60 is free, yet the slot is refused because a 32-bit check is given only one word.
    QVERIFY(!bank->addSlot(slot(60, WriteCheck::Signed32, 0, 1, 1)));
    // A refused addSlot must leave no word behind at the address it asked for.
    QVERIFY(!bank->word(65535));
    QVERIFY(!bank->word(60));
}

void TestSimRegisters::dynamicLimitsAreAskedAtEveryWrite()
{
    qint64 max = 3;
    RegisterSlot dot = slot(70, WriteCheck::Unsigned16, 0, 3);
    // The lambda reads max through a reference, so the bank must call it at each write instead of
    // keeping the limits from addSlot. Lowering max to 1 then turns a write of 2 into a code-2
    // refusal.
    dot.dynamicLimits = [&max] { return ValueLimits{0, max}; };
    QVERIFY(bank->addSlot(dot));
    QVERIFY(!bank->write(70, 3).exception);
    max = 1;
    QCOMPARE(bank->write(70, 2).exception, std::optional<uint8_t>(2));
}

void TestSimRegisters::wavesStayInsideTheirLimitsAndDiffer()
{
    // The same description drawn with first argument 0 and 1 must give different curves.
    const AnimatedValue narrow{100, false, false, {-500, 1500}, ReservedCode::None};
    const AnimatedValue wide{102, true, false, {-999999, 999999}, ReservedCode::None};
    const AnimatedValue unlimited{104, false, false, {-999999, 999999}, ReservedCode::None};
    qint64 lowest = std::numeric_limits<qint64>::max();
    qint64 highest = std::numeric_limits<qint64>::min();
    int differing = 0;
    qint64 previous = LiveValues::waveValue(0, narrow, 0);
    int steps = 0;
    // 480 samples, 250 ms apart, over two minutes.
    for (qint64 ms = 0; ms < 120000; ms += 250) {
        const qint64 value = LiveValues::waveValue(0, narrow, ms);
        QVERIFY(value >= -500 && value <= 1500);
        // previous starts at the value for 0 ms, so the first step compares a value with itself.
        QVERIFY2(std::abs(value - previous) < 100, "a wave moves smoothly");
        previous = value;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const qint64 other = LiveValues::waveValue(1, narrow, ms);
        differing += other != value;
        ++steps;
        const qint64 longValue = LiveValues::waveValue(1, wide, ms);
        QVERIFY(longValue >= -999999 && longValue <= 999999);
        // one-register values keep clear of the reserved codes
        QVERIFY(LiveValues::waveValue(2, unlimited, ms) < 30999);
    }
    // The narrow range is 2000 wide, so the samples must cover more than half of it.
    QVERIFY2(highest - lowest > 1000, "the wave uses most of its range");
    // More than 432 of the 480 samples must differ, so the two curves may meet at 47 samples at
    // most.
    QVERIFY2(differing > steps * 9 / 10, "two channels draw different curves");
}

void TestSimRegisters::reservedCodesReplaceTheWave()
{
    // A bank of its own, not the fixture's, so only the two animated slots exist in it.
    RegisterBank live;
    RegisterSlot one = slot(100, WriteCheck::Free, 0, 0);
    RegisterSlot two = slot(102, WriteCheck::Free, 0, 0, 2);
    two.check = WriteCheck::Free;
    QVERIFY(live.addSlot(one));
    QVERIFY(live.addSlot(two));
    LiveValues values;
    values.addValue({100, false, false, {-500, 1500}, ReservedCode::NoMeasurement});
    values.addValue({102, true, false, {-999999, 999999}, ReservedCode::Blank});
    // At 5000 ms each value's reserved code is written in place of its wave.
    values.update(live, 5000, QDateTime::currentDateTime());
    // NoMeasurement puts 31999 in the one-register slot; Blank puts 30999 in the higher-addressed
    // word of the two-word slot.
    QCOMPARE(live.word(100), std::optional<uint16_t>(31999));
    QCOMPARE(live.word(103), std::optional<uint16_t>(30999)); // 32-bit: the high word
}

void TestSimRegisters::alarmsDriveTheirOutputBits_data()
{
    QTest::addColumn<int>("mode");     // choice of the mode register
    QTest::addColumn<int>("source");   // choice of the channel register: 1 channel 100, 2 channel 101
    QTest::addColumn<int>("channel1"); // values of the two channels
    QTest::addColumn<int>("channel2");
    QTest::addColumn<int>("outputs");  // the output register afterwards

    // bit 0 belongs to no alarm and must stay as it is
    QTest::newRow("high, watched channel above") << 1 << 1 << 501 << 0 << 0x0005;
    // 500 equals the threshold at 302 and is not above it, so bit 2 is cleared; the unwatched
    // channel's 900 does not count.
    QTest::newRow("high, watched channel at threshold") << 1 << 1 << 500 << 900 << 0x0001;
    // Source 2 opens only the gate of 101, so its 900 raises the alarm while 100 holds 0.
    QTest::newRow("high, other channel above") << 1 << 2 << 0 << 900 << 0x0005;
    QTest::newRow("low, watched channel below") << 2 << 1 << 499 << 900 << 0x0005;
    // 31999 is read as no measurement, not as a high value, so High mode clears the bit;
    // SensorFault mode sets it for the same word.
    QTest::newRow("high, broken sensor is no value") << 1 << 1 << 31999 << 0 << 0x0001;
    QTest::newRow("sensor fault") << 3 << 1 << 31999 << 0 << 0x0005;
    QTest::newRow("alarm off") << 0 << 1 << 900 << 900 << 0x0001;
    // Source 0 matches neither gate, so no channel is watched and the bit is cleared.
    QTest::newRow("no channel chosen") << 1 << 0 << 900 << 900 << 0x0001;
}

void TestSimRegisters::alarmsDriveTheirOutputBits()
{
    QFETCH(int, mode);
    QFETCH(int, source);
    QFETCH(int, channel1);
    QFETCH(int, channel2);
    QFETCH(int, outputs);
    RegisterBank live;
    QVERIFY(live.addSlot(slot(100, WriteCheck::Free, 0, 0), {uint16_t(channel1)}));
    QVERIFY(live.addSlot(slot(101, WriteCheck::Free, 0, 0), {uint16_t(channel2)}));
    // The output register starts at 0x0005, with bits 0 and 2 set. The alarm owns only bit 2, so
    // the expected result is 0x0005 when it fires and 0x0001 when it does not.
    QVERIFY(live.addSlot(slot(110, WriteCheck::Free, 0, 0), {0x0005}));
    QVERIFY(live.addSlot(slot(300, WriteCheck::Free, 0, 0), {uint16_t(source)}));
    QVERIFY(live.addSlot(slot(301, WriteCheck::Free, 0, 0), {uint16_t(mode)}));
    QVERIFY(live.addSlot(slot(302, WriteCheck::Free, 0, 0), {500}));
    AlarmRule alarm;
    alarm.thresholdAddress = 302;
    alarm.modeAddress = 301;
    // The word at 301 indexes this list: 0 Off, 1 High, 2 Low, 3 SensorFault.
    alarm.modeByChoice = {AlarmMode::Off, AlarmMode::High, AlarmMode::Low, AlarmMode::SensorFault};
    // Each channel counts only while register 300 holds its gate value: 1 for 100, 2 for 101.
    alarm.channels = {WatchedChannel{100, false, RegisterGate{300, 1}}, WatchedChannel{101, false, RegisterGate{300, 2}}};
    alarm.outputs = {OutputTarget{110, 2, std::nullopt}};
    LiveValues values;
    values.addAlarm(alarm);

    values.update(live, 0, QDateTime::currentDateTime());

    QCOMPARE(live.word(110), std::optional<uint16_t>(uint16_t(outputs)));
}

void TestSimRegisters::clockRunsAndCanBeSetWordByWord()
{
    SimInstrument instrument;
    QDateTime now(QDate(2024, 3, 10), QTime(8, 0, 0));
    qint64 elapsed = 0;
    // Wall time comes from now and elapsed time from elapsed, so the test moves the clock by
    // changing now.
    instrument.setTimeSource([&] { return now; }, [&] { return elapsed; });
    RegisterSlot clock = slot(20, WriteCheck::DateTime, 0, 0, 3);
    QVERIFY(instrument.bank().addSlot(clock));
    // Marks the three words at 20 as the clock that LiveValues fills from the time source.
    instrument.liveValues().setClockAddress(20);

    // A function 4 request to unit 1 for three registers from 20.
    const RegisterReply first = instrument.handle({1, 4, 20, 3});
    QCOMPARE(first.words, LiveValues::clockWords(now));
    now = now.addSecs(61);
    // After 61 s the read shows the new time, so the clock words follow the time source at each
    // read.
    QCOMPARE(instrument.handle({1, 4, 20, 3}).words, LiveValues::clockWords(now));

    // A master sets 2030-01-02 03:04:05, highest register first, with a
    // read in between that must not undo the words already written.
    const QDateTime wanted(QDate(2030, 1, 2), QTime(3, 4, 5));
    // clockWords gives the three words in address order, 20 to 22.
    const QVector<uint16_t> words = LiveValues::clockWords(wanted);
    QVERIFY(!instrument.handle({1, 6, 22, words[2]}).exception);
    QVERIFY(!instrument.handle({1, 6, 21, words[1]}).exception);
    instrument.handle({1, 4, 20, 3});
    QVERIFY(!instrument.handle({1, 6, 20, words[0]}).exception);
    // now has not moved since the writes, so the three words read back exactly as set.
    QCOMPARE(instrument.handle({1, 4, 20, 3}).words, words);
    now = now.addSecs(10);
    // 10 s later the clock shows the set time plus 10 s, so the set time keeps running with the
    // time source.
    QCOMPARE(instrument.handle({1, 4, 20, 3}).words, LiveValues::clockWords(wanted.addSecs(10)));
}

QTEST_GUILESS_MAIN(TestSimRegisters)
#include "tst_simregisters.moc"
