#include "model/RegionalSettings.h"

namespace {

const QLocale* overridden = nullptr;

// Drops the time-zone letters ('t') outside quoted literals, with the blanks
// that separated them from the rest.
QString withoutTimeZone(const QString& format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (result.endsWith(QLatin1Char(' ')))
                result.chop(1);
            continue;
        }
        result += c;
    }
    return result.trimmed();
}

} // namespace

namespace RegionalSettings {

QLocale Locale()
{
    return overridden ? *overridden : QLocale::system();
}

QString DateTimeText(const QDateTime& dateTime)
{
    const QLocale locale = Locale();
    return locale.toString(dateTime.date(), QLocale::ShortFormat) + QStringLiteral("  ")
           + locale.toString(dateTime.time(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace RegionalSettings

RegionalSettingsOverride::RegionalSettingsOverride(const QLocale& locale)
    : previous_(overridden)
    , locale_(locale)
{
    overridden = &locale_;
}

RegionalSettingsOverride::~RegionalSettingsOverride()
{
    overridden = previous_;
}
