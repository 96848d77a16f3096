/*
 * Gives out the locale in force, either the system's or the innermost override, and formats
 * date-time text with it.
 */
#include "model/RegionalSettings.h"

#include "util/LocaleFormats.h"

namespace {

const QLocale* overridden = nullptr;

} // namespace

namespace RegionalSettings {

QLocale Locale()
{
    // Copied on each call, so a later override does not change a locale already returned.
    return overridden ? *overridden : QLocale::system();
}

QString DateTimeText(const QDateTime& dateTime)
{
    const QLocale locale = Locale();
    return locale.toString(dateTime.date(), ShortDateFormat(locale)) + QStringLiteral("  ") +
           locale.toString(dateTime.time(), LongTimeFormat(locale));
}

} // namespace RegionalSettings

RegionalSettingsOverride::RegionalSettingsOverride(const QLocale& locale)
    : previous_(overridden), locale_(locale)
{
    // Points at its own copy, which lives exactly as long as the override.
    overridden = &locale_;
}

RegionalSettingsOverride::~RegionalSettingsOverride()
{
    // Restoring the outer override works only when overrides are destroyed in reverse order of
    // creation.
    overridden = previous_;
}
