/*
 * Walks the chain one file at a time, reading each as CP1250 lines and matching every line against
 * the next unconsumed message, with `next` carried across files. When messages remain after a
 * file, that file must be full, and the folder is searched for the unseen file whose first line
 * names it. `seen` records every file read; once all messages are matched, its size is compared
 * with the number of log files in the folder. The first mismatch stops the walk and sets
 * `problem`, keeping the counts reached so far.
 */
#include "EventLogChain.h"

#include "app/EventLog.h"
#include "util/TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// A file the log rotated away must hold exactly this many lines. Only the last file of the chain
// may hold fewer.
constexpr qsizetype kRotatedFileLines = EventLog::kRotateAfterLines + 1;

// The log file of the folder, other than those seen, that continues `file`.
QString continuationOf(const QString& file, const QSet<QString>& seen)
{
    const QDir folder = QFileInfo(file).dir();
    // The marker holds `file` exactly as it was passed or found, so the continuation line must
    // name it in that same path form.
    const QString marker = QStringLiteral(" Kontynuacja ") + file;
    for (const QFileInfo& candidate : folder.entryInfoList({QStringLiteral("log*")}, QDir::Files)) {
        if (seen.contains(candidate.filePath()))
            continue;
        // Unreadable and empty candidates are skipped rather than reported.
        const auto lines = TextFiles::readLines1250(candidate.filePath());
        if (lines && !lines->isEmpty() && lines->first().endsWith(marker))
            return candidate.filePath();
    }
    // An empty string means no file continues `file`; the caller reports that.
    return {};
}

} // namespace

LogChain CheckLogChain(const QString& firstFile, const QStringList& messages)
{
    LogChain chain;
    QSet<QString> seen;
    QString file = firstFile;
    qsizetype next = 0;
    while (true) {
        const auto lines = TextFiles::readLines1250(file);
        if (!lines) {
            chain.problem = QStringLiteral("cannot read %1").arg(file);
            return chain;
        }
        seen.insert(file);
        ++chain.files;
        const qsizetype first = chain.files > 1 ? 1 : 0;
        for (qsizetype i = first; i < lines->size(); ++i, ++next) {
            // A line left over after the last message also fails here; the expected message is
            // then shown as empty.
            if (next >= messages.size() ||
                !lines->at(i).endsWith(QLatin1Char(' ') + messages[next])) {
                chain.problem = QStringLiteral("%1 line %2 is \"%3\", expected message %4 \"%5\"")
                                    .arg(file)
                                    .arg(i + 1)
                                    .arg(lines->at(i), QString::number(next),
                                         next < messages.size() ? messages[next] : QString());
                return chain;
            }
            ++chain.lines;
        }
        // All messages are matched, so this file is the last and may be short.
        if (next == messages.size())
            break;
        if (lines->size() != kRotatedFileLines) {
            chain.problem =
                QStringLiteral("%1 was left with %2 lines").arg(file).arg(lines->size());
            return chain;
        }
        const QString following = continuationOf(file, seen);
        if (following.isEmpty()) {
            chain.problem =
                QStringLiteral("no file continues %1 (message %2 on)").arg(file).arg(next);
            return chain;
        }
        file = following;
    }
    // Any `log*` file outside the chain, such as a stray or doubly continued file, makes the
    // counts differ.
    const QFileInfoList all =
        QFileInfo(firstFile).dir().entryInfoList({QStringLiteral("log*")}, QDir::Files);
    if (all.size() != seen.size())
        chain.problem = QStringLiteral("%1 log files in the folder, %2 in the chain")
                            .arg(all.size())
                            .arg(seen.size());
    return chain;
}
