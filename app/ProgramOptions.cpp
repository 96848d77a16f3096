/*
 * Converts between polling intervals in milliseconds and the dialog's arrow positions, and carries
 * ProgramOptions between the dialog and the [Konfiguracja] section of the main settings file.
 * Reading replaces out-of-range values with defaults. Saving writes the plain keys before the
 * language, and the translation is switched only once the Lang key is stored.
 */
#include "app/ProgramOptions.h"

#include "app/AppLog.h"
#include "app/AppSettings.h"
#include "app/EventLog.h"
#include "app/SettingsKeys.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <algorithm>

namespace {

constexpr int kDefaultIntervalMs = 1000;
constexpr int kDefaultPriority = 1;
constexpr int kHighestPriority = 2;

// Arrow positions by unit: 3..9 tenths of a second, 10..68 seconds,
// 69..1508 minutes; a unit's first position stands for one of that unit.
constexpr int kLastTenthsPosition = 9;
constexpr int kLastSecondsPosition = 68;
constexpr qint64 kTenthMs = 100;
constexpr qint64 kSecondMs = 1000;
constexpr qint64 kMinuteMs = 60000;

// Floor division for any sign, so that the remainder is never negative.
qint64 floorDiv(qint64 numerator, qint64 divisor)
{
    // C++ division truncates toward zero: -7 / 2 gives -3 with remainder -1, so the quotient is
    // lowered to -4. Callers pass only positive divisors.
    const qint64 quotient = numerator / divisor;
    return (numerator % divisor < 0) ? quotient - 1 : quotient;
}

// numerator / divisor to the nearest integer, exact halves to the even one.
qint64 roundHalfToEven(qint64 numerator, qint64 divisor)
{
    const qint64 quotient = floorDiv(numerator, divisor);
    // Comparing twice the remainder with the divisor decides without fractions. For 250/100 the
    // quotient is 2 and 2 * 50 == 100; 2 is even, so the result is 2. For 350/100 the quotient 3
    // is odd, so the result is 4.
    const qint64 twiceRemainder = 2 * (numerator - quotient * divisor);
    if (twiceRemainder > divisor || (twiceRemainder == divisor && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

int heldPosition(qint64 position)
{
    // Clamping in qint64 first keeps a huge millisecond count from wrapping when it is narrowed to
    // int.
    return int(std::clamp<qint64>(position, kFirstIntervalPosition, kLastIntervalPosition));
}

void showWriteFailure(const QString& fileName)
{
    userMessages().ShowMessage(Tr("Błąd zapisu pliku") + QLatin1Char(' ') + fileName +
                               QStringLiteral(" - ") + Tr("sprawdź uprawnienia"));
}

} // namespace

const QStringList& ProgramLanguageCodes()
{
    static const QStringList codes{QStringLiteral("pl"), QStringLiteral("en")};
    return codes;
}

int IntervalMsAtPosition(int position)
{
    const int p = heldPosition(position);
    if (p <= kLastTenthsPosition)
        return int(p * kTenthMs);
    if (p <= kLastSecondsPosition)
        return int((p - kLastTenthsPosition) * kSecondMs);
    return int((p - kLastSecondsPosition) * kMinuteMs);
}

QString IntervalTextAtPosition(int position)
{
    const int p = heldPosition(position);
    if (p <= kLastTenthsPosition)
        return QString::number(p * kTenthMs) + QLatin1Char(' ') + Tr("ms");
    if (p <= kLastSecondsPosition)
        return QString::number(p - kLastTenthsPosition) + QLatin1Char(' ') + Tr("s");
    return QString::number(p - kLastSecondsPosition) + QLatin1Char(' ') + Tr("min");
}

int PositionForIntervalMs(qint64 milliseconds)
{
    // Rounding may carry into the next unit and still land right: 950 ms becomes 10 tenths, which
    // is position 10 = 1 s. 59,500 ms becomes 60 seconds, plus 9 = 69 = 1 min. Zero or negative
    // values are held at 3 (300 ms).
    if (milliseconds < kSecondMs)
        return heldPosition(roundHalfToEven(milliseconds, kTenthMs));
    if (milliseconds < kMinuteMs)
        return heldPosition(roundHalfToEven(milliseconds, kSecondMs) + kLastTenthsPosition);
    return heldPosition(roundHalfToEven(milliseconds, kMinuteMs) + kLastSecondsPosition);
}

ProgramOptions ReadProgramOptions(const TinifilePlus& mainSettings, bool logToFile)
{
    using namespace SettingsKeys;
    ProgramOptions options;
    options.intervalPosition =
        PositionForIntervalMs(mainSettings.ReadInteger(Konfiguracja, OkresM, kDefaultIntervalMs));
    const int priority = mainSettings.ReadInteger(Konfiguracja, Priorytet, kDefaultPriority);
    // Outside 0..2 the default is taken, not the nearest bound, so a stored 5 reads as 1.
    options.priority =
        (priority >= 0 && priority <= kHighestPriority) ? priority : kDefaultPriority;
    options.logToFile = logToFile;
    // The match below is case sensitive, so a stored "EN" falls back to "pl".
    const QString lang = mainSettings.ReadString(Konfiguracja, Lang, QString());
    // the first item whose code matches; none matches: the first item stays
    options.lang = ProgramLanguageCodes().contains(lang) ? lang : ProgramLanguageCodes().first();
    return options;
}

OptionsOutcome SaveProgramOptions(const ProgramOptions& chosen, AppSettings& settings,
                                  EventLog& log)
{
    using namespace SettingsKeys;
    TinifilePlus& mainSettings = *settings.MainSettings();
    try {
        mainSettings.WriteInteger(Konfiguracja, OkresM,
                                  IntervalMsAtPosition(chosen.intervalPosition));
        mainSettings.WriteInteger(Konfiguracja, Priorytet, chosen.priority);
        mainSettings.WriteBool(Konfiguracja, Log, chosen.logToFile);
        // The log switches only after its key is written, so a refused Log write leaves logging
        // unchanged.
        log.SetLogToFile(chosen.logToFile);
        if (chosen.lang == CurrentLanguage())
            return OptionsOutcome::Saved;
        // The key first: UiLang and the translation change only once the
        // choice is stored, so a refused write leaves the program as it was.
        mainSettings.WriteString(Konfiguracja, Lang, chosen.lang);
    } catch (const TIniError& e) {
        qCWarning(lcApp) << e.what();
        showWriteFailure(mainSettings.FileName());
        return OptionsOutcome::Cancelled;
    }
    const bool switched = SwitchLanguage(chosen.lang);
    // CurrentLanguage() is used rather than chosen.lang. After a failed switch, UiLang keeps the
    // language still shown, while the Lang key already holds the new choice.
    settings.SetUiLang(CurrentLanguage());
    if (!switched) {
        userMessages().ShowMessage(Tr("Błąd zmiany języka programu"));
        return OptionsOutcome::Saved;
    }
    return OptionsOutcome::LanguageChanged;
}
