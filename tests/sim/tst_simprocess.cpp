// What the virtual instrument measures by default: processes that hold a
// level within their input range, move little from one sweep to the next,
// now and then go to a new level, and repeat with their seed; levels chosen
// from what the description says of each channel; raw values that follow
// the decimal point; reserved codes and alarm outputs as before; and the
// waves over the whole range still there on request.
#include "sim/InstrumentLoader.h"
#include "sim/ProcessLevels.h"
#include "support/RecordingMessages.h"

#include <QTest>
#include <algorithm>
#include <cmath>

namespace {

// Time between two consecutive readings in these tests; the per-sweep movement limits are checked
// across this step, and minuteMeans takes 60000 / 300 = 200 samples for each minute.
constexpr qint64 kSweepMs = 300;

// An instrument of the sample family whose time stands where the test puts it.
struct FrozenInstrument
{
    // The simulator under test; read(), value() and write() all go through its handle().
    SimInstrument instrument;
    // Returned by the elapsed-time callback, so the instrument's clock moves only when a test
    // assigns this field before reading.
    qint64 elapsedMs = 0;
    QString error;

    explicit FrozenInstrument(const QString& type,
                              const std::function<void(SimOptions&)>& adjust = {})
    {
        // The wall clock is pinned to one moment and the elapsed time is read through this on
        // every call, which lets a test jump straight to any moment it wants.
        instrument.setTimeSource([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 0)); },
                                 [this] { return elapsedMs; });
        SimOptions options;
        options.dataFolder = QStringLiteral(DELVO_DATA_DIR);
        options.typeName = type;
        // A fixed seed makes two instruments of one type built without an adjustment produce the
        // same values; instrumentRepeatsARunWithItsSeed relies on that and changes it to 12
        // through adjust.
        options.seed = 11;
        // Runs after the defaults are set, so it can override the seed, the value motion or the
        // channel sets that reservedCodesStillComeThrough fills.
        if (adjust)
            adjust(options);
        const LoadedInstrument loaded = loadInstrument(options, instrument);
        // The loader's error is kept instead of asserted, since QVERIFY cannot be used in a
        // constructor; a test that cares checks that it is empty.
        error = loaded.error;
    }

    QVector<uint16_t> read(uint16_t address, int count = 1)
    {
        // Unit 1, function 4 (Modbus read input registers), starting at address, count words; the
        // reply's words are returned as they came.
        return instrument.handle({1, 4, address, uint16_t(count)}).words;
    }
    // A measured value as a number: one signed word, or two words low first.
    qint64 value(uint16_t address, bool twoRegisters)
    {
        const QVector<uint16_t> words = read(address, twoRegisters ? 2 : 1);
        // A reply of the wrong size, for example a refusal with no words, yields the smallest
        // qint64, which fails any range check the caller makes.
        if (words.size() != (twoRegisters ? 2 : 1))
            return std::numeric_limits<qint64>::min();
        // The second word is the high one, and the result is reinterpreted as signed: {0x86A0,
        // 0x0001} gives 0x000186A0 = 100000 and {0xFFFF, 0xFFFF} gives −1; a single 0xFFFF
        // likewise gives −1.
        return twoRegisters ? qint64(int32_t(uint32_t(words[1]) << 16 | words[0]))
                            : qint64(int16_t(words[0]));
    }
    bool write(uint16_t address, uint16_t word)
    {
        // Function 6 writes one register; success means only that the reply carries no exception.
        return !instrument.handle({1, 6, address, word}).exception;
    }
};

// The means of consecutive one-minute stretches of a process.
QVector<double> minuteMeans(const ProcessSignal& process, qint64 lengthMs)
{
    QVector<double> means;
    // Only whole minutes are counted: a 40-minute run gives 40 means, and a trailing partial
    // minute is dropped.
    for (qint64 start = 0; start + 60000 <= lengthMs; start += 60000) {
        double sum = 0;
        int count = 0;
        // count ends at 200 for each minute, one per sweep.
        for (qint64 t = start; t < start + 60000; t += kSweepMs, ++count)
            sum += process.valueAt(t);
        means.append(sum / count);
    }
    return means;
}

} // namespace

