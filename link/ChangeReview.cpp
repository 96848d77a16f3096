/*
 * Builds a list of what a configuration send would change, by comparing the device's current
 * parameters and channels with the values captured when they were read. Register parameters,
 * names-file texts and channel names and units each give rows. A row is dropped when its value
 * matches what was read, is marked when this connection will not carry it, and hides the values of
 * secret parameters. DropUnchangedMarks uses the same tests to clear the change marks on values
 * that match. ReviewLines turns the rows into text. Both BuildChangeReview and DropUnchangedMarks
 * do nothing when the captured values do not match the device's shape.
 */
#include "link/ChangeReview.h"

#include "link/TChannel.h"
#include "util/Translate.h"

#include <QFileInfo>

namespace {

// Replaces both the read and the new value of a secret parameter, so its contents never reach a
// row.
const QString kHidden = QStringLiteral("****");

// The configuration write's choice (link/ParameterTransfer.cpp): changed
// register parameters the instrument lets one change.
bool WrittenByTheLink(const TParametr& p)
{
    return p.changed && !p.readonly && ParKinds::Register.contains(p.typ);
}

bool IsNamesText(const TParametr& p)
{
    // Names-file texts are the Ini kinds plus the network name.
    return ParKinds::Ini.contains(p.typ) || p.typ == ParType::ptNetBIOS;
}

QString GroupOf(const TParametr& p)
{
    // A group numbered below 1, or described as "-", gives no caption. ReviewLines skips the empty
    // text.
    if (p.gr.number < 1 || p.gr.desc == QLatin1String("-"))
        return {};
    return p.gr.desc;
}

QString ChannelOf(const TParametr& p)
{
    // Only groups numbered above 1 with a positive grId give a channel. For example, nodename "K"
    // with grId 3 gives "K3".
    if (p.gr.number <= 1 || p.grId < 1)
        return {};
    return p.gr.nodename + QString::number(p.grId);
}

// The input channels' caption ("Kanał ") from the description's input group.
QString ChannelCaption(const TChannel& device, int dataIndex)
{
    // The first input group with a node name gives the caption. dataIndex counts from zero, so
    // index 0 shows as 1.
    for (const TParametrGroup& group : device.gr) {
        if (group.grType == ParGruopType::grInput && !group.nodename.isEmpty())
            return group.nodename + QString::number(dataIndex + 1);
    }
    return Tr("Kanał") + u' ' + QString::number(dataIndex + 1);
}

QString LimitsOf(const TParametr& p)
{
    // Only clamped kinds show limits. A kind whose codec has no text rule throws, and the row then
    // gets no bracket.
    if (!ParKinds::Clamped.contains(p.typ))
        return {};
    try {
        return p.mins() + QStringLiteral(" … ") + p.maxs();
    } catch (const TCodecError&) {
        return {};
    }
}

bool SameImage(const TParametr& p, const ParameterValue& read)
{
    // Both sides are compared after division by the factor. With factor 10, stored words 120 and
    // 125 both give 12, so they count as the same and produce no row.
    return RegisterImage(p) == RegisterImage(p, read.tval);
}

ReviewRow RowOf(ReviewRowKind kind, int index, const TParametr& p)
{
    ReviewRow row;
    row.kind = kind;
    row.index = index;
    row.group = GroupOf(p);
    row.channel = ChannelOf(p);
    row.title = p.title;
    row.name = p.Name;
    row.unit = p.munit;
    return row;
}

bool ClockSetFromComputer(const TParametr& p, const ReviewContext& context)
{
    // The clock set from the computer counts as differing whatever was read.
    return p.typ == ParType::ptRTC && context.clockFromComputer;
}

// Whether the parameter at `index` goes out with the send: it is marked
// and differs from what was read (the clock set from the computer always
// differs).
bool RegisterDiffers(const TParametr& p, const ParameterValue& read, const ReviewContext& context)
{
    return WrittenByTheLink(p) && (ClockSetFromComputer(p, context) || !SameImage(p, read));
}

bool TextDiffers(const TParametr& p, const ParameterValue& read)
{
    // The current text is captured afresh so that it is compared in the same form as the value
    // captured at read time.
    return p.changed && !p.readonly && IsNamesText(p) &&
           DeviceValues::CaptureParameter(p).namesValue != read.namesValue;
}

bool NameDiffers(const TParametr& d, const ChannelTexts& read)
{
    // Compared trimmed, so a difference only in surrounding spaces produces no row.
    return d.changed && d.title.trimmed() != read.title.trimmed();
}

bool UnitDiffers(const TChannel& device, const TParametr& d, const ChannelTexts& read)
{
    return d.changed && !SameUnit(device, d.munit, read.munit);
}

} // namespace

