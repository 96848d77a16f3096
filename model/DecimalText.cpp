/*
 * Converts between raw integers scaled by a divisor and decimal text without using floating point.
 * FormatScaled does long division digit by digit and rounds half away from zero. ParseScaled reads
 * locale-aware text into digits and a power-of-ten exponent through Cursor, multiplies the digits
 * by the multiplier as a decimal string, then shifts and rounds half to even. It returns nullopt
 * rather than a wrapped number when the result does not fit 64 bits.
 */
#include "model/DecimalText.h"

#include <QByteArray>
#include <QStringView>

#include <algorithm>
#include <limits>

namespace {

// The signed 64-bit range holds at most 19 decimal digits.
constexpr qsizetype kMaxIntegerDigits = 19;
// An exponent beyond this makes any non-zero number overflow or vanish.
constexpr qint64 kExponentCap = 1'000'000;

bool isAsciiDigit(QChar c)
{
    // Only ASCII digits count, not other Unicode digits.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

class Cursor
{
public:
    // Holds a reference, so the text must outlive the cursor.
    explicit Cursor(const QString& text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }

    bool take(const QString& token)
    {
        // An empty token never counts as taken.
        if (token.isEmpty() || !QStringView(text_).mid(pos_).startsWith(token))
            return false;
        pos_ += token.size();
        return true;
    }
    bool take(QLatin1Char c) { return take(QString(c)); }

    QByteArray takeDigits()
    {
        QByteArray digits;
        while (!atEnd() && isAsciiDigit(text_.at(pos_)))
            digits.append(static_cast<char>(text_.at(pos_++).unicode()));
        return digits;
    }

private:
    const QString& text_;
    qsizetype pos_ = 0;
};

struct DecimalNumber
{
    bool negative = false;
    QByteArray digits; // value = digits x 10^exponent
    qint64 exponent = 0;
};

std::optional<DecimalNumber> parseNumber(const QString& text, const QLocale& locale)
{
    Cursor cursor(text);
    DecimalNumber number;
    if (cursor.take(locale.negativeSign()) || cursor.take(QLatin1Char('-')))
        number.negative = true;
    else if (!cursor.take(locale.positiveSign()))
        cursor.take(QLatin1Char('+'));

    number.digits = cursor.takeDigits();
    // The fraction joins the digits and lowers the exponent: "12.5" gives digits 125 and exponent
    // -1.
    if (cursor.take(locale.decimalPoint())) {
        const QByteArray fraction = cursor.takeDigits();
        number.digits += fraction;
        number.exponent = -fraction.size();
    }
    // Rejects text with no digits, such as "-" or ".".
    if (number.digits.isEmpty())
        return std::nullopt;

    if (cursor.take(locale.exponential()) || cursor.take(QLatin1Char('e')) ||
        cursor.take(QLatin1Char('E'))) {
        bool negativeExponent = false;
        if (cursor.take(locale.negativeSign()) || cursor.take(QLatin1Char('-')))
            negativeExponent = true;
        else if (!cursor.take(locale.positiveSign()))
            cursor.take(QLatin1Char('+'));
        const QByteArray exponentDigits = cursor.takeDigits();
        if (exponentDigits.isEmpty())
            return std::nullopt;
        qint64 exponent = 0;
        // Capping keeps a long exponent from overflowing.
        for (char digit : exponentDigits)
            exponent = std::min(exponent * 10 + (digit - '0'), kExponentCap);
        number.exponent += negativeExponent ? -exponent : exponent;
    }
    // Anything left over, such as a group separator or a unit, rejects the text.
    if (!cursor.atEnd())
        return std::nullopt;
    return number;
}

// Decimal digits (most significant first, no leading zeros) of digits x factor.
QByteArray multiplyDigits(const QByteArray& digits, quint64 factor)
{
    QByteArray reversed;
    quint64 carry = 0;
    for (auto it = digits.crbegin(); it != digits.crend(); ++it) {
        carry += static_cast<quint64>(*it - '0') * factor;
        reversed.append(static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    for (; carry != 0; carry /= 10)
        reversed.append(static_cast<char>('0' + carry % 10));
    // Stripping trailing zeros of the reversed digits removes leading zeros; a zero product
    // becomes empty.
    while (!reversed.isEmpty() && reversed.back() == '0')
        reversed.chop(1);
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

} // namespace

namespace DecimalText {

QString FormatScaled(qint64 raw, qint64 divisor, int places, const QString& decimalPoint)
{
    Q_ASSERT(divisor >= 1 && divisor <= std::numeric_limits<qint32>::max());
    Q_ASSERT(places >= 0);
    const bool negative = raw < 0;
    // Negating in unsigned arithmetic also covers the smallest qint64.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    const auto unsignedDivisor = static_cast<quint64>(divisor);
    quint64 whole = magnitude / unsignedDivisor;
    quint64 rest = magnitude % unsignedDivisor;

    QByteArray fraction;
    for (int i = 0; i < places; ++i) {
        // rest stays below the divisor, which is at most the 32-bit maximum, so rest * 10 fits.
        rest *= 10;
        fraction.append(static_cast<char>('0' + rest / unsignedDivisor));
        rest %= unsignedDivisor;
    }
    // Half rounds up in magnitude. Example: raw 1235, divisor 100, one place gives whole 12, digit
    // 3 and rest 50; 2 * 50 >= 100 makes "12.4".
    if (2 * rest >= unsignedDivisor) {
        qsizetype i = fraction.size() - 1;
        // A run of nines carries over: 12.96 to one place becomes "13.0".
        for (; i >= 0 && fraction[i] == '9'; --i)
            fraction[i] = '0';
        if (i >= 0)
            ++fraction[i];
        else
            ++whole;
    }

    // A negative value that rounds to zero prints without a sign.
    const bool roundsToZero = whole == 0 && fraction.count('0') == fraction.size();
    QString text;
    if (negative && !roundsToZero)
        text += QLatin1Char('-');
    text += QString::number(whole);
    if (places > 0)
        text += decimalPoint + QString::fromLatin1(fraction);
    return text;
}

std::optional<qint64> ParseScaled(const QString& text, qint64 multiplier, const QLocale& locale)
{
    Q_ASSERT(multiplier >= 1 && multiplier <= std::numeric_limits<qint32>::max());
    const std::optional<DecimalNumber> number = parseNumber(text.trimmed(), locale);
    if (!number)
        return std::nullopt;

    // value = product x 10^exponent, split into the integer digits and the
    // first dropped digit with whether anything non-zero follows it.
    const QByteArray product = multiplyDigits(number->digits, static_cast<quint64>(multiplier));
    if (product.isEmpty())
        return 0;
    QByteArray integerDigits;
    char firstDropped = '0';
    bool nonZeroAfter = false;
    if (number->exponent >= 0) {
        // Checked before padding, so a huge exponent never builds a huge string.
        if (product.size() + number->exponent > kMaxIntegerDigits)
            return std::nullopt;
        integerDigits = product + QByteArray(number->exponent, '0');
    } else if (-number->exponent <= product.size()) {
        const qsizetype integerCount = product.size() + number->exponent;
        integerDigits = product.left(integerCount);
        firstDropped = product.at(integerCount);
        const QByteArray after = product.mid(integerCount + 1);
        nonZeroAfter = after.count('0') != after.size();
    }
    // Too many integer digits are still possible when the exponent is negative.
    if (integerDigits.size() > kMaxIntegerDigits)
        return std::nullopt;

    quint64 magnitude = 0;
    for (char digit : integerDigits)
        magnitude = magnitude * 10 + static_cast<quint64>(digit - '0');
    const bool oddBelow = (magnitude & 1) != 0;
    if (firstDropped > '5' || (firstDropped == '5' && (nonZeroAfter || oddBelow)))
        ++magnitude;

    const quint64 limit =
        static_cast<quint64>(std::numeric_limits<qint64>::max()) + (number->negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    return number->negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
}

} // namespace DecimalText
