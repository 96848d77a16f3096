/*
 * Turns a device's data list into CSV text and keeps the record file. The free functions build the
 * header and each row. MeasurementCsvFile owns the QFile and counts the rows and bytes written:
 * Open truncates the file and writes the header, then Append adds one row per sweep. A failing
 * write closes the file, so later Appends fail until Open is called again.
 */
#include "link/MeasurementCsv.h"

#include "model/TDevice.h"

#include <QStringList>

namespace {

QString IsoTime(const QDateTime& at)
{
    // Converting to a fixed offset makes the text always end in its numeric offset, such as
    // +02:00.
    return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString CsvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    // Inner quotes are doubled, so a"b becomes "a""b".
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString CsvLine(const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted.append(CsvField(field));
    return quoted.join(u',');
}

} // namespace

QString MeasurementCsvHeader(const TDevice& device)
{
    QStringList fields{QStringLiteral("time")};
    for (const auto& value : device.data) {
        fields.append(value->munit.isEmpty()
                          ? value->title
                          : value->title + QStringLiteral(" [") + value->munit + u']');
    }
    return CsvLine(fields);
}

QString MeasurementCsvRow(const TDevice& device, const QDateTime& at)
{
    QStringList fields{IsoTime(at)};
    for (const auto& value : device.data)
        fields.append(value->vals());
    return CsvLine(fields);
}

QString MeasurementCsvFile::Open(const QString& path, const TDevice& device)
{
    Close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file_.errorString();
    rows_ = 0;
    size_ = 0;
    // The header counts toward SizeBytes but not Rows.
    return WriteLine(MeasurementCsvHeader(device));
}

QString MeasurementCsvFile::Append(const TDevice& device, const QDateTime& at)
{
    if (!file_.isOpen())
        return file_.errorString();
    const QString error = WriteLine(MeasurementCsvRow(device, at));
    if (error.isEmpty())
        ++rows_;
    return error;
}

void MeasurementCsvFile::Close()
{
    if (file_.isOpen())
        file_.close();
}

QString MeasurementCsvFile::WriteLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // A short write or a failed flush closes the file and returns its error text. size_ grows only
    // by lines that were written in full.
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        const QString error = file_.errorString();
        file_.close();
        return error;
    }
    size_ += bytes.size();
    return {};
}
