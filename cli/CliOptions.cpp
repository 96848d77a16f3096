/*
 * Parses the command line in stages. A QCommandLineParser is built from the value-option and
 * switch tables. Then the command name is looked up, its positional count is checked, options that
 * belong to another command are rejected, integers are range-checked and the password sources are
 * checked for exclusivity. The first error stops parsing and leaves ParsedCli with a translated
 * one-line error and no options. The same tables feed CliCommandNames and CliOptionNames.
 * PeekDataFolder scans the raw arguments without the parser, so the data folder is known before
 * the language is chosen.
 */
#include "cli/CliOptions.h"

#include "util/Translate.h"

#include <QCommandLineParser>

#include <array>
#include <limits>

namespace {

// One translated text per line, so each line is translated on its own.
const char* const kUsageLines[] = {
    TrNoop("Użycie: delvo-cli [opcje] POLECENIE ..."),
    "",
    TrNoop("Polecenia:"),
    TrNoop("  profiles                        lista konfiguracji połączeń"),
    TrNoop("  types                           typy urządzeń z katalogu devices.xml"),
    TrNoop("  identify KONFIGURACJA           typ urządzenia i stan ochrony hasłem"),
    TrNoop("  monitor KONFIGURACJA [--sweeps N] [--csv PLIK] [--interval MS]"),
    TrNoop("                                  wartości mierzone, jeden blok na cykl odczytu"),
    TrNoop("  dump KONFIGURACJA [--json]      odczyt i lista wszystkich parametrów"),
    TrNoop("  read-config KONFIGURACJA FOLDER [--overwrite]"),
    TrNoop("                                  zapis konfiguracji urządzenia do folderu"),
    TrNoop("  write-config KONFIGURACJA FOLDER [--verify] [--dry-run]"),
    TrNoop("                                  zapis konfiguracji z folderu do urządzenia"),
    TrNoop("  doctor KONFIGURACJA             diagnostyka połączenia: port, adres, prędkość"),
    TrNoop("  report KONFIGURACJA PLIK.pdf [--technician TEKST] [--note TEKST]"),
    TrNoop("                                  raport z uruchomienia urządzenia w pliku PDF"),
    "",
    TrNoop("Opcje:"),
    TrNoop("  --data-folder FOLDER   folder danych (domyślnie jak w programie: start.ini)"),
    TrNoop("                         (program zainstalowany: ~/.local/share/delvo-cfg)"),
    TrNoop("  --password PIN         hasło urządzenia chronionego hasłem"),
    TrNoop("                         (widać je na liście procesów i w historii powłoki)"),
    TrNoop("  --password-file PLIK   hasło z pierwszego wiersza pliku"),
    TrNoop("  --log PLIK             dziennik zdarzeń połączenia"),
    TrNoop("  --timeout-ms MS        czas oczekiwania na odpowiedź (wszystkie łącza)"),
    TrNoop("  --udp-local-port N     lokalny port odpowiedzi UDP (0: dowolny wolny)"),
    TrNoop("  --removable-root FOLDER  folder traktowany jako dysk wymienny (wielokrotnie)"),
    "",
    TrNoop("Hasło urządzenia: --password pokazuje je innym użytkownikom komputera,"),
    TrNoop("dlatego w skryptach lepiej podać plik (--password-file) albo zmienną"),
    TrNoop("środowiska DELVO_PASSWORD. Bez nich program pyta o hasło na terminalu"),
    TrNoop("(bez wyświetlania znaków), gdy urządzenie je chroni."),
    "",
    TrNoop("Kody wyjścia: 0 sukces, 1 inny błąd, 2 błędne dane wejściowe,"),
    TrNoop("3 brak odpowiedzi urządzenia, 4 różnice po weryfikacji, 130 przerwano."),
};

// A command's name, its enum value and how many positional arguments must follow it; for example,
// read-config needs exactly 2, the profile and the folder.
struct CommandForm
{
    const char* name;
    CliCommand command;
    int positional; // arguments after the command name
};

// The order here is the order CliCommandNames returns.
constexpr std::array<CommandForm, 9> kCommands{{
    {"profiles", CliCommand::Profiles, 0},
    {"types", CliCommand::Types, 0},
    {"identify", CliCommand::Identify, 1},
    {"monitor", CliCommand::Monitor, 1},
    {"dump", CliCommand::Dump, 1},
    {"read-config", CliCommand::ReadConfig, 2},
    {"write-config", CliCommand::WriteConfig, 2},
    {"doctor", CliCommand::Doctor, 1},
    {"report", CliCommand::Report, 2},
}};

// Options that belong to one command only.
struct CommandOption
{
    // The option name without dashes; when it is set for any other command, parsing fails.
    const char* option;
    CliCommand command;
};

constexpr std::array<CommandOption, 9> kCommandOptions{{
    {"sweeps", CliCommand::Monitor},
    {"csv", CliCommand::Monitor},
    {"interval", CliCommand::Monitor},
    {"json", CliCommand::Dump},
    {"overwrite", CliCommand::ReadConfig},
    {"verify", CliCommand::WriteConfig},
    {"dry-run", CliCommand::WriteConfig},
    {"technician", CliCommand::Report},
    {"note", CliCommand::Report},
}};

// Options with a value, and switches.
constexpr std::array kValueOptions{"sweeps",         "csv",           "interval",    "password",
                                   "password-file",  "log",           "data-folder", "timeout-ms",
                                   "udp-local-port", "removable-root", "technician", "note"};
// Options in kValueOptions take an argument, and switches do not. A name in neither table, other
// than help and h, is unknown to the parser and makes parse() fail.
constexpr std::array kSwitches{"json", "verify", "overwrite", "dry-run"};

// Trims the text, parses it as base 10 into a 64-bit value, then range-checks it. Text that is too
// large for an int is rejected rather than wrapped. For example, "0" with lowest 1 gives nullopt.
std::optional<int> ParseInteger(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return int(value);
}

// Gives, for example, "<translated text> --sweeps: abc"; an empty value leaves nothing after the
// colon.
QString InvalidValue(const QString& option, const QString& value)
{
    return Tr("Błędna wartość opcji") + QStringLiteral(" --") + option + QStringLiteral(": ") +
           value;
}

} // namespace

