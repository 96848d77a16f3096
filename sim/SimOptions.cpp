/*
 * Turns the command line into SimOptions and builds the usage text from the kUsage table. Every
 * option is declared to QCommandLineParser with no description, because help comes from kUsage
 * instead. Each value is checked by parseInteger, parseFraction, parseRange or parseList. The
 * first bad value is kept in `bad`; after that, the helper lambdas skip every later option, so
 * only one error is reported. Once all values have been read, whole-line rules are checked in
 * turn: a data folder, exactly one of type or id, and at least one transport.
 */
#include "sim/SimOptions.h"

#include "util/Translate.h"

#include <QCommandLineParser>
#include <QLocale>

namespace {

// The usage text: a heading (no option) or an option with its description.
struct UsageLine
{
    const char* option;
    const char* text;
};

// An entry with a null option is a heading. simUsage prints a blank line before each heading and
// aligns each option entry in a column.
const UsageLine kUsage[] = {
    {nullptr, TrNoop("Wirtualne urządzenie rodziny: jedno urządzenie na proces.")},
    {nullptr, TrNoop("Urządzenie:")},
    {"--data FOLDER", TrNoop("folder danych (devices.xml, devicecfg/)")},
    {"--type NAME", TrNoop("typ urządzenia z pliku dv_id.cfg")},
    {"--id CODE", TrNoop("kod identyfikacyjny z pliku dv_id.cfg")},
    {"--address N", TrNoop("adres Modbus 1..247 (domyślnie z katalogu albo 1)")},
    {"--id-register N", TrNoop("rejestr identyfikacji (domyślnie z katalogu: 1 albo 200)")},
    {"--pprot N", TrNoop("wartość parametru PProt (ochrona hasłem)")},
    {"--pass N", TrNoop("wartość parametru Pass (hasło)")},
    {"--broken-sensor LIST", TrNoop("kanały zgłaszające brak pomiaru (31999), np. 1,3-4")},
    {"--blank-channel LIST", TrNoop("kanały wygaszone (30999)")},
    {"--plant FILE", TrNoop("plik obiektu: nazwy kanałów, poziomy procesów, nastawy")},
    {"--values process|wave", TrNoop("pomiary: procesy wokół swoich poziomów albo fale w całym zakresie")},
    {nullptr, TrNoop("Łącza (dowolne połączenie):")},
    {"--pty", TrNoop("Modbus RTU na pseudoterminalu (ścieżka na wyjściu)")},
    {"--pty-link PATH", TrNoop("jak --pty, z dowiązaniem symbolicznym pod ścieżką")},
    {"--baud N", TrNoop("prędkość nominalna: wyznacza ciszę kończącą ramkę")},
    {"--strict-baud", TrNoop("odpowiedź tylko przy prędkości łącza równej --baud")},
    {"--tcp-port N", TrNoop("Modbus TCP na 127.0.0.1 (0: wolny port)")},
    {"--udp-port N", TrNoop("protokół UDP rodziny na 127.0.0.1 (0: wolny port)")},
    {nullptr, TrNoop("Pliki i wyjście:")},
    {"--usb-disk FOLDER", TrNoop("dysk USB urządzenia: plik nazw kanałów")},
    {"--state FILE", TrNoop("stan rejestrów i nazw zachowany między uruchomieniami")},
    {"--log", TrNoop("każde zapytanie i odpowiedź na standardowe wyjście")},
    {"--lang pl|en", TrNoop("język komunikatów")},
    {nullptr, TrNoop("Błędy na życzenie (powtarzalne z --seed):")},
    {"--seed N", TrNoop("ziarno losowania")},
    {"--drop FRACTION", TrNoop("część odpowiedzi pominięta (0..1)")},
    {"--delay MS|MIN-MAX", TrNoop("opóźnienie odpowiedzi, stałe albo losowe")},
    {"--corrupt-crc FRACTION", TrNoop("część odpowiedzi RTU z błędną sumą CRC")},
    {"--surplus-byte FRACTION", TrNoop("część odpowiedzi z jednym bajtem nadmiarowym")},
    {"--exception-at LIST", TrNoop("adresy rejestrów odpowiadające wyjątkiem")},
    {"--exception-code N", TrNoop("kod tego wyjątku (domyślnie 1)")},
    {"--keep-at LIST", TrNoop("adresy rejestrów, które potwierdzają zapis, lecz zachowują swoją wartość")},
    {"--silent-after N", TrNoop("brak odpowiedzi po N zapytaniach")},
    {"--close-after N", TrNoop("zamknięcie połączenia TCP po N zapytaniach")},
};

struct OptionError
{
    QString option;
    QString value;
};

// The value is read as a 64-bit integer before the bounds check. Text too large for int is
// therefore rejected rather than wrapped, and surrounding spaces are ignored. For example, "300"
// for the address (1..247) gives nullopt.
std::optional<int> parseInteger(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return int(value);
}

// The C locale makes "0.5" parse whatever the system locale is, and "0,5" fails. Both ends are
// inclusive, so 0 and 1 are accepted.
std::optional<double> parseFraction(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || value < 0.0 || value > 1.0)
        return std::nullopt;
    return value;
}

