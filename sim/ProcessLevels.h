// Where a channel's process stands when the plant file does not say: chosen
// from what the description tells of the channel, so the panel of any
// instrument looks like a plant. A temperature channel (by its unit or its
// temperature input) holds one of the usual process temperatures, channel
// by channel (a furnace near 850 °C, a room near 21.5 °C, a dryer near
// 65 °C...); a humidity (a "%" unit) near 45 %; a voltage near 24 V, a
// current near 12 mA; anything else in the middle part of its input range.
// A level the range cannot hold is replaced by the middle-part rule.
//
// The swing is 2 % of the level (at least 0.1), made smaller where the
// level lies so near an end of the range that a move could reach it.
#pragma once

#include "sim/ProcessSignal.h"

#include <QString>
#include <optional>

enum class ValueRole { Measurement, Supplement };

struct ChannelFacts
{
    ValueRole role = ValueRole::Measurement;
    int number = 1; // counted from 1 among the values of its role
    QString unit;
    bool temperatureInput = false;
    double low = 0; // the input range, in the unit shown
    double high = 0;
};

// What a plant file may fix; the rest is chosen.
struct ProcessChoice
{
    std::optional<double> level;
    std::optional<double> swing;
};

ProcessShape chooseProcess(const ChannelFacts& facts, const ProcessChoice& fixed = {});

// A process keeps this many swings away from both ends of its range.
inline constexpr double kRangeMarginSwings = 3.0;
