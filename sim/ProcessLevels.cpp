/*
 * Picks a level and swing for a channel's simulated process. chooseProcess orders the range, then
 * takes a plant-fixed level clamped into it, or a usual level for the channel's quantity if the
 * range holds it, or a golden-ratio point in the middle part. It then caps the swing so
 * kRangeMarginSwings swings fit between the level and the nearer end.
 */
#include "sim/ProcessLevels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Process temperatures in °C, one per channel in this order, then again a
// little higher: furnaces, rooms, dryers, an oven, a chiller, a freezer...
constexpr std::array<double, 16> kMeasuredTemperatures = {850,  21.5, 65, 180, 4.5, 120, 35, 450,
                                                          22.5, 760,  55, 240, -18, 95,  28, 600};
// Channels past the sixteenth reuse the table shifted up: channel 17 gets 850 + 1.5 = 851.5.
constexpr double kNextRoundShift = 1.5;
// Cold-junction, enclosure and ambient temperatures of an instrument's own
// supplements.
constexpr std::array<double, 3> kSupplementTemperatures = {26.5, 31, 24};
constexpr std::array<double, 4> kHumidities = {45, 52, 38, 60};
constexpr double kSupplyVolts = 24;
constexpr double kLoopMilliamps = 12;

constexpr double kSwingShare = 0.02;
constexpr double kSmallestSwing = 0.1;

enum class Quantity { Celsius, Fahrenheit, Humidity, Volts, Milliamps, Other };

Quantity quantityOf(const ChannelFacts& facts)
{
    QString unit = facts.unit.trimmed();
    // Dropping a leading degree sign or '*' lets °C, *C and c all count as Celsius; the volt and
    // milliamp checks are case-sensitive.
    if (unit.startsWith(QChar(0x00B0)) || unit.startsWith(QLatin1Char('*')))
        unit.remove(0, 1);
    if (unit.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        return Quantity::Celsius;
    if (unit.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        return Quantity::Fahrenheit;
    if (unit.contains(QLatin1Char('%')))
        return Quantity::Humidity;
    if (unit == QLatin1String("V"))
        return Quantity::Volts;
    if (unit == QLatin1String("mA"))
        return Quantity::Milliamps;
    // A unit that says nothing still counts as Celsius on a temperature input.
    return facts.temperatureInput ? Quantity::Celsius : Quantity::Other;
}

double celsiusFor(const ChannelFacts& facts)
{
    const int index = facts.number - 1;
    if (facts.role == ValueRole::Supplement)
        return kSupplementTemperatures[std::size_t(index) % kSupplementTemperatures.size()];
    const std::size_t count = kMeasuredTemperatures.size();
    return kMeasuredTemperatures[std::size_t(index) % count] +
           kNextRoundShift * double(std::size_t(index) / count);
}

std::optional<double> usualLevel(const ChannelFacts& facts)
{
    const int index = std::max(facts.number, 1) - 1;
    switch (quantityOf(facts)) {
    case Quantity::Celsius:
        return celsiusFor(facts);
    case Quantity::Fahrenheit:
        // The Celsius table is converted: 21.5 °C becomes 70.7 °F.
        return celsiusFor(facts) * 9.0 / 5.0 + 32.0;
    case Quantity::Humidity:
        return kHumidities[std::size_t(index) % kHumidities.size()];
    case Quantity::Volts:
        return kSupplyVolts;
    case Quantity::Milliamps:
        return kLoopMilliamps;
    case Quantity::Other:
        break;
    }
    return std::nullopt;
}

// Between 35 % and 65 % of the range, spread over the channels by the
// golden ratio so that neighbours differ.
double middlePart(const ChannelFacts& facts)
{
    // Channel 1 gives spread 0.618, landing at 0.535 of the range; channel 2 gives 0.236, landing
    // at 0.421. On 0..100 those are 53.5 and 42.1.
    const double spread = std::fmod(double(facts.number) * 0.6180339887, 1.0);
    return facts.low + (0.35 + 0.3 * spread) * (facts.high - facts.low);
}

} // namespace

ProcessShape chooseProcess(const ChannelFacts& given, const ProcessChoice& fixed)
{
    ChannelFacts facts = given;
    if (facts.high < facts.low)
        std::swap(facts.low, facts.high);

    ProcessShape shape;
    shape.low = facts.low;
    shape.high = facts.high;
    if (fixed.level) {
        shape.level = std::clamp(*fixed.level, facts.low, facts.high);
    } else {
        const std::optional<double> usual = usualLevel(facts);
        // A usual level outside the range, such as 850 °C on a 0..400 input, is replaced by the
        // middle part rather than clamped.
        shape.level =
            usual && *usual >= facts.low && *usual <= facts.high ? *usual : middlePart(facts);
    }
    double swing =
        fixed.swing.value_or(std::max(kSwingShare * std::abs(shape.level), kSmallestSwing));
    // Near an end of the range the process moves less rather than running into it.
    const double room = std::min(shape.level - facts.low, facts.high - shape.level);
    // Level 990 on 0..1000 leaves room 10, so a swing of 19.8 becomes 3.33; a level at an end
    // leaves no room and gives swing 0.
    shape.swing = std::max(std::min(swing, room / kRangeMarginSwings), 0.0);
    return shape;
}
