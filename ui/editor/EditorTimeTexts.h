// Dates and times as the parameter editor writes them into its tree and
// reads them back from its popup editors: the regional settings' short date
// and long time formats (model/RegionalSettings), one blank between date
// and time. Reading is lenient where the tree may hold other spellings of
// the same value: the codec's two blanks between date and time, and the
// period text "HH:mm:ss" whatever the long time format is.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace EditorTimeTexts {

QString DateTimeText(const QDateTime& dateTime);
// nullopt when the text is no date and time. A short date format with a
// two-digit year reads it as 2000 + the digits (an instrument's clock holds
// years from 2000).
std::optional<QDateTime> ReadDateTime(const QString& text);

// The date-time picker's display: the short date with a four-digit year,
// then the time with seconds.
QString PickerDateTimeFormat();

QString TimeText(const QTime& time);
std::optional<QTime> ReadTime(const QString& text);

} // namespace EditorTimeTexts
