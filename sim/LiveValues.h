// What changes in an instrument by itself: measured values that move, the
// output states that follow the alarm thresholds, and the running clock.
// Everything is computed from the time since start and the wall clock, so
// the register contents depend only on when they are read.
#pragma once

#include "sim/RegisterBank.h"

#include <QDateTime>
#include <QVector>
#include <optional>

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
};

// An alarm drives one output bit: the output is on while the watched value
// is above (or, for a low alarm, below) the threshold register's value.
struct AlarmOutput
{
    uint16_t outputAddress = 0;
    int bit = 0;
    uint16_t watchedAddress = 0;
    bool watchedTwoRegisters = false;
    uint16_t thresholdAddress = 0;
    bool thresholdTwoRegisters = false;
    // A register whose value 0 switches the alarm off, when the alarm has one.
    std::optional<uint16_t> enableAddress;
    bool lowAlarm = false;
};

class LiveValues
{
public:
    void addValue(const AnimatedValue& value) { values_.append(value); }
    void addAlarm(const AlarmOutput& alarm) { alarms_.append(alarm); }
    void setClockAddress(uint16_t address) { clockAddress_ = address; }
    std::optional<uint16_t> clockAddress() const { return clockAddress_; }

    // Writes the values for the moment given into the bank.
    void update(RegisterBank& bank, qint64 elapsedMs, const QDateTime& now) const;

    // The instrument's clock runs this many seconds ahead of the computer's.
    qint64 clockOffsetSeconds() const { return clockOffset_; }
    void setClockOffsetSeconds(qint64 seconds) { clockOffset_ = seconds; }
    // While a master writes the clock word by word, the clock must not
    // overwrite the words already written; it stands still until the given
    // moment (0: runs), so a write left half done cannot stop it for good.
    void holdClockUntil(qint64 elapsedMs) { clockHeldUntil_ = elapsedMs; }
    static constexpr qint64 kClockHoldMs = 3000;

    // The value of animated value `index` at `elapsedMs`: a smooth wave of
    // its own period and phase inside its limits.
    static qint64 waveValue(int index, const AnimatedValue& value, qint64 elapsedMs);

    // The three clock words of a date-time, and back (invalid: nullopt).
    static QVector<uint16_t> clockWords(const QDateTime& time);
    static std::optional<QDateTime> clockTime(const QVector<uint16_t>& words);

private:
    QVector<AnimatedValue> values_;
    QVector<AlarmOutput> alarms_;
    std::optional<uint16_t> clockAddress_;
    qint64 clockOffset_ = 0;
    qint64 clockHeldUntil_ = 0;
};
