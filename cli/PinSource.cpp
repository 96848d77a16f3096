/*
 * Picks the instrument password for a run from the first source that gives one: --password, then
 * the password file, then the environment variable, and last a question on the terminal.
 * PinSourcesOf gathers the sources from the options, the environment and whether standard input is
 * a terminal. ChoosePin takes the first of them, and ChoosePinForRun turns that choice into an
 * exit code, showing any reason. AskOnTerminal installs temporary SIGINT/SIGTERM handlers without
 * SA_RESTART and then switches echo off; both are undone by destructors in reverse order when its
 * block ends, also after an interrupted read.
 */
#include "cli/PinSource.h"

#include "cli/CliOptions.h"
#include "cli/Interrupt.h"
#include "util/TextFiles.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// The first line of a password file, without its line break.
std::optional<QString> FirstLine(const QString& path)
{
    // An unreadable file gives nullopt, which ChoosePin reports as an error. An empty file gives
    // an empty line, which still counts as a given password.
    const std::optional<QByteArray> bytes = TextFiles::readBytes(path);
    if (!bytes)
        return std::nullopt;
    const QString text = QString::fromUtf8(*bytes);
    const qsizetype end = text.indexOf(u'\n');
    // Only the first line counts: for "1234\r\nrest" end is 5, left(5) is "1234\r", and the chop
    // below leaves "1234".
    QString line = end < 0 ? text : text.left(end);
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// While the terminal question waits, SIGINT and SIGTERM must end the read
// (the tool's own handlers restart it): these handlers interrupt it and
// pass the signal on to the handler they stand in for.
struct sigaction savedInt;
struct sigaction savedTerm;

// Runs in signal context. Only a plain saved handler is called on: a default or ignored
// disposition, or an SA_SIGINFO handler, is not invoked here.
extern "C" void PassSignalOn(int signal)
{
    const struct sigaction& saved = signal == SIGINT ? savedInt : savedTerm;
    if (!(saved.sa_flags & SA_SIGINFO) && saved.sa_handler != SIG_DFL &&
        saved.sa_handler != SIG_IGN)
        saved.sa_handler(signal);
}

class InterruptibleReads
{
public:
    InterruptibleReads()
    {
        struct sigaction action = {};
        action.sa_handler = PassSignalOn;
        sigemptyset(&action.sa_mask);
        // Without SA_RESTART the signal makes the blocked read in AskOnTerminal return -1 with
        // EINTR instead of resuming.
        action.sa_flags = 0; // no SA_RESTART
        // The replaced handlers go into savedInt and savedTerm, where PassSignalOn looks them up
        // and the destructor puts them back.
        sigaction(SIGINT, &action, &savedInt);
        sigaction(SIGTERM, &action, &savedTerm);
    }
    ~InterruptibleReads()
    {
        sigaction(SIGINT, &savedInt, nullptr);
        sigaction(SIGTERM, &savedTerm, nullptr);
    }
    InterruptibleReads(const InterruptibleReads&) = delete;
    InterruptibleReads& operator=(const InterruptibleReads&) = delete;
};

// Echo off for its lifetime; the terminal's settings come back also when
// the read is interrupted.
class EchoOff
{
public:
    EchoOff()
    {
        // When standard input is no terminal this fails, active_ stays false, and the destructor
        // leaves the settings alone.
        if (tcgetattr(STDIN_FILENO, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // ICANON stays set, so the terminal hands over the input only after Enter.
        quiet.c_lflag |= ICANON;
        // TCSAFLUSH also discards input typed before the prompt and not yet read.
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

} // namespace

PinChoice ChoosePin(const PinSources& sources, bool instrumentNeedsPin)
{
    PinChoice choice;
    if (sources.option) {
        choice.pin = sources.option;
    } else if (!sources.file.isEmpty()) {
        // A given file wins over the environment even when it cannot be read: the error ends the
        // run instead of falling through to the next source.
        choice.pin = FirstLine(sources.file);
        if (!choice.pin)
            choice.error =
                Tr("Nie można odczytać pliku hasła") + QStringLiteral(": ") + sources.file;
    } else if (sources.environment) {
        choice.pin = sources.environment;
    } else if (instrumentNeedsPin && sources.ask) {
        choice.pin = sources.ask();
    }
    return choice;
}

PinSources PinSourcesOf(const CliOptions& options)
{
    PinSources sources;
    sources.option = options.password;
    sources.file = options.passwordFile;
    // A variable that is set but empty counts as unset.
    const QString variable = qEnvironmentVariable(kPasswordVariable);
    if (!variable.isEmpty())
        sources.environment = variable;
    // Without a terminal, ask stays empty, and ChoosePin never asks.
    if (isatty(STDIN_FILENO) == 1)
        sources.ask = [] { return AskOnTerminal(Tr("Hasło urządzenia") + QStringLiteral(": ")); };
    return sources;
}

ExitCode ChoosePinForRun(const CliOptions& options, bool instrumentNeedsPin,
                         std::optional<QString>& pin)
{
    const PinChoice choice = ChoosePin(PinSourcesOf(options), instrumentNeedsPin);
    // Checked before the other results: an interrupted question also yields no pin, which would
    // otherwise be reported as a missing password.
    if (InterruptRequested())
        return ExitCode::Interrupted;
    if (!choice.error.isEmpty()) {
        userMessages().ShowMessage(choice.error);
        return ExitCode::BadInput;
    }
    // An unprotected instrument with no pin given ends Ok with pin left as nullopt.
    if (instrumentNeedsPin && !choice.pin) {
        userMessages().ShowMessage(Tr("Urządzenie jest chronione hasłem: podaj je w pliku") +
                                   QStringLiteral(" (--password-file), ") + Tr("w zmiennej") +
                                   u' ' + QLatin1String(kPasswordVariable) + u' ' +
                                   Tr("lub opcją") + QStringLiteral(" --password"));
        return ExitCode::BadInput;
    }
    pin = choice.pin;
    return ExitCode::Ok;
}

std::optional<QString> AskOnTerminal(const QString& prompt)
{
    QByteArray line;
    bool complete = false;
    {
        const InterruptibleReads interruptible;
        // echo off before the prompt shows, so nothing typed after it is echoed
        const EchoOff echoOff;
        const QByteArray promptBytes = prompt.toUtf8();
        // The prompt goes to stderr, leaving standard output untouched.
        std::fwrite(promptBytes.constData(), 1, std::size_t(promptBytes.size()), stderr);
        std::fflush(stderr);
        char c = 0;
        for (;;) {
            // One byte at a time, so nothing after the newline is taken from standard input.
            const ssize_t got = ::read(STDIN_FILENO, &c, 1);
            // A signal that did not request an interrupt only restarts the read. A requested one
            // falls through and ends it with complete false.
            if (got < 0 && errno == EINTR && !InterruptRequested())
                continue;
            // 0 is end of input and a negative result is an error; both leave complete false.
            if (got <= 0)
                break;
            if (c == '\n') {
                complete = true;
                break;
            }
            line.append(c);
        }
    }
    // the Enter the user typed was not echoed either
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // A partial line cut off by end of input or an interrupt is discarded, not returned.
    if (!complete)
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}
