// What the command-line tool prints: the identification, measurement sweeps
// (as text and as CSV rows), the parameter list (as a tab-separated table
// and as JSON) and the differences a verification found. Texts of the
// instrument (titles, values, units) appear as the codec gives them.
#pragma once

#include "link/ChangeReview.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class TDevice;
class TParametr;
class TChannel;

// Identification: type code, type name, password protection.
QStringList IdentifyLines(const TChannel& channel, std::optional<int> typeCode);

// One sweep: a line with the time, then one line per measured value.
QStringList SweepLines(const TDevice& device, const QDateTime& at);
// CSV: the record the trend window writes too (link/MeasurementCsv.h).
QString CsvHeader(const TDevice& device);
QString CsvRow(const TDevice& device, const QDateTime& at);

// Everything shown of one parameter. Limits are shown only for the kinds
// whose typed values are held within them (numbers and periods), factory
// values only for the kinds that keep one: a choice's limits are indexes,
// and an address, a display format or a name has no limits at all.
struct ParameterRecord
{
    QString name;
    QString kind;
    int address = 0;
    QString title;
    QString value;
    QVector<quint16> words; // register words; none for the kinds outside registers
    std::optional<QString> min;
    std::optional<QString> max;
    std::optional<QString> factory;
};
ParameterRecord DescribeParameter(const TParametr& p);

// Tabs between the fields for scripts; on a terminal, columns padded with
// blanks to a common width.
enum class TableLayout { Tabs, Aligned };

// A header line and one line per parameter; a missing limit or factory
// value is an empty field.
QStringList DumpTable(const TDevice& device, TableLayout layout = TableLayout::Tabs);
// Missing limits and factory values are null.
QByteArray DumpJson(const TDevice& device, std::optional<int> typeCode);

// The rows as lines of columns padded to the widest cell of each column
// (two blanks between columns, nothing after the last); line breaks and
// tabs inside a cell become blanks.
QStringList AlignColumns(const QList<QStringList>& rows);

// RegisterImage (the words a write puts on the wire): link/ChangeReview.h.

struct WrittenParameter
{
    int index = 0;
    QString name;
    QString text;
    QVector<quint16> words;
};
// The changed register-kind parameters, as a write is about to send them.
QVector<WrittenParameter> ChangedRegisterParameters(const TDevice& device);
// One line per parameter whose registers read back differently.
QStringList VerifyDifferences(const TDevice& device, const QVector<WrittenParameter>& written);
