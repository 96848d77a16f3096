// The files the crash-safety test has a child write over and over, one
// version after another, and how the test tells which whole version a file
// holds. Each version carries its number N in every value it writes, so a
// file mixing two versions, or cut short, is told apart from a whole one.
#pragma once

#include <QString>

#include <optional>

enum class WrittenFile { Settings, Profiles, Log, Cfg, Names };

// The kind's command-line name for the writer child ("settings", ...).
QString WrittenFileName(WrittenFile kind);
std::optional<WrittenFile> WrittenFileFromName(const QString& name);

// Writes version n of the kind's file in the folder (which ends with a
// separator), as the program writes that file. The log appends line n.
void WriteVersion(WrittenFile kind, const QString& folder, qint64 n);

struct FileVersion
{
    // The version the file holds whole; for the log the last line it holds
    // (first - 1 when it holds none).
    qint64 version = -1;
    QString problem; // why the file is no whole version; empty when it is one
};

// The log's lines are numbered from `first` (the first line of its writer).
FileVersion ReadVersion(WrittenFile kind, const QString& folder, qint64 first = 0);

// Versions that a file can no longer tell apart: the configuration file
// holds register words, so it counts its versions modulo this.
qint64 VersionModulus(WrittenFile kind);
