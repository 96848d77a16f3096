// Where the instrument password of a command-line run comes from.
// --password puts it in the process list and the shell history, where
// every user of the machine can read it; a script should rather keep it in
// a file only its user reads (--password-file, the file's first line) or
// in the environment (DELVO_PASSWORD). A person at a terminal gives none of
// them and is asked, without echo, once the instrument turns out to need
// it. The first of --password, --password-file, DELVO_PASSWORD counts (the
// parser refuses the two options together); the terminal is asked last.
#pragma once

#include "cli/ExitCodes.h"

#include <QString>

#include <functional>
#include <optional>

struct CliOptions;

inline constexpr const char* kPasswordVariable = "DELVO_PASSWORD";

struct PinSources
{
    std::optional<QString> option;      // --password
    QString file;                       // --password-file
    std::optional<QString> environment; // DELVO_PASSWORD, when set and not empty
    // Asks the person at the terminal; nullopt when the answer was not given
    // (end of input, interrupted). Empty when no terminal is attached.
    std::function<std::optional<QString>()> ask;
};

struct PinChoice
{
    std::optional<QString> pin;
    QString error; // set: the run ends with it (bad input)
};

// The pin to check. A given file is read (and a missing one reported) also
// for an instrument without protection, so a wrong path in a script shows
// on its first run; the terminal is asked only when the instrument needs a
// password and no other source gave one.
PinChoice ChoosePin(const PinSources& sources, bool instrumentNeedsPin);

// The sources of this run: its options, its environment, and a question on
// the terminal when standard input is one.
PinSources PinSourcesOf(const CliOptions& options);

// For the commands: the pin for CliSession::CheckPassword. Ok with the pin
// (nullopt: none given, and the instrument needs none); BadInput when a
// source fails or a protected instrument got no password (the reason has
// been shown); Interrupted when the question was interrupted.
ExitCode ChoosePinForRun(const CliOptions& options, bool instrumentNeedsPin,
                         std::optional<QString>& pin);

// Reads one line from the terminal on standard input with echo switched off,
// after writing the prompt on stderr. nullopt at end of input, on an error,
// or when SIGINT/SIGTERM arrives while it waits.
std::optional<QString> AskOnTerminal(const QString& prompt);
