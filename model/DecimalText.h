// Exact decimal arithmetic between raw register numbers and the numbers a
// user reads and types. Done on digits, not on binary floating point, so a
// typed "0.25" is exactly a half of a tenth and rounds as the rules say.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace DecimalText {

// raw / divisor in fixed-point notation with exactly `places` decimals,
// rounded to nearest with halves away from zero; "-" for negatives (never
// for a number that rounds to zero). divisor must be 1..2^31-1, places >= 0.
QString FormatScaled(qint64 raw, qint64 divisor, int places, const QString& decimalPoint);

// The decimal number in `text` (blanks around it ignored; optional sign,
// digits with the locale's decimal point, optional exponent) times
// `multiplier`, rounded to the nearest integer with halves to the even
// neighbour. nullopt for text that is no such number (group separators,
// "nan" and "inf" included) and for results outside the signed 64-bit range.
std::optional<qint64> ParseScaled(const QString& text, qint64 multiplier, const QLocale& locale);

} // namespace DecimalText
