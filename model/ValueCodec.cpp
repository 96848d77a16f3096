// The parameter value codec: raw register contents to the text the panel,
// the editor and the log show, and typed text back to register contents,
// rounded to the step and held within the limits.
//
// Date and time occupy three words:   high byte      low byte
//                              wr[0]  year - 2000    month (0: no date)
//                              wr[1]  day            hour
//                              wr[2]  minute         second
// Error codes of measurements, tested before the limits (for the 32-bit
// kinds in the high word only): 31999 no measurement ("----"), 30999 the
// channel is not shown (four blanks).
#include "model/DecimalText.h"
#include "model/RegionalSettings.h"
#include "model/TParametr.h"

#include "util/TextUtils.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <limits>

namespace {

constexpr quint16 kNoMeasurement = 31999;
constexpr quint16 kHiddenChannel = 30999;
constexpr int kYearBase = 2000;
constexpr int kAddressPartLimit = 256;

const QString kNoMeasurementText = QStringLiteral("----");
const QString kHiddenChannelText = QStringLiteral("    ");
const QString kHighText = QStringLiteral("High");
const QString kLowText = QStringLiteral("Low");

struct Period
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// Splits a count of seconds; example: 3725 gives 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and
// 3725 - 120 - 3600 = 5 seconds.
Period splitPeriod(int totalSeconds)
{
    Period period;
    period.hours = totalSeconds / 3600;
    period.minutes = (totalSeconds / 60) % 60;
    period.seconds = totalSeconds - period.minutes * 60 - period.hours * 3600;
    return period;
}

// Bytes are counted low byte first within each word, so b(0) is the month and b(1) the year offset
// of wr[0]. A zero month, or a date or time Qt rejects such as month 13 or hour 25, gives
// DateTimeZero instead.
QDateTime dateTimeFromWords(const IntValRec& record)
{
    const int month = record.b(0);
    if (month == 0)
        return DateTimeZero();
    const QDate date(kYearBase + record.b(1), month, record.b(3));
    const QTime time(record.b(2), record.b(5), record.b(4));
    if (!date.isValid() || !time.isValid())
        return DateTimeZero();
    return QDateTime(date, time);
}

// Each word holds two address parts, high byte first: wr[0] = 258 gives 258 / 256 = 1 and 258 %
// 256 = 2, so the address starts "1.2".
QString addressText(const IntValRec& record)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(record.wr[0] / 256)
        .arg(record.wr[0] % 256)
        .arg(record.wr[1] / 256)
        .arg(record.wr[1] % 256);
}

// An address part: decimal digits only, so signs and blanks are no part.
std::optional<int> addressPart(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    // The digit check has already passed, so ok is false only for a run of digits too long for an
    // int.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void showBadData()
{
    userMessages().ShowMessage(Tr("Błędne dane"));
}

} // namespace

QString TParametr::v2s(const IntValRec& _v) const
{
    using enum ParType;
    const quint16 w0 = _v.wr[0];
    const int s0 = WordToSigned(w0);

    // The signed first word indexes vallit; a negative value or one past its end shows "err"
    // instead of throwing.
    if (ParKinds::Menu.contains(typ))
        return s0 >= 0 && s0 < vallit.size() ? vallit.at(s0) : QStringLiteral("err");
    if (ParKinds::Text.contains(typ))
        return text;
    if (ParKinds::DateTime.contains(typ))
        return RegionalSettings::DateTimeText(dateTimeFromWords(_v));
    // The 32-bit kinds read i(0) across two words but look for the error codes in wr[1] alone, and
    // for the hidden-channel code only with ptMeasLong.
    if (ParKinds::Long.contains(typ)) {
        const quint16 w1 = _v.wr[1];
        const qint32 value = _v.i(0);
        if (w1 == kNoMeasurement)
            return kNoMeasurementText;
        if (typ == ptMeasLong && w1 == kHiddenChannel)
            return kHiddenChannelText;
        if (value > max())
            return kHighText;
        if (value < min())
            return kLowText;
        return DigitVal2Str(value);
    }

    switch (typ) {
    case ptOutputState:
        return _v.lowByteBit(index) ? QStringLiteral("1") : QStringLiteral("0");
    case ptIniWord:
    case ptEditHex:
    case ptHex:
        return QString::number(w0);
    case ptDigit:
    case ptSupplement:
    case ptDot:
    case ptSuppLong:
        return DigitVal2Str(s0);
    case ptMeasure:
        if (w0 == kNoMeasurement)
            return kNoMeasurementText;
        if (w0 == kHiddenChannel)
            return kHiddenChannelText;
        if (s0 > max())
            return kHighText;
        if (s0 < min())
            return kLowText;
        return DigitVal2Str(s0);
    case ptMper: {
        const Period period = splitPeriod(w0);
        return QString::asprintf("%.2d:%.2d:%.2d", period.hours, period.minutes, period.seconds);
    }
    case ptIP:
        return addressText(_v);
    case ptDotMno:
        return QString::number(_v.b(0)) + QLatin1Char('.') + QString::number(_v.b(1));
    // Any kind not handled above throws; vals and maxs turn that into text, while mins and firms
    // pass it on to their caller.
    default:
        throw TCodecError(Tr("Niezidentyfikowany typ parametru"));
    }
}

