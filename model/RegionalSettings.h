// The regional settings the codec shows and reads values with: decimal
// separator, short date format and long time format. They are the system's
// (QLocale::system()); tests put a locale of their own in force with
// RegionalSettingsOverride, since QLocale::setDefault does not change
// what the system reports.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace RegionalSettings {

QLocale Locale();

// The date in the short date format, two spaces, the time in the long time
// format. The time-zone part of the long format is left out: an
// instrument's clock carries no zone.
QString DateTimeText(const QDateTime& dateTime);

} // namespace RegionalSettings

// Puts a locale in force for its lifetime; nests.
class RegionalSettingsOverride
{
public:
    explicit RegionalSettingsOverride(const QLocale& locale);
    ~RegionalSettingsOverride();
    RegionalSettingsOverride(const RegionalSettingsOverride&) = delete;
    RegionalSettingsOverride& operator=(const RegionalSettingsOverride&) = delete;

private:
    const QLocale* previous_;
    QLocale locale_;
};
