// The record of measurement sweeps as a CSV file, written by the trend
// window's recording and by `delvo-cli monitor --csv` alike.
//
// Format (RFC 4180, comma-separated): a header of "time" and one
// "title [unit]" (or the title alone) per value of the instrument's data
// list, then one row per sweep: the ISO 8601 time with milliseconds and
// offset, and each value as the panel shows it. Fields holding a comma, a
// quote or a line break are quoted.
//
// Encoding: UTF-8 without a byte order mark, lines ended by CR LF. Unlike
// the program's other text files this one leaves the Windows-1250 world:
// channel names and units may hold characters Windows-1250 lacks (m³, µS),
// and the tools a record goes to (spreadsheets' import, Python, R) read
// UTF-8 by default; CR LF is RFC 4180's line end.
//
// Each row is handed to the system as soon as it is written, so a crash of
// the program loses at most the row being written.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

class TDevice;

QString MeasurementCsvHeader(const TDevice& device);
QString MeasurementCsvRow(const TDevice& device, const QDateTime& at);

class MeasurementCsvFile
{
public:
    // Creates (or empties) the file and writes the header; an empty text on
    // success, else why not (the file's error text).
    QString Open(const QString& path, const TDevice& device);
    // Appends the sweep's row; an empty text on success, else why not (the
    // file is then closed: a disk that is full stays full).
    QString Append(const TDevice& device, const QDateTime& at);
    void Close();

    bool IsOpen() const { return file_.isOpen(); }
    QString Path() const { return file_.fileName(); }
    // Rows written since Open, the header not counted.
    qint64 Rows() const { return rows_; }
    qint64 SizeBytes() const { return size_; }

private:
    QString WriteLine(const QString& line);

    QFile file_;
    qint64 rows_ = 0;
    qint64 size_ = 0;
};
