// The command line of delvo-cli: one command with its arguments and the
// options it accepts. Parsing checks the form only; whether the profile,
// folders and files are usable is found out when the command runs.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

enum class CliCommand {
    Profiles,
    Types,
    Identify,
    Monitor,
    Dump,
    ReadConfig,
    WriteConfig,
    Doctor,
    Report
};

struct CliOptions
{
    CliCommand command = CliCommand::Profiles;
    QString profile; // every command but profiles
    QString folder;  // read-config, write-config; report: the PDF file

    std::optional<int> sweeps;     // monitor: stop after this many sweeps
    QString csvFile;               // monitor
    std::optional<int> intervalMs; // monitor: polling period instead of OkresM
    bool json = false;             // dump
    bool verify = false;           // write-config
    bool overwrite = false;        // read-config: replace a saved configuration
    bool dryRun = false;           // write-config: print the review, write nothing
    QString technician;            // report
    QString note;                  // report

    // The instrument password from the command line (cli/PinSource.h says
    // where else it may come from).
    std::optional<QString> password; // --password
    QString passwordFile;            // --password-file
    QString logFile;
    QString dataFolder;

    // For tests and unusual set-ups: reply time-out of every engine, the local
    // UDP port answers come to, folders to take for removable drives.
    std::optional<int> timeoutMs;
    std::optional<int> udpLocalPort;
    QStringList removableRoots;
};

struct ParsedCli
{
    std::optional<CliOptions> options; // set when the command line is good
    QString error;                     // one line, ready to show
    bool helpRequested = false;
};

// `arguments` without the program name.
ParsedCli ParseCliArguments(const QStringList& arguments);

// The --data-folder value, looked up before the language is chosen (so that
// even a bad command line is reported in the user's language).
QString PeekDataFolder(const QStringList& arguments);

QString CliUsage();

// The command names and the long options (with their "--"), as the parser
// knows them; the shell completion offers the same.
QStringList CliCommandNames();
QStringList CliOptionNames();