QString TParametr::vals() const
{
    try {
        return v2s(tval);
    } catch (const TCodecError&) {
        return QStringLiteral("err");
    }
}

QString TParametr::mins() const
{
    return v2s(tmin);
}

QString TParametr::maxs() const
{
    // For a ptDot whose InputKind is inpTerm the maximum is shown as "1" without decoding tmax.
    if (typ == ParType::ptDot && InputKind() == InpType::inpTerm)
        return QStringLiteral("1");
    try {
        return v2s(tmax);
    } catch (const TCodecError&) {
        return QStringLiteral("?");
    }
}

QString TParametr::firms() const
{
    // Text kinds and ptIniPass take their factory text from defaulttext instead of decoding tfirm.
    if (ParKinds::Text.contains(typ) || typ == ParType::ptIniPass)
        return defaulttext;
    return v2s(tfirm);
}

QDateTime TParametr::valdt() const
{
    return dateTimeFromWords(tval);
}

void TParametr::Date2Val(const QDateTime& DateTime)
{
    const QDate date = DateTime.date();
    const QTime time = DateTime.time();
    // Example: year 2031, month 5 gives 31 * 256 + 5 = 7941. Years whose word leaves the qint16
    // range, those after 2127 or before 1872, throw before tval is touched.
    const int yearWord = (date.year() - kYearBase) * 256 + date.month();
    if (yearWord < std::numeric_limits<qint16>::min() ||
        yearWord > std::numeric_limits<qint16>::max())
        throw TCodecError(Tr("Wartość poza zakresem"));
    tval.wr[0] = static_cast<quint16>(yearWord);
    tval.wr[1] = static_cast<quint16>(date.day() * 256 + time.hour());
    tval.wr[2] = static_cast<quint16>(time.minute() * 256 + time.second());
}

void TParametr::valMper(int& h, int& m, int& s) const
{
    // Uses the same split as the ptMper display text, so the three numbers match what v2s shows.
    const Period period = splitPeriod(tval.wr[0]);
    h = period.hours;
    m = period.minutes;
    s = period.seconds;
}

// val() scaled down by mno() as a floating value, the same scale DigitVal2Str formats.
double TParametr::DigitVal() const
{
    return static_cast<double>(val()) / mno();
}

QString TParametr::DigitVal2Str(qint32 _val) const
{
    return DecimalText::FormatScaled(_val, mno(), dotposition(),
                                     RegionalSettings::Locale().decimalPoint());
}

bool TParametr::StrToVal(const QString& str)
{
    if (ParKinds::Numeric.contains(typ))
        return parseNumber(str);
    if (ParKinds::Text.contains(typ)) {
        // The text is kept cut to size characters (none for a negative size), and the call returns
        // false, as it does for a clamped or rejected number.
        text = str.left(std::max(size, 0));
        return false;
    }
    if (typ == ParType::ptIP)
        return parseAddress(str);
    userMessages().ShowMessage(Tr("Parametr nie obsługiwany"));
    return false;
}

bool TParametr::parseNumber(const QString& str)
{
    // Parses the text with DecimalText::ParseScaled at the scale mno(), rounds it toward zero to a
    // multiple of step() and holds it within min()..max(). True means the value was stored as
    // rounded; false means it was clamped to a limit or that nothing was stored.
    const std::optional<qint64> scaled =
        DecimalText::ParseScaled(str, mno(), RegionalSettings::Locale());
    const qint64 inputStep = step();
    if (!scaled || inputStep == 0) {
        showBadData();
        return false;
    }
    qint64 value = *scaled;
    // Integer division truncates toward zero: 17 with step 5 gives 15,
    // -17 gives -15. Steps of 1 and -1 divide everything (and -1 must not
    // divide the most negative number).
    if (inputStep != 1 && inputStep != -1 && value % inputStep != 0)
        value = value / inputStep * inputStep;

    // max() is 1 for a ptDot that governs a temperature input.
    const qint64 upper = max();
    const qint64 lower = min();
    // Example: with limits 0 to 100 and step 1, "140" stores 100 and returns false.
    if (value > upper) {
        tval.setI64(upper);
        return false;
    }
    if (value < lower) {
        tval.setI64(lower);
        return false;
    }
    tval.setI64(value);
    return true;
}

bool TParametr::parseAddress(const QString& str)
{
    // Four parts: before the first ".", between the first three, and
    // everything after the third (so "1.2.3.4.5" has the part "4.5").
    const QStringList pieces = str.trimmed().split(QLatin1Char('.'));
    if (pieces.size() < 4) {
        showBadData();
        return false;
    }
    const QStringList texts{pieces.at(0), pieces.at(1), pieces.at(2),
                            pieces.mid(3).join(QLatin1Char('.'))};
    int parts[4] = {};
    for (int k = 0; k < 4; ++k) {
        const std::optional<int> part = addressPart(texts.at(k));
        if (!part) {
            showBadData();
            return false;
        }
        parts[k] = *part;
    }
    // A part of 256 or more is refused without a message and leaves tval as it was.
    for (int part : parts) {
        if (part >= kAddressPartLimit)
            return false;
    }
    tval.wr[0] = static_cast<quint16>(parts[0] * 256 + parts[1]);
    tval.wr[1] = static_cast<quint16>(parts[2] * 256 + parts[3]);
    return true;
}