// Lets ValueRole serve as a data column for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(ValueRole)

class TestSimProcess : public QObject
{
    Q_OBJECT
private slots:
    void processStaysInItsRangeAndMovesLittlePerSweep_data();
    void processStaysInItsRangeAndMovesLittlePerSweep();
    void processRepeatsWithItsSeedAlone();
    void levelsFollowUnitInputAndRange_data();
    void levelsFollowUnitInputAndRange();

    void sampleInstrumentsLookLikeAPlant_data();
    void sampleInstrumentsLookLikeAPlant();
    void instrumentRepeatsARunWithItsSeed();
    void rawValueFollowsTheDecimalPoint_data();
    void rawValueFollowsTheDecimalPoint();
    void reservedCodesStillComeThrough_data();
    void reservedCodesStillComeThrough();
    void alarmOutputFollowsTheProcess_data();
    void alarmOutputFollowsTheProcess();
    void wavesOverTheWholeRangeOnRequest();
};

void TestSimProcess::processStaysInItsRangeAndMovesLittlePerSweep_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("swing");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("channel");

    QTest::newRow("furnace") << 850.0 << 17.0 << -1999.9 << 1999.9 << 0;
    QTest::newRow("room") << 21.5 << 0.43 << -1999.9 << 1999.9 << 1;
    QTest::newRow("humidity") << 45.0 << 0.9 << 0.0 << 100.0 << 2;
    // The level sits half a swing below the top of the range, so the range check catches any value
    // that is not held at 100.
    QTest::newRow("pressed against the top of its range") << 99.5 << 1.0 << 0.0 << 100.0 << 3;
    // A level beyond what one signed 16-bit word holds, as on instruments that answer with two
    // registers per channel.
    QTest::newRow("thirty-two-bit reading") << 125000.0 << 2500.0 << -999999.0 << 999999.0 << 4;
}

void TestSimProcess::processStaysInItsRangeAndMovesLittlePerSweep()
{
    QFETCH(double, level);
    QFETCH(double, swing);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, channel);
    // Seed 5 for every row; the channel number comes from the row.
    const ProcessSignal process(ProcessShape{level, swing, low, high}, 5, channel);
    // 40 minutes, i.e. 8000 sweeps of 300 ms after the first reading.
    constexpr qint64 kLengthMs = 40 * 60000;

    double previous = process.valueAt(0);
    // Comparing a value with its own clamp checks that the first reading already lies inside [low,
    // high].
    QCOMPARE(previous, std::clamp(previous, low, high));
    double largestStep = 0;
    for (qint64 t = kSweepMs; t <= kLengthMs; t += kSweepMs) {
        const double value = process.valueAt(t);
        QVERIFY2(value >= low && value <= high,
                 qPrintable(QStringLiteral("%1 at %2 ms").arg(value).arg(t)));
        largestStep = std::max(largestStep, std::abs(value - previous));
        previous = value;
    }
    // A sweep may move at most half a swing: 8.5 for the furnace, 0.215 for the room.
    QVERIFY2(largestStep <= 0.5 * swing,
             qPrintable(QStringLiteral("%1 in one sweep").arg(largestStep)));

    // It keeps to its level, and now and then settles at another one.
    const QVector<double> means = minuteMeans(process, kLengthMs);
    // Over 40 minute means, a spread wider than one swing shows the level has shifted at least
    // once, while the bound of three swings, 799 to 901 for the furnace, shows it never wanders
    // far from the given level.
    const auto [lowest, highest] = std::minmax_element(means.cbegin(), means.cend());
    QVERIFY2(*highest - *lowest > swing, "the level moves now and then");
    QVERIFY2(*lowest >= level - 3 * swing && *highest <= level + 3 * swing,
             "it stays near its level");
}

