/*
 * Turns the state of a connected instrument into text: identification lines, per-sweep measurement
 * lines, and a parameter dump as a tab-separated table, an aligned table or a JSON document.
 * DescribeParameter is where a parameter becomes a record (value, register words, limits, factory
 * value), and the table and JSON forms both use it. ChangedRegisterParameters captures, by index,
 * what a write sends. VerifyDifferences later compares those register images with what the
 * instrument holds after a re-read.
 */
#include "cli/OutputFormat.h"

#include "link/MeasurementCsv.h"
#include "link/TChannel.h"
#include "model/TDevice.h"
#include "util/Translate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString WithUnit(const TParametr& value)
{
    const QString text = value.vals();
    return value.munit.isEmpty() ? text : text + u' ' + value.munit;
}

QString IsoTime(const QDateTime& at)
{
    // Converting to a fixed offset equal to the time's own keeps the clock time while the ISO text
    // states that offset, with milliseconds.
    return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// Typed values of these kinds are held within the limits, so the limits
// mean something to the reader.
constexpr ParTypeSet kKindsWithLimits = ParKinds::Clamped;
// The setting kinds keep a factory value; a date or a clock has none worth showing.
constexpr ParTypeSet kKindsWithFactoryValue = ParKinds::Setting - ParKinds::DateTime;

// A limit or factory value of the kind, when it has one the codec can show.
template <typename Text> std::optional<QString> TextWhere(bool kindHasIt, Text text)
{
    // A kind without the value gives nullopt without calling text. A TCodecError also gives
    // nullopt, so the cell stays empty or null and the dump goes on.
    if (!kindHasIt)
        return std::nullopt;
    try {
        return text();
    } catch (const TCodecError&) {
        return std::nullopt;
    }
}

QJsonValue JsonText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Columns a cell takes on a terminal: marks that combine with the
// character before them take none.
qsizetype DisplayWidth(const QString& text)
{
    qsizetype width = 0;
    // Counts code points, not UTF-16 units: "e" followed by a combining accent has width 1.
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
            ++width;
    }
    return width;
}

QString OneLineCell(QString text)
{
    for (QChar& c : text) {
        // Tabs and line breaks would split an aligned row, so each becomes a space.
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

QString WordsText(const QVector<quint16>& words)
{
    QStringList texts;
    for (const quint16 word : words)
        texts.append(QString::number(word));
    return texts.join(u' ');
}

} // namespace

QStringList IdentifyLines(const TChannel& channel, std::optional<int> typeCode)
{
    QString protection;
    // A negative passProtIndex means the instrument has no protection parameter, which is reported
    // apart from enabled or disabled.
    if (channel.passProtIndex < 0)
        protection = Tr("brak");
    else
        protection = channel.passProt ? Tr("włączona") : Tr("wyłączona");
    return {Tr("Kod typu") + QStringLiteral(": ") +
                (typeCode ? QString::number(*typeCode) : QStringLiteral("?")),
            Tr("Typ urządzenia") + QStringLiteral(": ") + channel.sNameDeviceID,
            Tr("Ochrona hasłem") + QStringLiteral(": ") + protection};
}

QStringList SweepLines(const TDevice& device, const QDateTime& at)
{
    QStringList lines{IsoTime(at)};
    for (const auto& value : device.data)
        lines.append(QStringLiteral("  ") + value->title + QStringLiteral(": ") + WithUnit(*value));
    return lines;
}

QString CsvHeader(const TDevice& device)
{
    return MeasurementCsvHeader(device);
}

QString CsvRow(const TDevice& device, const QDateTime& at)
{
    return MeasurementCsvRow(device, at);
}

ParameterRecord DescribeParameter(const TParametr& p)
{
    ParameterRecord record;
    record.name = p.Name;
    record.kind = ParTypeName(p.typ);
    record.address = p.adr;
    record.title = p.title;
    // An ini-password parameter shows its text field instead of vals().
    record.value = p.typ == ParType::ptIniPass ? p.text : p.vals();
    // Only register kinds carry words, NrOfRej of them from tval.wr; a two-register value lists
    // two numbers.
    if (ParKinds::Register.contains(p.typ)) {
        for (int k = 0; k < p.NrOfRej(); ++k)
            record.words.append(p.tval.wr[std::size_t(k)]);
    }
    const bool limits = kKindsWithLimits.contains(p.typ);
    record.min = TextWhere(limits, [&] { return p.mins(); });
    record.max = TextWhere(limits, [&] { return p.maxs(); });
    record.factory = TextWhere(kKindsWithFactoryValue.contains(p.typ), [&] { return p.firms(); });
    return record;
}

QStringList DumpTable(const TDevice& device, TableLayout layout)
{
    QList<QStringList> rows{{Tr("Nazwa"), Tr("Opis"), Tr("Wartość"), Tr("Rejestry"), Tr("Minimum"),
                             Tr("Maksimum"), Tr("Wartość firmowa")}};
    for (const auto& p : device.par) {
        const ParameterRecord r = DescribeParameter(*p);
        rows.append({r.name, r.title, r.value, WordsText(r.words), r.min.value_or(QString()),
                     r.max.value_or(QString()), r.factory.value_or(QString())});
    }
    if (layout == TableLayout::Aligned)
        return AlignColumns(rows);
    QStringList lines;
    for (const QStringList& row : rows)
        lines.append(row.join(u'\t'));
    return lines;
}

QStringList AlignColumns(const QList<QStringList>& rows)
{
    QList<QStringList> cells;
    QList<qsizetype> widths;
    for (const QStringList& row : rows) {
        QStringList line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            line.append(OneLineCell(row[column]));
            if (widths.size() <= column)
                widths.append(0);
            // Rows may differ in length, so widths grows with the longest row; each width is the
            // widest display width in its column.
            widths[column] = std::max(widths[column], DisplayWidth(line.last()));
        }
        cells.append(line);
    }
    QStringList lines;
    for (const QStringList& row : cells) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size())
                line += QString(widths[column] - DisplayWidth(row[column]) + 2, u' ');
        }
        // a row with empty last cells ends without blanks
        while (line.endsWith(u' '))
            line.chop(1);
        lines.append(line);
    }
    return lines;
}

