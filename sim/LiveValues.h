// What changes in an instrument by itself: measured values that move, the
// output states that follow the alarm thresholds, and the running clock.
// Everything is computed from the time since start and the wall clock, so
// the register contents depend only on when they are read.
//
// A measured value either follows a process (a level in the unit shown,
// stored as raw words by the divisor its decimal-point settings give at
// that moment) or, without one, a smooth wave over its whole range.
#pragma once

#include "sim/ProcessSignal.h"
#include "sim/RegisterBank.h"

#include <QDateTime>
#include <QVector>
#include <functional>
#include <optional>

// How measured values move: following a process (the default), or as the
// waves over the whole range that tests of ranges and alarms may want.
enum class ValueMotion { Process, Wave };

// A channel may be told to report one of the reserved codes instead of a value.
enum class ReservedCode : uint16_t {
    None = 0,
    NoMeasurement = 31999, // shown as "----": no measurement, a broken sensor
    Blank = 30999,         // shown blank: the channel is not displayed
};

struct AnimatedValue
{
    uint16_t address = 0;
    bool twoRegisters = false; // 32-bit, low word first
    bool isUnsigned = false;
    ValueLimits limits;
    ReservedCode reserved = ReservedCode::None;
    // The process the value follows, and the divisor between the number
    // shown and the raw value (it follows the decimal-point settings).
    std::optional<ProcessSignal> process = std::nullopt;
    std::function<qint64()> divisor = nullptr;
};

enum class AlarmMode { Off, High, Low, SensorFault };

// A register that switches part of an alarm on or off: the part counts
// while the register holds `value`; without a gate it always counts.
struct RegisterGate
{
    uint16_t address = 0;
    uint16_t value = 0;
};

struct WatchedChannel
{
    uint16_t address = 0;
    bool twoRegisters = false;
    std::optional<RegisterGate> gate;
};

struct OutputTarget
{
    uint16_t address = 0;
    int bit = 0;
    std::optional<RegisterGate> gate;
};

// One alarm of the instrument: it is active while one of the channels it
// watches is above (high alarm) or below (low alarm) the threshold, or
// reports a broken sensor; an active alarm switches its output bits on.
// The mode is fixed or chosen by a register whose choices map to modes.
// No hysteresis and no delay: the outputs follow the values at once.
struct AlarmRule
{
    uint16_t thresholdAddress = 0;
    bool thresholdTwoRegisters = false;
    AlarmMode fixedMode = AlarmMode::High;
    std::optional<uint16_t> modeAddress;
    QVector<AlarmMode> modeByChoice;
    QVector<WatchedChannel> channels;
    QVector<OutputTarget> outputs;
};

class LiveValues
{
public:
    void addValue(const AnimatedValue& value) { values_.append(value); }
    void addAlarm(const AlarmRule& alarm) { alarms_.append(alarm); }
    void setClockAddress(uint16_t address) { clockAddress_ = address; }
    std::optional<uint16_t> clockAddress() const { return clockAddress_; }

    // Writes the values for the moment given into the bank.
    void update(RegisterBank& bank, qint64 elapsedMs, const QDateTime& now) const;
    int alarmCount() const { return int(alarms_.size()); }

    // The instrument's clock runs this many milliseconds ahead of the computer's.
    qint64 clockOffsetMs() const { return clockOffset_; }
    void setClockOffsetMs(qint64 ms) { clockOffset_ = ms; }
    // While a master writes the clock word by word, the clock must not
    // overwrite the words already written; it stands still until the given
    // moment (0: runs), so a write left half done cannot stop it for good.
    void holdClockUntil(qint64 elapsedMs) { clockHeldUntil_ = elapsedMs; }
    static constexpr qint64 kClockHoldMs = 3000;

    // The value of animated value `index` at `elapsedMs`: a smooth wave of
    // its own period and phase inside its limits.
    static qint64 waveValue(int index, const AnimatedValue& value, qint64 elapsedMs);
    // The raw value of a value with a process at `elapsedMs`. A number the
    // registers cannot show under the current decimal point lands one past
    // the limit it crosses, which a master shows as "High" or "Low".
    static qint64 processValue(const AnimatedValue& value, qint64 elapsedMs);
    // The raw values a value may take: its limits, clear of the reserved codes.
    static ValueLimits usableRange(const AnimatedValue& value);

    // The three clock words of a date-time, and back (invalid: nullopt).
    static QVector<uint16_t> clockWords(const QDateTime& time);
    static std::optional<QDateTime> clockTime(const QVector<uint16_t>& words);

private:
    void updateOutputs(RegisterBank& bank) const;

    QVector<AnimatedValue> values_;
    QVector<AlarmRule> alarms_;
    std::optional<uint16_t> clockAddress_;
    qint64 clockOffset_ = 0;
    qint64 clockHeldUntil_ = 0;
};