void TestSimProcess::processRepeatsWithItsSeedAlone()
{
    const ProcessShape shape{850, 17, -1999.9, 1999.9};
    const ProcessSignal run(shape, 7, 3);
    const ProcessSignal again(shape, 7, 3);
    const ProcessSignal otherSeed(shape, 8, 3);
    const ProcessSignal otherChannel(shape, 7, 4);
    int samples = 0;
    int seedDiffers = 0;
    int channelDiffers = 0;
    // Read in a different order: the value depends on the moment alone.
    for (qint64 t = 600000; t >= 0; t -= 1000, ++samples) {
        // Going backwards from 600000 to 0 in steps of 1000 gives 601 samples; the same seed and
        // channel must give exactly equal values at each.
        QCOMPARE(again.valueAt(t), run.valueAt(t));
        seedDiffers += otherSeed.valueAt(t) != run.valueAt(t);
        channelDiffers += otherChannel.valueAt(t) != run.valueAt(t);
    }
    // More than 540 of 601 values must change with the seed, and likewise with the channel, so
    // neither alone leaves the process mostly the same.
    QVERIFY(seedDiffers > samples * 9 / 10);
    QVERIFY(channelDiffers > samples * 9 / 10);
}

void TestSimProcess::levelsFollowUnitInputAndRange_data()
{
    QTest::addColumn<ValueRole>("role");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("temperatureInput");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("fixedLevel"); // NaN: none
    QTest::addColumn<double>("fixedSwing");
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("swing");

    // NaN marks an unset column because 0 is itself a valid fixed level or swing.
    const double none = std::nan("");
    const auto measured = ValueRole::Measurement;
    const auto supplement = ValueRole::Supplement;
    // In these rows the swing comes out as 2 % of the level: 850 gives 17, 21.5 gives 0.43, 123.4
    // gives 2.468.
    QTest::newRow("first temperature: a furnace")
        << measured << 1 << "°C" << true << -1999.9 << 1999.9 << none << none << 850.0 << 17.0;
    // A "*C" unit picks the room level even without a temperature input.
    QTest::newRow("second: a room, degree written as *")
        << measured << 2 << "*C" << false << -1999.9 << 1999.9 << none << none << 21.5 << 0.43;
    // A temperature input with no unit gets a level of its own, 65.
    QTest::newRow("temperature input without a unit")
        << measured << 3 << "" << true << -1999.9 << 1999.9 << none << none << 65.0 << 1.3;
    // Number 17 lands 1.5 above number 1, and its swing is 2 % of 851.5.
    QTest::newRow("seventeenth: one round higher")
        << measured << 17 << "°C" << true << -1999.9 << 1999.9 << none << none << 851.5 << 17.03;
    QTest::newRow("Fahrenheit") << measured << 2 << "°F" << false << -1999.9 << 1999.9 << none
                                << none << 70.7 << 1.414;
    QTest::newRow("humidity") << measured << 1 << "%RH" << false << 0.0 << 100.0 << none << none
                              << 45.0 << 0.9;
    QTest::newRow("current loop") << measured << 1 << "mA" << false << 0.0 << 20.0 << none << none
                                  << 12.0 << 0.24;
    QTest::newRow("supply voltage")
        << supplement << 1 << "V" << false << 0.0 << 30.0 << none << none << 24.0 << 0.48;
    QTest::newRow("cold junction")
        << supplement << 1 << "*C" << false << -50.0 << 100.0 << none << none << 26.5 << 0.53;
    // The range reaches far beyond the level on both sides, so the swing stays 2 % of 31.
    QTest::newRow("enclosure") << supplement << 2 << "°C" << false << -3200.0 << 3000.0 << none
                               << none << 31.0 << 0.62;
    // 35 % of the range plus 30 % times the fraction of n times the golden ratio.
    QTest::newRow("furnace beyond the scale: middle part")
        << measured << 1 << "°C" << true << 0.0 << 100.0 << none << none << 53.54101966
        << 1.070820393;
    // For n = 2 over 0..10, 2 × 1.618034 = 3.236068 has fraction 0.236068, so 10 × (0.35 + 0.3 ×
    // 0.236068) ≈ 4.2082; for the furnace row, n = 1 over 0..100 gives 100 × (0.35 + 0.3 ×
    // 0.618034) ≈ 53.5410, since 850 lies outside that range.
    QTest::newRow("unknown unit: middle part")
        << measured << 2 << "bar" << false << 0.0 << 10.0 << none << none << 4.208203932 << 0.1;
    // Same as the row above with low and high swapped; the shape must still come out with low 0
    // and high 10.
    QTest::newRow("scale given backwards")
        << measured << 2 << "bar" << false << 10.0 << 0.0 << none << none << 4.208203932 << 0.1;
    // A fixed level is taken as given, and the swing is still derived from it.
    QTest::newRow("the plant's level")
        << measured << 1 << "°C" << true << -1999.9 << 1999.9 << 123.4 << none << 123.4 << 2.468;
    QTest::newRow("the plant's swing")
        << measured << 1 << "°C" << true << -1999.9 << 1999.9 << none << 5.0 << 850.0 << 5.0;
    // Near the range end the swing is cut to a third of the distance left: 2 % of 99 would be
    // 1.98, but (100 − 99) / 3 ≈ 0.333.
    QTest::newRow("near the end of the range it moves less")
        << measured << 1 << "%" << false << 0.0 << 100.0 << 99.0 << none << 99.0 << 1.0 / 3.0;
    // A level at the range end leaves no room, so the swing becomes 0.
    QTest::newRow("at the end of the range it stands")
        << measured << 1 << "%" << false << 0.0 << 100.0 << 100.0 << none << 100.0 << 0.0;
}

