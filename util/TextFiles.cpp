/*
 * Reads whole files into memory and writes them through QSaveFile, so the old content stays until
 * the new bytes are fully on disk; the line helpers split any line-ending style and write
 * Windows-1250 lines ending in CR LF.
 */
#include "util/TextFiles.h"

#include "util/CodePage1250.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace TextFiles {

std::optional<QByteArray> readBytes(const QString& path)
{
    // A folder is refused before QFile tries to open it.
    if (QFileInfo(path).isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QString writeBytesAtomic(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("%1 is a folder").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // QSaveFile::commit() does not notice a flush that fails part way (a full
    // disk) and would rename a truncated file over the old one: flush and
    // check the size here, before committing.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        // The device's own error is preferred; a short write with no error set still gets a
        // reason.
        const QString reason = file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : QStringLiteral("incomplete write");
        // Discards the temporary file, leaving the target untouched.
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break: "a\r\nb\n" gives "a" and "b", while "a\n\nb" keeps an empty
        // middle line.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text without a final break still yields its last line; empty text yields no lines.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray encodeLines1250(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += CodePage1250::encode(line);
        // The last line gets CR LF too, which splitLines drops again, so the lines survive a round
        // trip.
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<QStringList> readLines1250(const QString& path)
{
    const auto bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    return splitLines(CodePage1250::decode(*bytes));
}

QString writeLines1250(const QString& path, const QStringList& lines)
{
    return writeBytesAtomic(path, encodeLines1250(lines));
}

} // namespace TextFiles
