// Date and time formats of the user's regional settings, as the event log
// and its file names use them.
#pragma once

#include <QLocale>
#include <QString>

// The locale's long time format without its time-zone name ("HH:mm:ss t"
// gives "HH:mm:ss"): the zone would only lengthen every log line and put a
// space into log file names.
QString LongTimeFormat(const QLocale& locale = QLocale::system());
QString ShortDateFormat(const QLocale& locale = QLocale::system());