void TestSimProcess::levelsFollowUnitInputAndRange()
{
    QFETCH(ValueRole, role);
    QFETCH(int, number);
    QFETCH(QString, unit);
    QFETCH(bool, temperatureInput);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, fixedLevel);
    QFETCH(double, fixedSwing);
    QFETCH(double, level);
    QFETCH(double, swing);
    // Only the fields whose column holds a number are assigned; the rest stay as a default
    // ProcessChoice leaves them.
    ProcessChoice fixed;
    if (!std::isnan(fixedLevel))
        fixed.level = fixedLevel;
    if (!std::isnan(fixedSwing))
        fixed.swing = fixedSwing;

    const ProcessShape shape =
        chooseProcess(ChannelFacts{role, number, unit, temperatureInput, low, high}, fixed);

    // Expected values are rounded to about ten digits, hence the 1e-6 tolerance; the message
    // prints 12 significant digits of the actual result.
    QVERIFY2(std::abs(shape.level - level) < 1e-6,
             qPrintable(QString::number(shape.level, 'g', 12)));
    QVERIFY2(std::abs(shape.swing - swing) < 1e-6,
             qPrintable(QString::number(shape.swing, 'g', 12)));
    // The shape must carry the range in ascending order, whichever way the facts gave it.
    QCOMPARE(shape.low, std::min(low, high));
    QCOMPARE(shape.high, std::max(low, high));
}

void TestSimProcess::sampleInstrumentsLookLikeAPlant_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("firstAddress");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("twoRegisters");
    QTest::addColumn<int>("divisor"); // of the factory decimal point
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("firstLow"); // where channel 1 stays
    QTest::addColumn<double>("firstHigh");

    // Raw values are tenths, within ±1999.9, and channel 1 must stay between 800 and 900.
    QTest::newRow("DT408: a furnace first")
        << "DT408" << 100 << 8 << false << 10 << 1999.9 << 800.0 << 900.0;
    QTest::newRow("DT416T: sixteen temperatures")
        << "DT416T" << 100 << 16 << false << 10 << 1999.9 << 800.0 << 900.0;
    QTest::newRow("DR102 at registers 0 and 1")
        << "DR102" << 0 << 2 << false << 10 << 999.9 << 800.0 << 900.0;
    // Two registers per channel and no decimal places, so the raw number is the shown value.
    QTest::newRow("DA404E: a 4-20 mA input scaled 400..2000")
        << "DA404E" << 100 << 4 << true << 1 << 999999.0 << 400.0 << 2000.0;
}

