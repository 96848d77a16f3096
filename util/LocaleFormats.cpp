#include "util/LocaleFormats.h"

namespace {

// Removes every unquoted time-zone token ('t') and the blanks that separated
// it from the rest of the format.
QString withoutTimeZone(const QString& format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result += c;
    }
    return result.simplified();
}

} // namespace

QString LongTimeFormat(const QLocale& locale)
{
    return withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

QString ShortDateFormat(const QLocale& locale)
{
    return locale.dateFormat(QLocale::ShortFormat);
}