bool IsSecretParameter(const TParametr& p)
{
    // An entry is secret either by its kind or by the name "Pass".
    return p.typ == ParType::ptIniPass || p.Name == QLatin1String("Pass");
}

QVector<quint16> RegisterImage(const TParametr& p, const IntValRec& value)
{
    QVector<quint16> words;
    // A factor of zero or less divides by 1. The word count is capped by both NrOfRej and the
    // value's words: NrOfRej 2 with one stored word gives one word.
    const quint32 factor = p.factor > 0 ? quint32(p.factor) : 1;
    for (int k = 0; k < p.NrOfRej() && k < int(value.wr.size()); ++k)
        words.append(quint16(quint32(value.wr[std::size_t(k)]) / factor));
    return words;
}

QVector<quint16> RegisterImage(const TParametr& p)
{
    return RegisterImage(p, p.tval);
}

bool ConnectionCarries(const TChannel& device, ReviewRowKind kind, int dataIndex)
{
    if (kind == ReviewRowKind::Register || kind == ReviewRowKind::Clock)
        return true; // the link writes registers on every transport
    // Register and clock rows end here, so the channel and source tests below apply only to text
    // and channel rows.
    const bool channel = kind == ReviewRowKind::ChannelName || kind == ReviewRowKind::ChannelUnit;
    // The names writer writes the channels read at connection.
    if (channel && dataIndex >= device.InpRead)
        return false;
    // RS needs a names drive. UDP carries every kind but Text, TCP carries all, and the default
    // source carries none.
    switch (device.chNamesSource) {
    case chNamesSourceType::nsRS:
        return !device.chNamesDrive.isEmpty();
    case chNamesSourceType::nsUDP:
        return kind != ReviewRowKind::Text;
    case chNamesSourceType::nsTCP:
        return true;
    case chNamesSourceType::nsDefault:
        break;
    }
    return false;
}

int ChangeReview::CarriedCount() const
{
    int count = 0;
    for (const ReviewRow& row : rows)
        count += row.carried ? 1 : 0;
    return count;
}

QVector<int> ChangeReview::RegisterIndices() const
{
    QVector<int> indices;
    for (const ReviewRow& row : rows) {
        // Gives the par indices of the rows that write registers, in row order.
        if (row.kind == ReviewRowKind::Register || row.kind == ReviewRowKind::Clock)
            indices.append(row.index);
    }
    return indices;
}

