// Whole-file reads and crash-safe whole-file writes. A write goes to a
// temporary file in the target's folder which is then renamed over the old
// file, so a reader (or a crash) only ever sees the old or the new content.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace TextFiles {

// nullopt when the path is missing, is a folder or cannot be read.
std::optional<QByteArray> readBytes(const QString& path);

// Returns an empty string on success, otherwise the system's reason.
QString writeBytesAtomic(const QString& path, const QByteArray& bytes);

// Splits on CR LF, LF or a lone CR; a final line ending adds no empty line.
QStringList splitLines(const QString& text);

// Windows-1250 text with CR LF after every line, no byte order mark.
QByteArray encodeLines1250(const QStringList& lines);
std::optional<QStringList> readLines1250(const QString& path);
QString writeLines1250(const QString& path, const QStringList& lines);

} // namespace TextFiles