// "3" or "3-7": an inclusive range.
std::optional<std::pair<int, int>> parseRange(const QString& text, int lowest, int highest)
{
    // Splitting on '-' also splits a leading minus, so "-5" gives an empty first part, which fails
    // parseInteger. "3-7-9" has three parts and is rejected below.
    const QStringList ends = text.split(QLatin1Char('-'));
    if (ends.size() == 1) {
        const auto single = parseInteger(ends[0], lowest, highest);
        if (!single)
            return std::nullopt;
        return std::pair{*single, *single};
    }
    if (ends.size() != 2)
        return std::nullopt;
    const auto first = parseInteger(ends[0], lowest, highest);
    const auto last = parseInteger(ends[1], lowest, highest);
    // A reversed range such as "7-3" is rejected instead of being read as empty.
    if (!first || !last || *first > *last)
        return std::nullopt;
    return std::pair{*first, *last};
}

// "1,3,5-7"
std::optional<std::set<int>> parseList(const QString& text, int lowest, int highest)
{
    // A set drops duplicates and keeps order: "5-7,1,6" gives {1,5,6,7}. Any bad item, including
    // an empty one from "1,,2", rejects the whole list.
    std::set<int> values;
    for (const QString& item : text.split(QLatin1Char(','))) {
        const auto range = parseRange(item, lowest, highest);
        if (!range)
            return std::nullopt;
        for (int value = range->first; value <= range->second; ++value)
            values.insert(value);
    }
    return values;
}

QString invalidValue(const QString& option, const QString& value)
{
    // Option names are stored without dashes, so "--" is added here for the message.
    return Tr("Błędna wartość opcji %1: %2").arg(QStringLiteral("--") + option, value);
}

} // namespace

QString simUsage()
{
    // A left-aligned width of -24 below pads each option to 24 characters, so the descriptions
    // start in one column.
    QStringList lines{QStringLiteral("delvo-sim --data FOLDER (--type NAME | --id CODE) [--pty] [--tcp-port N] [--udp-port N] ...")};
    for (const UsageLine& line : kUsage) {
        if (line.option)
            lines << QStringLiteral("  %1 %2").arg(QLatin1String(line.option), -24).arg(Tr(line.text));
        else
            lines << QString() << Tr(line.text);
    }
    return lines.join(QLatin1Char('\n'));
}