void TestSimProcess::sampleInstrumentsLookLikeAPlant()
{
    QFETCH(QString, type);
    QFETCH(int, firstAddress);
    QFETCH(int, channels);
    QFETCH(bool, twoRegisters);
    QFETCH(int, divisor);
    QFETCH(double, limit);
    QFETCH(double, firstLow);
    QFETCH(double, firstHigh);
    // Collects messages raised while the test runs; the last check requires that there were none.
    RecordingMessages messages;
    FrozenInstrument sim(type);
    QVERIFY2(sim.error.isEmpty(), qPrintable(sim.error));

    // Channels of two registers occupy two addresses each, so channel n + 1 starts at firstAddress
    // + 2n.
    const int stride = twoRegisters ? 2 : 1;
    // NaN marks that no earlier reading exists, which skips the step check on the first sweep.
    QVector<double> previous(channels, std::nan(""));
    // 10 minutes at 300 ms: 2001 sweeps per channel.
    for (qint64 t = 0; t <= 10 * 60000; t += kSweepMs) {
        sim.elapsedMs = t;
        for (int n = 0; n < channels; ++n) {
            const qint64 raw = sim.value(uint16_t(firstAddress + stride * n), twoRegisters);
            // For example, raw 8503 with divisor 10 shows as 850.3.
            const double shown = double(raw) / divisor;
            const QString where =
                QStringLiteral("channel %1 at %2 ms: %3").arg(n + 1).arg(t).arg(shown);
            QVERIFY2(shown >= -limit && shown <= limit, qPrintable(where));
            // Only channel 1 has a known band; the step check below allows 5 % of the larger of
            // |shown| and 10, plus one raw count: 42.6 at 850 with divisor 10, 0.6 near zero.
            if (n == 0)
                QVERIFY2(shown >= firstLow && shown <= firstHigh, qPrintable(where));
            // A sweep later a value has moved by a few per cent at most.
            if (!std::isnan(previous[n]))
                QVERIFY2(std::abs(shown - previous[n]) <=
                             0.05 * std::max(std::abs(shown), 10.0) + 1.0 / divisor,
                         qPrintable(where + QStringLiteral(" after %1").arg(previous[n])));
            // Stored after the step check so the next sweep compares with this one; after the loop
            // it holds the readings at 10 minutes.
            previous[n] = shown;
        }
    }
    // The channels hold levels of their own.
    QVector<double> sorted = previous;
    // Sorting and then unique counts the different final readings, which must be at least three
    // quarters of the channels: 6 of 8, 12 of 16, 1 of 2, 3 of 4.
    std::sort(sorted.begin(), sorted.end());
    const auto distinct = std::unique(sorted.begin(), sorted.end()) - sorted.begin();
    QVERIFY2(distinct >= channels * 3 / 4, qPrintable(QString::number(distinct)));
    QCOMPARE(messages.messages, QStringList());
}

void TestSimProcess::instrumentRepeatsARunWithItsSeed()
{
    // Both use the default seed 11, so they must answer identically; other differs only in its
    // seed.
    FrozenInstrument run("DT416T");
    FrozenInstrument again("DT416T");
    FrozenInstrument other("DT416T", [](SimOptions& options) { options.seed = 12; });
    int differing = 0;
    // 0 to 120000 in steps of 1500 gives 81 moments, of which more than 70 must show some
    // difference among the 16 words.
    for (qint64 t = 0; t <= 120000; t += 1500) {
        run.elapsedMs = again.elapsedMs = other.elapsedMs = t;
        // The 16 channels of DT416T, from register 100.
        const QVector<uint16_t> values = run.read(100, 16);
        QCOMPARE(again.read(100, 16), values);
        differing += other.read(100, 16) != values;
    }
    QVERIFY2(differing > 70, "another seed, another run");
}

