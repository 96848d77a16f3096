#include "app/EventLog.h"

#include "app/AppLog.h"
#include "util/CodePage1250.h"
#include "util/LocaleFormats.h"
#include "util/TextFiles.h"
#include "util/TextUtils.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

EventLog::EventLog(Clock clock, const QLocale& locale, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), locale_(locale),
      longTimeFormat_(LongTimeFormat(locale))
{
}

QString EventLog::timeText(const QDateTime& at) const
{
    return locale_.toString(at.time(), longTimeFormat_);
}

QString EventLog::ComposeFileName(const QDateTime& at, bool afterRotation) const
{
    return cfgFolder_ + QStringLiteral("log") + at.toString(QStringLiteral("yyyy-MM-dd")) + u'_' +
           ReplaceChar(timeText(at), u':', u'-') +
           (afterRotation ? QStringLiteral("n.log") : QStringLiteral(".txt"));
}

void EventLog::Start(const QString& cfgFolder, bool logToFile)
{
    cfgFolder_ = cfgFolder;
    logToFile_ = logToFile;
    lines_.clear();
    fileName_ = ComposeFileName(clock_(), false);
    writtenLines_ = -1;
}

void EventLog::AddLog(const QString& message)
{
    lines_.append(timeText(clock_()) + u' ' + message);
    if (screenShown_)
        addScreenLine(message);
    if (logToFile_)
        writeFile();
    if (lines_.size() > kRotateAfterLines)
        rotate();
}

void EventLog::addScreenLine(const QString& message)
{
    if (screenLines_.size() >= kScreenLines)
        screenLines_.removeFirst();
    screenLines_.append(timeText(clock_()) + u' ' + message);
    emit ScreenLinesChanged();
}

void EventLog::ClearScreenLines()
{
    if (screenLines_.isEmpty())
        return;
    screenLines_.clear();
    emit ScreenLinesChanged();
}

bool EventLog::fileHoldsAllButLast() const
{
    if (writtenLines_ != lines_.size() - 1)
        return false;
    const QFileInfo file(fileName_);
    return file.isFile() && file.size() == writtenBytes_;
}

// A killed program must leave a whole file, never half a line. An append is
// one write(2), and Linux copies a write into the file a page at a time,
// acting on a kill only between pages: an append that stays within the
// file's last page lands whole or not at all. A line that would reach into
// the next page (about once per 4 KiB of log) is written by replacing the
// file instead, which the rotation keeps below 10001 lines.
bool EventLog::appendStaysInOnePage(qint64 bytes) const
{
    static const qint64 pageSize = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
    return writtenBytes_ % pageSize + bytes <= pageSize;
}

void EventLog::writeFile()
{
    const bool append = fileHoldsAllButLast() &&
                        appendStaysInOnePage(TextFiles::encodeLines1250({lines_.last()}).size());
    const QString error = append ? appendLastLine() : rewriteFile();
    lastWriteError_ = error;
    if (error.isEmpty()) {
        writtenLines_ = lines_.size();
        return;
    }
    writtenLines_ = -1;
    qCWarning(lcApp) << "event log" << fileName_ << error;
    emit WriteFailed(fileName_, error);
}

QString EventLog::appendLastLine()
{
    const QByteArray bytes = TextFiles::encodeLines1250({lines_.last()});
    QFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    if (!file.flush())
        return file.errorString();
    writtenBytes_ += bytes.size();
    return {};
}

QString EventLog::rewriteFile()
{
    const QByteArray bytes = TextFiles::encodeLines1250(lines_);
    const QString error = TextFiles::writeBytesAtomic(fileName_, bytes);
    if (error.isEmpty())
        writtenBytes_ = bytes.size();
    return error;
}

void EventLog::rotate()
{
    const QDateTime now = clock_();
    const QString previous = fileName_;
    lines_ = QStringList{locale_.toString(now.date(), ShortDateFormat(locale_)) + u' ' +
                         timeText(now) + QStringLiteral(" Kontynuacja ") + previous};
    fileName_ = ComposeFileName(now, true);
    // the new file is written whole by the next line
    writtenLines_ = -1;
}