ParsedOptions parseSimOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    // In this mode a single-dash word such as "-data" is read like "--data".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QStringList valueOptions = {
        "data", "type", "id", "address", "id-register", "pty-link", "baud", "tcp-port", "udp-port",
        "usb-disk", "state", "lang", "seed", "drop", "delay", "corrupt-crc", "surplus-byte",
        "exception-at", "exception-code", "keep-at", "silent-after", "close-after", "broken-sensor",
        "blank-channel", "pprot", "pass", "plant", "values"};
    // Every value option gets the same value name. The descriptions stay empty because the usage
    // text is built from kUsage, not by the parser.
    for (const QString& name : valueOptions)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    parser.addOption(QCommandLineOption("pty"));
    parser.addOption(QCommandLineOption("log"));
    parser.addOption(QCommandLineOption("strict-baud"));
    parser.addOption(QCommandLineOption(QStringList{"help", "h"}));

    ParsedOptions result;
    // The parser treats the first item as the program name, so one is added in front of the
    // caller's arguments, which come without it.
    if (!parser.parse(QStringList{QStringLiteral("delvo-sim")} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        result.error = unknown.isEmpty()
            ? Tr("Błędny wiersz poleceń") + QStringLiteral(": ") + parser.errorText()
            : Tr("Nieznana opcja") + QStringLiteral(": ") + (unknown.first().size() > 1 ? QStringLiteral("--") : QStringLiteral("-"))
                + unknown.first();
        return result;
    }
    if (parser.isSet("help")) {
        result.helpRequested = true;
        return result;
    }
    // The simulator takes no positional arguments, so any one is reported as unexpected.
    if (!parser.positionalArguments().isEmpty()) {
        result.error = Tr("Nieoczekiwany argument") + QStringLiteral(": ") + parser.positionalArguments().first();
        return result;
    }

    SimOptions options;
    // This holds the first bad option and its text. Every helper checks it first, so later options
    // are not even parsed.
    std::optional<OptionError> bad;
    // Reads an integer option into `target` when it is set.
    auto integer = [&](const char* name, int lowest, int highest, auto& target) {
        if (bad || !parser.isSet(name))
            return;
        const QString text = parser.value(name);
        if (const auto value = parseInteger(text, lowest, highest))
            target = *value;
        else
            bad = OptionError{name, text};
    };
    auto fraction = [&](const char* name, double& target) {
        if (bad || !parser.isSet(name))
            return;
        const QString text = parser.value(name);
        if (const auto value = parseFraction(text))
            target = *value;
        else
            bad = OptionError{name, text};
    };
    auto list = [&](const char* name, int lowest, int highest, auto& target) {
        if (bad || !parser.isSet(name))
            return;
        const QString text = parser.value(name);
        if (auto values = parseList(text, lowest, highest))
            target.insert(values->begin(), values->end());
        else
            bad = OptionError{name, text};
    };

    options.dataFolder = parser.value("data");
    options.typeName = parser.value("type");
    integer("id", -32768, 65535, options.idCode);
    integer("address", 1, 247, options.address);
    integer("id-register", 0, 65535, options.idRegister);
    // --pty-link on its own also turns on the pseudoterminal.
    options.pty = parser.isSet("pty") || parser.isSet("pty-link");
    options.ptyLink = parser.value("pty-link");
    integer("baud", 1, 10000000, options.baud);
    integer("tcp-port", 0, 65535, options.tcpPort);
    integer("udp-port", 0, 65535, options.udpPort);
    options.usbDisk = parser.value("usb-disk");
    options.stateFile = parser.value("state");
    options.log = parser.isSet("log");
    options.strictBaud = parser.isSet("strict-baud");
    options.plantFile = parser.value("plant");
    if (parser.isSet("values")) {
        const QString motion = parser.value("values");
        // "process" keeps the default motion; any other word than "wave" or "process" is an error.
        if (motion == QLatin1String("wave"))
            options.values = ValueMotion::Wave;
        else if (motion != QLatin1String("process"))
            bad = OptionError{"values", motion};
    }
    // Only "pl" and "en" pass. The check runs only while no error is pending, so an earlier error
    // is the one shown.
    if (!bad && parser.isSet("lang")) {
        options.language = parser.value("lang");
        if (options.language != QLatin1String("pl") && options.language != QLatin1String("en"))
            bad = OptionError{"lang", options.language};
    }

    // The seed goes through a plain int and is copied only when the option is set. Without --seed,
    // options.seed stays empty.
    int seed = 0;
    integer("seed", 0, std::numeric_limits<int>::max(), seed);
    if (parser.isSet("seed"))
        options.seed = uint32_t(seed);
    FaultSettings& faults = options.faults;
    fraction("drop", faults.dropFraction);
    fraction("corrupt-crc", faults.corruptCrcFraction);
    fraction("surplus-byte", faults.surplusByteFraction);
    // "50" gives a fixed 50 ms delay (min and max equal). "20-80" gives a range, and both ends
    // must be within 0..60000.
    if (!bad && parser.isSet("delay")) {
        const QString text = parser.value("delay");
        if (const auto range = parseRange(text, 0, 60000)) {
            faults.delayMinMs = range->first;
            faults.delayMaxMs = range->second;
        } else {
            bad = OptionError{"delay", text};
        }
    }
    // Addresses are parsed as int and then narrowed. The 0..65535 bounds make the uint16_t
    // conversion exact.
    std::set<int> exceptionAddresses;
    list("exception-at", 0, 65535, exceptionAddresses);
    for (const int address : exceptionAddresses)
        faults.exceptionAddresses.insert(uint16_t(address));
    std::set<int> keepAddresses;
    list("keep-at", 0, 65535, keepAddresses);
    for (const int address : keepAddresses)
        faults.keepAddresses.insert(uint16_t(address));
    // Starting from the current default means an unset --exception-code keeps it. A set one must
    // lie in 1..255 to fit uint8_t.
    int exceptionCode = faults.exceptionCode;
    integer("exception-code", 1, 255, exceptionCode);
    faults.exceptionCode = uint8_t(exceptionCode);
    integer("silent-after", 0, std::numeric_limits<int>::max(), faults.silentAfter);
    // The lower bound of 1 rejects --close-after 0, while --silent-after accepts 0.
    integer("close-after", 1, std::numeric_limits<int>::max(), faults.closeAfter);
    list("broken-sensor", 1, 9999, options.brokenSensorChannels);
    list("blank-channel", 1, 9999, options.blankChannels);
    integer("pprot", 0, 65535, options.passProtection);
    integer("pass", 0, 65535, options.password);

    if (bad) {
        result.error = invalidValue(bad->option, bad->value);
        return result;
    }
    if (options.dataFolder.isEmpty()) {
        result.error = Tr("Podaj folder danych (--data)");
        return result;
    }
    // The two sides are equal when both are missing (true == true) or both are given (false ==
    // false), and both cases are refused.
    if (options.typeName.isEmpty() == !options.idCode) {
        result.error = Tr("Podaj typ urządzenia (--type) albo jego kod (--id), jedno z dwóch");
        return result;
    }
    // Ports are optional, so --tcp-port 0 still counts as a transport. Only an absent option is
    // missing here.
    if (!options.pty && !options.tcpPort && !options.udpPort) {
        result.error = Tr("Podaj co najmniej jedno łącze (--pty, --pty-link, --tcp-port, --udp-port)");
        return result;
    }
    result.options = options;
    return result;
}
