#include "sim/ProcessSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// What each hashed number decides; one salt per decision keeps them apart.
enum Salt : uint64_t {
    PeriodSalt = 1,
    MoveStartSalt,
    TargetSalt,
    MoveKindSalt,
    MoveLengthSalt,
    NoiseSalt,
    DriftSalt,
};

// The moves: a ramp takes 10 to 30 s; a step rises fast and settles over
// 15 to 30 s (longer than a ramp, as its start is three times steeper).
constexpr double kShortestRampS = 10.0;
constexpr double kShortestSettleS = 15.0;
constexpr double kLongestMoveS = double(ProcessSignal::kLongestMoveMs) / 1000.0;

// Two slow waves make the drift; their periods in seconds.
constexpr double kSlowDriftS[2] = {120.0, 300.0};
constexpr double kFastDriftS[2] = {30.0, 70.0};
constexpr double kSlowDriftShare = 0.6;

// Noise is interpolated between values drawn this often.
constexpr qint64 kNoiseStepMs = 250;

// SplitMix64: a well-mixed 64-bit hash, the same on every platform.
uint64_t mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double between(double low, double high, double unit)
{
    return low + (high - low) * unit;
}

} // namespace

ProcessSignal::ProcessSignal(const ProcessShape& shape, uint32_t seed, int channel)
    : shape_(shape), key_(mix(uint64_t(seed) << 32 | uint32_t(channel)))
{
    periodMs_ =
        qint64(between(double(kShortestPeriodMs), double(kLongestPeriodMs), unit(PeriodSalt, 0)));
    driftPeriodsS_[0] = between(kSlowDriftS[0], kSlowDriftS[1], unit(DriftSalt, 0));
    driftPeriodsS_[1] = between(kFastDriftS[0], kFastDriftS[1], unit(DriftSalt, 1));
    driftPhases_[0] = 2.0 * std::numbers::pi * unit(DriftSalt, 2);
    driftPhases_[1] = 2.0 * std::numbers::pi * unit(DriftSalt, 3);
}

double ProcessSignal::unit(uint64_t salt, int64_t index) const
{
    const uint64_t hash = mix(key_ ^ mix(salt << 48 ^ uint64_t(index)));
    return double(hash >> 11) * 0x1.0p-53;
}

double ProcessSignal::targetOf(int64_t move) const
{
    if (move <= 0)
        return shape_.level;
    return shape_.level + kMoveSwings * shape_.swing * (2.0 * unit(TargetSalt, move) - 1.0);
}

qint64 ProcessSignal::moveStartMs(int64_t move) const
{
    // Somewhere in the first half of its period, so that even the longest
    // move is over when the next period begins.
    return move * periodMs_ + qint64(unit(MoveStartSalt, move) * double(periodMs_ / 2));
}

double ProcessSignal::progressOf(int64_t move, qint64 sinceStartMs) const
{
    const bool step = unit(MoveKindSalt, move) < 0.5;
    const double lengthS = between(step ? kShortestSettleS : kShortestRampS, kLongestMoveS,
                                   unit(MoveLengthSalt, move));
    const double x = double(sinceStartMs) / 1000.0 / lengthS;
    if (x >= 1.0)
        return 1.0;
    if (!step)
        return x;
    const double left = 1.0 - x;
    return 1.0 - left * left * left;
}

double ProcessSignal::driftAt(double seconds) const
{
    double wave = 0;
    for (int i = 0; i < 2; ++i) {
        const double share = i == 0 ? kSlowDriftShare : 1.0 - kSlowDriftShare;
        wave += share *
                std::sin(2.0 * std::numbers::pi * seconds / driftPeriodsS_[i] + driftPhases_[i]);
    }
    return kDriftSwings * shape_.swing * wave;
}

double ProcessSignal::noiseAt(qint64 elapsedMs) const
{
    const int64_t step = elapsedMs / kNoiseStepMs;
    const double fraction = double(elapsedMs % kNoiseStepMs) / double(kNoiseStepMs);
    const double here = unit(NoiseSalt, step);
    const double next = unit(NoiseSalt, step + 1);
    return kNoiseSwings * shape_.swing * (2.0 * (here + (next - here) * fraction) - 1.0);
}

double ProcessSignal::valueAt(qint64 elapsedMs) const
{
    const qint64 t = std::max<qint64>(elapsedMs, 0);
    const int64_t move = t / periodMs_;
    double base = targetOf(move - 1);
    if (move >= 1 && t >= moveStartMs(move)) {
        const double from = targetOf(move - 1);
        base = from + (targetOf(move) - from) * progressOf(move, t - moveStartMs(move));
    }
    const double value = base + driftAt(double(t) / 1000.0) + noiseAt(t);
    return std::clamp(value, shape_.low, shape_.high);
}
