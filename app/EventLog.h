// The event log: one line per event of a connection (orders, answers, errors,
// port opened or closed...). Three outputs: LogLines, every line since the
// start or the last rotation; the newest lines on screen under the panel's
// "Log" row; and, while LogToFile is on, a Windows-1250 CR LF file in the
// configuration folder that always holds the whole of LogLines.
//
// The file is kept equal to LogLines cheaply: a new line is appended when the
// file already holds every earlier line (as recorded after the last
// successful write, and its size still as written) and the line stays within
// the file's last page (so a killed program never leaves half a line);
// otherwise - logging switched on mid-run, after a rotation, after a failed
// write, a file changed by someone else, or a line reaching into the next
// page - the file is rewritten whole, atomically.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <functional>

class EventLog : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr qsizetype kRotateAfterLines = 10000;
    static constexpr qsizetype kScreenLines = 11;

    // clock and locale are the time source and the regional formats; tests
    // pass fixed ones.
    explicit EventLog(Clock clock = &QDateTime::currentDateTime,
                      const QLocale& locale = QLocale::system(), QObject* parent = nullptr);

    // Empties the log and composes the first file name in cfgFolder from the
    // current date and time; the file itself appears with the first line
    // logged while logToFile is on.
    void Start(const QString& cfgFolder, bool logToFile);

    // Adds one line (time + " " + message). The message is used unchanged:
    // callers translate it first. Also the link's log callback.
    void AddLog(const QString& message);

    const QStringList& LogLines() const { return lines_; }
    const QString& LogFileName() const { return fileName_; }
    bool LogToFile() const { return logToFile_; }
    // Takes effect with the next line, which writes every line of the run so far.
    void SetLogToFile(bool on) { logToFile_ = on; }

    // The panel's "Log" row exists from the first show of the main window;
    // before that lines go to LogLines and the file only.
    void ShowOnScreen() { screenShown_ = true; }
    // The newest lines for the panel, oldest first, at most kScreenLines.
    const QStringList& ScreenLines() const { return screenLines_; }
    // On a change of the user-interface language all on-screen lines go.
    void ClearScreenLines();

    // Why the last write of the file failed; empty after a successful one.
    const QString& LastWriteError() const { return lastWriteError_; }

    // cfgFolder + "log" + yyyy-MM-dd + "_" + long time with ":" as "-" +
    // ".txt" (first file) or "n.log" (after a rotation).
    QString ComposeFileName(const QDateTime& at, bool afterRotation) const;

signals:
    void ScreenLinesChanged();
    // The line stays in LogLines; the next line rewrites the whole file.
    void WriteFailed(const QString& fileName, const QString& reason);

private:
    QString timeText(const QDateTime& at) const;
    void addScreenLine(const QString& message);
    void writeFile();
    bool fileHoldsAllButLast() const;
    bool appendStaysInOnePage(qint64 bytes) const;
    QString appendLastLine();
    QString rewriteFile();
    void rotate();

    Clock clock_;
    QLocale locale_;
    QString longTimeFormat_;
    QString cfgFolder_;
    QStringList lines_;
    QString fileName_;
    bool logToFile_ = false;
    bool screenShown_ = false;
    QStringList screenLines_;
    QString lastWriteError_;

    // What the file is known to hold: the first writtenLines_ lines of
    // LogLines in writtenBytes_ bytes; -1 when unknown.
    qsizetype writtenLines_ = -1;
    qint64 writtenBytes_ = 0;
};