QString CliUsage()
{
    QStringList lines;
    for (const char* line : kUsageLines)
        lines.append(*line ? Tr(line) : QString());
    return lines.join(u'\n');
}

QString PeekDataFolder(const QStringList& arguments)
{
    // The last one counts, as it does for the parser.
    const QString option = QStringLiteral("--data-folder");
    QString folder;
    // Accepts both "--data-folder X" and "--data-folder=X". A final --data-folder with nothing
    // after it is ignored, and each later occurrence replaces an earlier one.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size())
            folder = arguments[++i];
        else if (arguments[i].startsWith(option + u'='))
            folder = arguments[i].mid(option.size() + 1);
    }
    return folder;
}

ParsedCli ParseCliArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    // With this mode "-json" is read the same as "--json".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name : kValueOptions)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : kSwitches)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}));

    ParsedCli result;
    // The parser expects the program name first, so a placeholder is put in front of the
    // arguments.
    if (!parser.parse(QStringList{QStringLiteral("delvo-cli")} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // An unknown option is reported by its first name. Other parse errors, such as a value
        // option with nothing after it, use the parser's own text.
        result.error = unknown.isEmpty()
                           ? Tr("Błędny wiersz poleceń") + QStringLiteral(": ") + parser.errorText()
                           : Tr("Nieznana opcja") + QStringLiteral(": ") + unknown.first();
        return result;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        result.helpRequested = true;
        return result;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        result.error = Tr("Podaj polecenie");
        return result;
    }
    // Command names match exactly, including case.
    const auto form = std::find_if(kCommands.begin(), kCommands.end(), [&](const CommandForm& f) {
        return positional.first() == QLatin1String(f.name);
    });
    if (form == kCommands.end()) {
        result.error = Tr("Nieznane polecenie") + QStringLiteral(": ") + positional.first();
        return result;
    }
    // The count must be exact: "identify" alone, or with two arguments, fails here.
    if (positional.size() - 1 != form->positional) {
        result.error = Tr("Błędna liczba argumentów polecenia") + QStringLiteral(" ") + form->name;
        return result;
    }
    // Runs before any value is checked, so an option given with the wrong command is reported even
    // when its value is also bad.
    for (const CommandOption& only : kCommandOptions) {
        if (parser.isSet(QString::fromLatin1(only.option)) && only.command != form->command) {
            result.error = Tr("Opcja nie dotyczy polecenia") + QStringLiteral(" ") + form->name +
                           QStringLiteral(": --") + only.option;
            return result;
        }
    }

    CliOptions options;
    options.command = form->command;
    // value() gives an empty string past the end, so a command with no arguments leaves profile
    // and folder empty.
    options.profile = positional.value(1);
    options.folder = positional.value(2);
    // An explicitly empty argument ("") passes the count check but is rejected here.
    if (form->positional >= 1 && options.profile.isEmpty()) {
        result.error = Tr("Podaj nazwę konfiguracji połączenia");
        return result;
    }
    if (form->positional == 2 && options.folder.isEmpty()) {
        result.error = Tr("Podaj folder konfiguracji");
        return result;
    }

    // Reads an integer option into `target` when it is set; false when its
    // value is bad (the error is then set).
    auto integer = [&](const char* name, int lowest, int highest, std::optional<int>& target) {
        const QString option = QString::fromLatin1(name);
        if (!parser.isSet(option))
            return true;
        // A bad value resets the target to nullopt.
        target = ParseInteger(parser.value(option), lowest, highest);
        if (!target)
            result.error = InvalidValue(option, parser.value(option));
        return target.has_value();
    };
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    // Stops at the first bad integer. For example, --sweeps 0 fails because the lowest allowed is
    // 1. The timeout is capped at 600000 ms, and UDP port 0 is allowed.
    if (!integer("sweeps", 1, kMaxInt, options.sweeps) ||
        !integer("interval", 1, kMaxInt, options.intervalMs) ||
        !integer("timeout-ms", 1, 600000, options.timeoutMs) ||
        !integer("udp-local-port", 0, 65535, options.udpLocalPort))
        return result;

    options.csvFile = parser.value(QStringLiteral("csv"));
    options.json = parser.isSet(QStringLiteral("json"));
    options.verify = parser.isSet(QStringLiteral("verify"));
    options.overwrite = parser.isSet(QStringLiteral("overwrite"));
    options.dryRun = parser.isSet(QStringLiteral("dry-run"));
    options.technician = parser.value(QStringLiteral("technician"));
    options.note = parser.value(QStringLiteral("note"));
    // Kept as an optional, so "--password ''" (given but empty) differs from no --password at all.
    if (parser.isSet(QStringLiteral("password")))
        options.password = parser.value(QStringLiteral("password"));
    options.passwordFile = parser.value(QStringLiteral("password-file"));
    // Both --password and --password-file together are an error.
    if (options.password && parser.isSet(QStringLiteral("password-file"))) {
        result.error = Tr("Podaj hasło tylko jednym sposobem") +
                       QStringLiteral(": --password, --password-file");
        return result;
    }
    options.logFile = parser.value(QStringLiteral("log"));
    options.dataFolder = parser.value(QStringLiteral("data-folder"));
    options.removableRoots = parser.values(QStringLiteral("removable-root"));
    // Each of these path options, when set, must have a non-empty value; "--csv=" is rejected. The
    // technician, note and password values may be empty.
    for (const char* name : {"csv", "log", "data-folder", "password-file"}) {
        const QString option = QString::fromLatin1(name);
        if (parser.isSet(option) && parser.value(option).isEmpty()) {
            result.error = InvalidValue(option, QString());
            return result;
        }
    }
    result.options = options;
    return result;
}

QStringList CliCommandNames()
{
    QStringList names;
    for (const CommandForm& form : kCommands)
        names.append(QString::fromLatin1(form.name));
    return names;
}

// Lists value options first, then switches, then --help; the short form -h is not listed.
QStringList CliOptionNames()
{
    QStringList names;
    for (const char* name : kValueOptions)
        names.append(QStringLiteral("--") + QString::fromLatin1(name));
    for (const char* name : kSwitches)
        names.append(QStringLiteral("--") + QString::fromLatin1(name));
    names.append(QStringLiteral("--help"));
    return names;
}