void TestSimProcess::rawValueFollowsTheDecimalPoint_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("channel");         // its register
    QTest::addColumn<QVector<int>>("writes"); // register, word, register, word...
    QTest::addColumn<double>("factor");       // new raw value / old raw value
    QTest::addColumn<int>("exactly");         // the new raw value when known, else 0

    // DT408: Input<n> at 200 + 7(n-1), dot<n> after it; a temperature input allows one place.
    QTest::newRow("two places once the input is analog")
        << "DT408" << 101 << QVector<int>{207, 10, 208, 2} << 10.0 << 0;
    // Register 100 is channel 1, with Input1 and dot1 at 200 and 201; the expected raw value is
    // known exactly, so the ratio is not used.
    QTest::newRow("three places: the furnace no longer fits, shown as High")
        << "DT408" << 100 << QVector<int>{200, 10, 201, 3} << 0.0 << 20000;
    // DR102: one sensor type (register 10) and decimal point (11) for both channels.
    QTest::newRow("no places on a temperature input: still tenths")
        << "DR102" << 1 << QVector<int>{11, 0} << 1.0 << 0;
    QTest::newRow("no places on an analog input")
        << "DR102" << 1 << QVector<int>{10, 4, 11, 0} << 0.1 << 0;
    QTest::newRow("two places on an analog input")
        << "DR102" << 1 << QVector<int>{10, 4, 11, 2} << 10.0 << 0;
}

void TestSimProcess::rawValueFollowsTheDecimalPoint()
{
    QFETCH(QString, type);
    QFETCH(int, channel);
    QFETCH(QVector<int>, writes);
    QFETCH(double, factor);
    QFETCH(int, exactly);
    FrozenInstrument sim(type);
    // Time is held at one moment, so any change between before and after comes from the writes
    // alone.
    sim.elapsedMs = 4321;
    const qint64 before = sim.value(uint16_t(channel), false);

    // Writes go in register, word pairs; each must be accepted.
    for (int i = 0; i + 1 < writes.size(); i += 2)
        QVERIFY(sim.write(uint16_t(writes[i]), uint16_t(writes[i + 1])));

    const qint64 after = sim.value(uint16_t(channel), false);
    // The ratio check allows for rounding of both readings: half the factor, but at least half a
    // count, plus half a count; for factor 10, a reading of 8503 may come back anywhere from
    // 85024.5 to 85035.5.
    if (exactly)
        QCOMPARE(after, qint64(exactly));
    else
        QVERIFY2(std::abs(double(after) - factor * double(before)) <=
                     std::max(factor, 1.0) / 2 + 0.5,
                 qPrintable(QStringLiteral("%1, then %2").arg(before).arg(after)));
}

void TestSimProcess::reservedCodesStillComeThrough_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<int>("codeRegister");
    QTest::addColumn<int>("code");

    // Channel 2 of DT408 is register 101; its code must stay 31999 whatever the moment.
    QTest::newRow("broken sensor") << "DT408" << 2 << true << 101 << 31999;
    QTest::newRow("blank channel") << "DT408" << 3 << false << 102 << 30999;
    // Channel 1 of DA404E holds words 100 and 101, low word first, so the code sits in 101;
    // channel 4 holds 106 and 107.
    QTest::newRow("32-bit broken sensor: in the high word")
        << "DA404E" << 1 << true << 101 << 31999;
    QTest::newRow("32-bit blank channel: in the high word")
        << "DA404E" << 4 << false << 107 << 30999;
}

void TestSimProcess::reservedCodesStillComeThrough()
{
    QFETCH(QString, type);
    QFETCH(int, channel);
    QFETCH(bool, broken);
    QFETCH(int, codeRegister);
    QFETCH(int, code);
    // The conditional picks which of the two channel sets receives the channel; the lambda runs
    // inside the constructor, before loading.
    FrozenInstrument sim(type, [&](SimOptions& options) {
        (broken ? options.brokenSensorChannels : options.blankChannels).insert(channel);
    });
    // Three moments, so the code must not depend on where the process happens to be.
    for (qint64 t : {0, 30000, 200000}) {
        sim.elapsedMs = t;
        // A single register is read, so on two-register channels only the high word is checked.
        QCOMPARE(sim.read(uint16_t(codeRegister)), QVector<uint16_t>{uint16_t(code)});
    }
}

