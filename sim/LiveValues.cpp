/*
 * On each call, update writes every animated value as a reserved code, a process level or a wave.
 * It then recomputes the alarm outputs from the bank, and writes the clock unless a master's write
 * is holding it. The order matters: updateOutputs reads the channel values, thresholds and mode
 * registers from the bank, so the values must be stored first. All state is set up front through
 * addValue, addAlarm and the clock setters, and update itself is const.
 */
#include "sim/LiveValues.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace {

// What the registers of a value can hold clear of the reserved codes.
ValueLimits registerRoom(const AnimatedValue& value)
{
    // The tops stay below the reserved codes 30999 and 31999, so a moving value can never be
    // mistaken for one of them.
    if (value.twoRegisters)
        return {-2000000000, 2000000000};
    if (value.isUnsigned)
        return {0, 30000};
    return {-32000, 30000};
}

qint64 readValue(const RegisterBank& bank, uint16_t address, bool twoRegisters)
{
    // A register the bank does not have reads as 0.
    const uint16_t low = bank.word(address).value_or(0);
    if (!twoRegisters)
        return int16_t(low);
    const uint16_t high = bank.word(uint16_t(address + 1)).value_or(0);
    // The sign comes from the high word: high 0xFFFF and low 0xFFFE give -2.
    return int32_t(uint32_t(high) << 16 | low);
}

bool gateOpen(const RegisterBank& bank, const std::optional<RegisterGate>& gate)
{
    // A gate naming a register the bank does not have never matches, so that part does not count.
    return !gate || bank.word(gate->address) == gate->value;
}

// The reserved code a channel reports, if any (32-bit values: in the high word).
std::optional<ReservedCode> reservedCodeOf(const RegisterBank& bank, uint16_t address, bool twoRegisters)
{
    const uint16_t word = bank.word(twoRegisters ? uint16_t(address + 1) : address).value_or(0);
    if (word == uint16_t(ReservedCode::NoMeasurement))
        return ReservedCode::NoMeasurement;
    if (word == uint16_t(ReservedCode::Blank))
        return ReservedCode::Blank;
    return std::nullopt;
}

void storeValue(RegisterBank& bank, uint16_t address, bool twoRegisters, qint64 value)
{
    bank.store(address, uint16_t(value & 0xFFFF));
    if (twoRegisters)
        bank.store(uint16_t(address + 1), uint16_t((value >> 16) & 0xFFFF));
}

} // namespace

// Keeps waves clear of the reserved codes and inside what the registers hold.
ValueLimits LiveValues::usableRange(const AnimatedValue& value)
{
    const ValueLimits room = registerRoom(value);
    ValueLimits range = value.limits;
    range.min = std::max(range.min, room.min);
    range.max = std::min(range.max, room.max);
    // Limits lying entirely outside the room collapse to a single value, e.g. unsigned limits
    // 31000..40000 give 31000..31000.
    if (range.max < range.min)
        range.max = range.min;
    return range;
}

qint64 LiveValues::waveValue(int index, const AnimatedValue& value, qint64 elapsedMs)
{
    const ValueLimits range = usableRange(value);
    const double centre = (double(range.min) + double(range.max)) / 2.0;
    // The shape peaks at 0.8+0.2 = 1, so the wave spans 90% of the range: limits 0..1000 give
    // 50..950 around 500.
    const double amplitude = 0.45 * (double(range.max) - double(range.min));
    // Periods of 20 s and more, different for every value, and a small
    // overtone so that no two channels draw the same curve.
    const double period = 20.0 + 7.3 * index;
    const double phase = 1.1 * index;
    const double t = double(elapsedMs) / 1000.0;
    const double angle = 2.0 * std::numbers::pi * t / period + phase;
    const double shape = 0.8 * std::sin(angle) + 0.2 * std::sin(3.0 * angle + phase);
    const qint64 wave = std::llround(centre + amplitude * shape);
    return std::clamp(wave, range.min, range.max);
}

qint64 LiveValues::processValue(const AnimatedValue& value, qint64 elapsedMs)
{
    // A missing divisor, or one below 1, counts as 1.
    const qint64 divisor = value.divisor ? std::max<qint64>(value.divisor(), 1) : 1;
    const ValueLimits room = registerRoom(value);
    const ValueLimits range = usableRange(value);
    // The bounds lie one beyond the usable range but never outside the room. For limits 0..1000
    // with divisor 10, a level of 150.0 gives 1500, which is clamped to 1001; the unsigned room
    // keeps the lower bound at 0.
    const double low = double(std::max(range.min - 1, room.min));
    const double high = double(std::min(range.max + 1, room.max));
    // Clamped before rounding, so no divisor can overflow the conversion.
    return std::llround(std::clamp(value.process->valueAt(elapsedMs) * double(divisor), low, high));
}

