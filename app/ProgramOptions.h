// The program's options as the options dialog edits them, and the steps that
// read them from and store them into the main settings file. No widgets: the
// dialog shows a ProgramOptions, the steps decide what is written and what
// the window must do afterwards.
//
// The polling interval is chosen with arrows whose positions 3..1508 stand
// for 300..900 ms in steps of 100 ms (3..9), 1..59 s (10..68) and
// 1..1440 min (69..1508). An interval no position represents is shown and
// saved as the nearest one; exact halves go to the even position.
#pragma once

#include <QString>
#include <QStringList>

class AppSettings;
class EventLog;
class TinifilePlus;

struct ProgramOptions
{
    QString lang = QStringLiteral("pl"); // user-interface language: "pl" or "en"
    int priority = 1;                    // process priority: 0 low, 1 normal, 2 high
    bool logToFile = false;              // write the event log to disk
    int intervalPosition = 10;           // arrow position of the polling interval (1 s)

    bool operator==(const ProgramOptions&) const = default;
};

// The language list's codes, in the order of its items ("Polski", "Angielski").
const QStringList& ProgramLanguageCodes();

inline constexpr int kFirstIntervalPosition = 3;
inline constexpr int kLastIntervalPosition = 1508;

// The polling interval in milliseconds at an arrow position (held within
// 3..1508 first).
int IntervalMsAtPosition(int position);
// Its text: "300 ms", "1 s", "1440 min".
QString IntervalTextAtPosition(int position);
// The nearest arrow position of an interval, held within 3..1508.
int PositionForIntervalMs(qint64 milliseconds);

// What the dialog shows when it opens: [Konfiguracja] OkresM (default
// 1000 ms), Priorytet (default 1; a value outside the list shows "normal",
// the priority the program runs with then) and Lang ("pl" unless the key
// holds exactly "en"); the check box shows logToFile, the log's state now.
ProgramOptions ReadProgramOptions(const TinifilePlus& mainSettings, bool logToFile);

enum class OptionsOutcome {
    Cancelled,       // nothing saved, or saving failed part way
    Saved,           // saved, the language is unchanged
    LanguageChanged, // saved, and the user interface now speaks chosen.lang
};

// OK of the options dialog, in this order: OkresM, Priorytet (used at the
// next start), Log (and the log's LogToFile at once), then the language:
// when it differs from the one the translation uses now, Lang is written,
// the translation switched and UiLang set. A write that fails shows "Błąd
// zapisu pliku <file> - sprawdź uprawnienia" and gives Cancelled; what was
// written before stays. A translation that cannot be switched shows "Błąd
// zmiany języka programu" and gives Saved: the program still speaks what it
// spoke before.
OptionsOutcome SaveProgramOptions(const ProgramOptions& chosen, AppSettings& settings,
                                  EventLog& log);