QByteArray DumpJson(const TDevice& device, std::optional<int> typeCode)
{
    QJsonArray parameters;
    for (const auto& p : device.par) {
        const ParameterRecord r = DescribeParameter(*p);
        QJsonArray words;
        for (const quint16 word : r.words)
            words.append(int(word));
        QJsonObject entry{{"name", r.name},         {"kind", r.kind},
                          {"title", r.title},       {"value", r.value},
                          {"words", words},         {"min", JsonText(r.min)},
                          {"max", JsonText(r.max)}, {"factory", JsonText(r.factory)}};
        // address appears only when the parameter has register words; words is always present,
        // possibly empty, and min, max and factory are null when absent.
        if (!r.words.isEmpty())
            entry.insert(QStringLiteral("address"), r.address);
        parameters.append(entry);
    }
    QJsonObject root{{"type", device.sNameDeviceID}, {"parameters", parameters}};
    // code is left out, rather than set to null, when no type code is known.
    if (typeCode)
        root.insert(QStringLiteral("code"), *typeCode);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QVector<WrittenParameter> ChangedRegisterParameters(const TDevice& device)
{
    QVector<WrittenParameter> written;
    for (int i = 0; i < device.NrOfPar(); ++i) {
        const TParametr& p = *device.par[std::size_t(i)];
        // Index i lets VerifyDifferences find the same parameter after the re-read; only changed
        // register kinds are taken.
        if (p.changed && ParKinds::Register.contains(p.typ))
            written.append({i, p.Name, p.vals(), RegisterImage(p)});
    }
    return written;
}

QStringList VerifyDifferences(const TDevice& device, const QVector<WrittenParameter>& written)
{
    QStringList lines;
    for (const WrittenParameter& w : written) {
        const TParametr& p = *device.par[std::size_t(w.index)];
        const QVector<quint16> readBack = RegisterImage(p);
        // The comparison is on register words, not on the text vals() gives, and only parameters
        // that differ produce a line.
        if (readBack == w.words)
            continue;
        lines.append(w.name + QStringLiteral(": ") + Tr("zapisano") + u' ' + w.text +
                     QStringLiteral(" [") + WordsText(w.words) + QStringLiteral("], ") +
                     Tr("odczytano") + u' ' + p.vals() + QStringLiteral(" [") +
                     WordsText(readBack) + u']');
    }
    return lines;
}
