// What the command-line tool prints: the identification, measurement sweeps
// (as text and as CSV rows), the parameter list (as a tab-separated table
// and as JSON) and the differences a verification found. Texts of the
// instrument (titles, values, units) appear as the codec gives them.
#pragma once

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
// CSV (RFC 4180, comma-separated): a header of "time" and "title [unit]"
// per measured value; a row of the ISO 8601 time and the value texts.
QString CsvHeader(const TDevice& device);
QString CsvRow(const TDevice& device, const QDateTime& at);

// Everything shown of one parameter.
struct ParameterRecord
{
    QString name;
    QString kind;
    int address = 0;
    QString title;
    QString value;
    QVector<quint16> words; // register words; none for the kinds outside registers
    QString min;
    QString max;
    QString factory;
};
ParameterRecord DescribeParameter(const TParametr& p);

// A header line and one tab-separated line per parameter.
QStringList DumpTable(const TDevice& device);
QByteArray DumpJson(const TDevice& device, std::optional<int> typeCode);

// The register words a write of the parameter puts on the wire (a period
// divided by its factor), so that what was written and what is read back
// compare word for word.
QVector<quint16> RegisterImage(const TParametr& p);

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
