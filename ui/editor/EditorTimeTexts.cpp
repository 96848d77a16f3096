/*
 * Formats and reads the editor's dates and times with the regional locale's short date and long
 * time formats, fetching the locale again on every call. ReadDateTime and PickerDateTimeFormat
 * both use HasTwoDigitYear, so a two-digit-year format is widened the same way for reading and for
 * the picker.
 */
#include "ui/editor/EditorTimeTexts.h"

#include "model/RegionalSettings.h"
#include "util/LocaleFormats.h"

namespace EditorTimeTexts {

namespace {

// The date formats' "yy" alone (not part of "yyyy") means two digits.
bool HasTwoDigitYear(const QString& dateFormat)
{
    return !dateFormat.contains(QStringLiteral("yyyy")) &&
           dateFormat.contains(QStringLiteral("yy"));
}

} // namespace

QString DateTimeText(const QDateTime& dateTime)
{
    const QLocale locale = RegionalSettings::Locale();
    return locale.toString(dateTime.date(), ShortDateFormat(locale)) + u' ' +
           locale.toString(dateTime.time(), LongTimeFormat(locale));
}

std::optional<QDateTime> ReadDateTime(const QString& text)
{
    const QLocale locale = RegionalSettings::Locale();
    const QString dateFormat = ShortDateFormat(locale);
    const QString timeFormat = LongTimeFormat(locale);
    // simplified() collapses runs of blanks into one, so a text with two blanks between date and
    // time still matches the one-blank pattern below.
    const QString simplified = text.simplified();
    QDateTime read = locale.toDateTime(simplified, dateFormat + u' ' + timeFormat);
    if (!read.isValid())
        return std::nullopt;
    if (HasTwoDigitYear(dateFormat) && read.date().year() < 2000)
        read = read.addYears(100 * ((2000 - read.date().year() + 99) / 100));
    return read;
}

QString PickerDateTimeFormat()
{
    QString date = ShortDateFormat(RegionalSettings::Locale());
    if (HasTwoDigitYear(date))
        date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return date + QStringLiteral(" HH:mm:ss");
}

QString TimeText(const QTime& time)
{
    const QLocale locale = RegionalSettings::Locale();
    return locale.toString(time, LongTimeFormat(locale));
}

std::optional<QTime> ReadTime(const QString& text)
{
    const QLocale locale = RegionalSettings::Locale();
    const QString trimmed = text.trimmed();
    QTime read = locale.toTime(trimmed, LongTimeFormat(locale));
    if (!read.isValid())
        read = QTime::fromString(trimmed, QStringLiteral("H:mm:ss"));
    if (!read.isValid())
        return std::nullopt;
    return read;
}

} // namespace EditorTimeTexts