void TestSimProcess::alarmOutputFollowsTheProcess_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVector<int>>("setup"); // register, word pairs
    QTest::addColumn<int>("thresholdRegister");
    QTest::addColumn<int>("offset"); // threshold - value, raw
    QTest::addColumn<int>("outputRegister");
    // Bit k stands for output or relay k + 1, so relay 2 reads as 2.
    QTest::addColumn<int>("outputs");

    // DR102 output 1 (register 24, bit 0): channel 1 against SP1 (20) in mode Func1 (22).
    QTest::newRow("high alarm, value above")
        << "DR102" << QVector<int>{22, 2} << 20 << -5 << 24 << 1;
    // Offset +5 puts the threshold above the value, so the high alarm stays off; −5 in the row
    // before puts it below.
    QTest::newRow("high alarm, value below")
        << "DR102" << QVector<int>{22, 2} << 20 << 5 << 24 << 0;
    // Mode 0 heats: the output is on while the value is below the set point.
    QTest::newRow("heating, value below the set point")
        << "DR102" << QVector<int>{22, 0} << 20 << 5 << 24 << 1;
    QTest::newRow("heating, value above the set point")
        << "DR102" << QVector<int>{22, 0} << 20 << -5 << 24 << 0;
    // DT416T alarm 1: channel AlSrc1 (300), mode AlMode1 (301), threshold AlSet1
    // (302), relay AlRel1 (303); relays in register 116.
    QTest::newRow("hub: high alarm on channel 1, relay 2")
        << "DT416T" << QVector<int>{300, 1, 301, 0, 303, 2} << 302 << -5 << 116 << 2;
    // The same alarm in low mode: with the threshold below the value, relay 2 stays off.
    QTest::newRow("hub: low alarm on channel 1, relay 2")
        << "DT416T" << QVector<int>{300, 1, 301, 1, 303, 2} << 302 << -5 << 116 << 0;
}

void TestSimProcess::alarmOutputFollowsTheProcess()
{
    QFETCH(QString, type);
    QFETCH(QVector<int>, setup);
    QFETCH(int, thresholdRegister);
    QFETCH(int, offset);
    QFETCH(int, outputRegister);
    QFETCH(int, outputs);
    FrozenInstrument sim(type);
    for (int i = 0; i + 1 < setup.size(); i += 2)
        QVERIFY(sim.write(uint16_t(setup[i]), uint16_t(setup[i + 1])));
    // Channel 1 is register 0 on DR102 and register 100 on DT416T.
    const uint16_t channel1 = type == QLatin1String("DR102") ? 0 : 100;

    for (qint64 t : {1000, 90000, 400000}) {
        sim.elapsedMs = t;
        // The threshold is set relative to the value read at the same frozen moment, so the
        // direction of the comparison holds whatever level the process has reached.
        const qint64 value = sim.value(channel1, false);
        // The sum is cast to 16 bits, so a negative threshold is written as its two's-complement
        // word, e.g. −3 as 65533.
        QVERIFY(sim.write(uint16_t(thresholdRegister), uint16_t(value + offset)));
        QCOMPARE(sim.read(uint16_t(outputRegister)), QVector<uint16_t>{uint16_t(outputs)});
    }
}

void TestSimProcess::wavesOverTheWholeRangeOnRequest()
{
    // Wave motion takes the place of the process levels.
    FrozenInstrument sim("DT408", [](SimOptions& options) { options.values = ValueMotion::Wave; });
    // Descriptor for channel 1 at register 100 with bounds −19999 and 19999, handed to
    // LiveValues::waveValue as the reference.
    const AnimatedValue channel1{100, false, false, {-19999, 19999}};
    for (qint64 t : {0, 7000, 45000}) {
        sim.elapsedMs = t;
        // The instrument's reading must equal the wave computed directly for the same moment.
        QCOMPARE(sim.value(100, false), LiveValues::waveValue(0, channel1, t));
    }
}

// Builds a main that runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSimProcess)
#include "tst_simprocess.moc"
