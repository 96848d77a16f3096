// One channel's process as the instrument measures it: a level that drifts
// slowly with a little noise and now and then moves to a new level, either
// by a step that the process settles after or by a ramp over some seconds.
//
// The value is a pure function of the seed, the channel and the time since
// start (hashed, never drawn from a generator), so a run repeats with its
// seed and the value does not depend on how often or in which order the
// channels are read.
//
// Sizes are in swings: a move goes to a new level up to 2 swings from the
// channel's level, the drift adds up to 0.6 swing and the noise 0.05 swing.
// The fastest change is the start of a step, under 1 swing per second,
// so from one sweep to the next a value moves by a fraction of a swing.
#pragma once

#include <QtGlobal>
#include <cstdint>

struct ProcessShape
{
    double level = 0;  // where the process stays, in the unit shown
    double swing = 1;  // how far it moves (see above); above 0
    double low = -1e9; // the input range: the value never leaves it
    double high = 1e9;
};

class ProcessSignal
{
public:
    ProcessSignal(const ProcessShape& shape, uint32_t seed, int channel);

    double valueAt(qint64 elapsedMs) const;
    const ProcessShape& shape() const { return shape_; }

    // Each channel moves once per period of its own, drawn from this range.
    static constexpr qint64 kShortestPeriodMs = 60000;
    static constexpr qint64 kLongestPeriodMs = 150000;
    // A move lasts this long at most: it is over before the next one starts.
    static constexpr qint64 kLongestMoveMs = 30000;
    static constexpr double kMoveSwings = 2.0;
    static constexpr double kDriftSwings = 0.6;
    static constexpr double kNoiseSwings = 0.05;

private:
    // A number in [0, 1) for this channel, determined by the salt and index.
    double unit(uint64_t salt, int64_t index) const;
    // The level the k-th move goes to (move 0: the channel's own level).
    double targetOf(int64_t move) const;
    // How far the k-th move has gone `sinceStartMs` after it started: 0..1.
    double progressOf(int64_t move, qint64 sinceStartMs) const;
    qint64 moveStartMs(int64_t move) const;
    double driftAt(double seconds) const;
    double noiseAt(qint64 elapsedMs) const;

    ProcessShape shape_;
    uint64_t key_;
    qint64 periodMs_;
    double driftPeriodsS_[2];
    double driftPhases_[2];
};