ChangeReview BuildChangeReview(const TChannel& device, const DeviceValues& asRead,
                               const ReviewContext& context)
{
    ChangeReview review;
    // With a different shape the indices of asRead would not match par and data, so the review
    // stays empty.
    if (!asRead.SameShapeAs(device))
        return review;
    // Three passes in a fixed order: registers, then names texts, then channels. Rows are
    // therefore grouped by kind in that order.
    for (int i = 0; i < device.NrOfPar(); ++i) {
        const TParametr& p = *device.par[std::size_t(i)];
        const ParameterValue& read = asRead.par[i];
        if (!RegisterDiffers(p, read, context))
            continue;
        const bool clock = ClockSetFromComputer(p, context);
        ReviewRow row = RowOf(clock ? ReviewRowKind::Clock : ReviewRowKind::Register, i, p);
        row.readValue = IsSecretParameter(p) ? kHidden : read.shown;
        // Secret is checked before the value is shown, so a password's text is never formatted
        // into the row.
        row.newValue = clock ? Tr("czas komputera") : IsSecretParameter(p) ? kHidden : p.vals();
        row.limits = LimitsOf(p);
        review.rows.append(row);
    }
    for (int i = 0; i < device.NrOfPar(); ++i) {
        const TParametr& p = *device.par[std::size_t(i)];
        const ParameterValue& read = asRead.par[i];
        if (!TextDiffers(p, read))
            continue;
        const ReviewRowKind kind =
            p.typ == ParType::ptNetBIOS ? ReviewRowKind::NetworkName : ReviewRowKind::Text;
        ReviewRow row = RowOf(kind, i, p);
        row.readValue = IsSecretParameter(p) ? kHidden : read.shown;
        row.newValue = IsSecretParameter(p) ? kHidden : p.vals();
        // Text rows are never channel rows, so only the names source decides whether they are
        // carried.
        row.carried = ConnectionCarries(device, kind);
        review.rows.append(row);
    }
    for (int i = 0; i < device.NrOfData(); ++i) {
        const TParametr& d = *device.data[std::size_t(i)];
        const ChannelTexts& read = asRead.data[i];
        const auto addRow = [&](ReviewRowKind kind, const QString& title, const QString& before,
                                const QString& after) {
            ReviewRow row;
            row.kind = kind;
            row.index = i;
            row.channel = ChannelCaption(device, i);
            row.title = title;
            row.name = d.Name;
            row.readValue = before;
            row.newValue = after;
            // A channel row past InpRead is kept but marked as not carried.
            row.carried = ConnectionCarries(device, kind, i);
            review.rows.append(row);
        };
        // One channel can give both a name row and a unit row.
        if (NameDiffers(d, read))
            addRow(ReviewRowKind::ChannelName, Tr("Nazwa kanału"), read.title.trimmed(),
                   d.title.trimmed());
        if (UnitDiffers(device, d, read))
            addRow(ReviewRowKind::ChannelUnit, Tr("Jednostka"), read.munit.trimmed(),
                   d.munit.trimmed());
    }
    return review;
}

void DropUnchangedMarks(TChannel& device, const DeviceValues& asRead, const ReviewContext& context)
{
    if (!asRead.SameShapeAs(device))
        return;
    for (int i = 0; i < device.NrOfPar(); ++i) {
        TParametr& p = *device.par[std::size_t(i)];
        if (!p.changed)
            continue;
        // Marks are only ever cleared here, never set. A read-only register entry also loses its
        // mark, because RegisterDiffers is false when the link would not write it.
        if (ParKinds::Register.contains(p.typ) && !RegisterDiffers(p, asRead.par[i], context))
            p.changed = false;
        else if (IsNamesText(p) && !TextDiffers(p, asRead.par[i]))
            p.changed = false;
    }
    for (int i = 0; i < device.NrOfData(); ++i) {
        TParametr& d = *device.data[std::size_t(i)];
        // A channel keeps its mark while either its name or its unit differs.
        if (d.changed && !NameDiffers(d, asRead.data[i]) && !UnitDiffers(device, d, asRead.data[i]))
            d.changed = false;
    }
}

QStringList ReviewLines(const ChangeReview& review)
{
    QStringList lines;
    for (const ReviewRow& row : review.rows) {
        QStringList where;
        // Group and channel are joined with " / ", skipping empty parts. Group "G" and channel
        // "K3" give "G / K3 / title".
        for (const QString& part : {row.group, row.channel}) {
            if (!part.isEmpty())
                where << part;
        }
        QString line =
            (where.isEmpty() ? QString()
                             : where.join(QStringLiteral(" / ")) + QStringLiteral(" / ")) +
            row.title;
        // Channel rows already carry a fixed title, so their entry name is left out.
        if (!row.name.isEmpty() && row.kind != ReviewRowKind::ChannelName &&
            row.kind != ReviewRowKind::ChannelUnit)
            line += QStringLiteral(" (") + row.name + u')';
        line += QStringLiteral(": ") + row.readValue + QStringLiteral(" -> ") + row.newValue;
        if (!row.unit.isEmpty())
            line += u' ' + row.unit;
        if (!row.limits.isEmpty())
            line += QStringLiteral(" [") + row.limits + u']';
        // A row that this connection will not carry gets a translated note instead of being
        // dropped.
        if (!row.carried)
            line += QStringLiteral(" - ") + Tr("nie zostanie wysłane przez to połączenie");
        lines << line;
    }
    return lines;
}