void LiveValues::update(RegisterBank& bank, qint64 elapsedMs, const QDateTime& now) const
{
    for (int i = 0; i < values_.size(); ++i) {
        const AnimatedValue& value = values_[i];
        if (value.reserved != ReservedCode::None) {
            // 32-bit values carry the code in their high word.
            const uint16_t code = uint16_t(value.reserved);
            // A 32-bit value stores 0 in its low word and the code in its high word, where
            // reservedCodeOf looks for it.
            bank.store(value.address, value.twoRegisters ? 0 : code);
            if (value.twoRegisters)
                bank.store(uint16_t(value.address + 1), code);
            continue;
        }
        const qint64 raw = value.process ? processValue(value, elapsedMs) : waveValue(i, value, elapsedMs);
        storeValue(bank, value.address, value.twoRegisters, raw);
    }

    updateOutputs(bank);

    // The clock runs only when it has an address and the hold has passed; holding until 0 lets it
    // run.
    if (clockAddress_ && elapsedMs >= clockHeldUntil_) {
        const QVector<uint16_t> words = clockWords(now.addMSecs(clockOffset_));
        for (int k = 0; k < words.size(); ++k)
            bank.store(uint16_t(*clockAddress_ + k), words[k]);
    }
}

void LiveValues::updateOutputs(RegisterBank& bank) const
{
    // Every output an alarm drives is off unless an active alarm holds it on.
    std::map<uint16_t, uint16_t> driven;
    // This collects the mask of every bit any alarm drives, including alarms that are off.
    for (const AlarmRule& alarm : alarms_) {
        for (const OutputTarget& output : alarm.outputs)
            driven[output.address] |= uint16_t(1u << output.bit);
    }
    std::map<uint16_t, uint16_t> bits;
    for (const auto& [address, mask] : driven)
        bits[address] = bank.word(address).value_or(0) & uint16_t(~mask);
    for (const AlarmRule& alarm : alarms_) {
        AlarmMode mode = alarm.fixedMode;
        if (alarm.modeAddress)
            mode = alarm.modeByChoice.value(bank.word(*alarm.modeAddress).value_or(0), AlarmMode::Off);
        if (mode == AlarmMode::Off)
            continue;
        const qint64 threshold = readValue(bank, alarm.thresholdAddress, alarm.thresholdTwoRegisters);
        bool active = false;
        for (const WatchedChannel& channel : alarm.channels) {
            if (!gateOpen(bank, channel.gate))
                continue;
            const auto code = reservedCodeOf(bank, channel.address, channel.twoRegisters);
            const qint64 value = readValue(bank, channel.address, channel.twoRegisters);
            switch (mode) {
            case AlarmMode::High:
                // A channel reporting a reserved code never trips a high or low alarm; a sensor
                // fault reacts only to NoMeasurement, not to Blank.
                active = active || (!code && value > threshold);
                break;
            case AlarmMode::Low:
                active = active || (!code && value < threshold);
                break;
            case AlarmMode::SensorFault:
                active = active || code == ReservedCode::NoMeasurement;
                break;
            case AlarmMode::Off:
                break;
            }
        }
        if (!active)
            continue;
        for (const OutputTarget& output : alarm.outputs) {
            // A closed output gate leaves that bit cleared even while the alarm is active.
            if (gateOpen(bank, output.gate))
                bits[output.address] |= uint16_t(1u << output.bit);
        }
    }
    // Each word is written once, after all alarms, so bits set by different alarms accumulate.
    for (const auto& [address, word] : bits)
        bank.store(address, word);
}

QVector<uint16_t> LiveValues::clockWords(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Each word packs two fields, high byte first: the year minus 2000 with the month, the day
    // with the hour, and the minute with the second, so 45 minutes 9 seconds gives 0x2D09.
    return {uint16_t((date.year() - 2000) << 8 | date.month()),
            uint16_t(date.day() << 8 | clock.hour()),
            uint16_t(clock.minute() << 8 | clock.second())};
}

std::optional<QDateTime> LiveValues::clockTime(const QVector<uint16_t>& words)
{
    if (words.size() < 3)
        return std::nullopt;
    // Out-of-range fields such as month 0 or hour 24 make the date or time invalid, and the result
    // is nullopt.
    const QDate date(2000 + (words[0] >> 8), words[0] & 0xFF, words[1] >> 8);
    const QTime clock(words[1] & 0xFF, words[2] >> 8, words[2] & 0xFF);
    if (!date.isValid() || !clock.isValid())
        return std::nullopt;
    return QDateTime(date, clock);
}
