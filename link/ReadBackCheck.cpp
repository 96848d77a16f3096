/*
 * Checks, after a send, that the instrument holds what was sent. Expect records each carried row
 * with its value as sent and arms the check. The end of the configuration write (or
 * NoRegisterWrite) builds a read plan from what the write reached and asks the link to read back.
 * onReadBackEnded compares words and texts, then the names file for nsRS. The check then logs a
 * line and emits finished. SettleReadBack later folds a result into the device and the "as read"
 * values; the state runs Idle, AwaitingWriteEnd, Reading, then back to Idle.
 */
#include "link/ReadBackCheck.h"

#include "link/TDeviceNet.h"
#include "model/ConfigFolder.h"
#include "model/NamesMessages.h"
#include "util/CodePage1250.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QFileInfo>

namespace {

// Where the names file keeps the network name.
const QString kNetBiosSection = QStringLiteral("EtherNet");
const QString kNetBiosKey = QStringLiteral("NetBIOSName");

bool IsRegisterRow(const ReviewRow& row)
{
    // Clock rows share the register rows' write outcome, but startReading never asks to read them
    // back, so a written clock stays NotChecked.
    return row.kind == ReviewRowKind::Register || row.kind == ReviewRowKind::Clock;
}

bool IsChannelRow(const ReviewRow& row)
{
    return row.kind == ReviewRowKind::ChannelName || row.kind == ReviewRowKind::ChannelUnit;
}

// The text as a fixed-width field carries it: trimmed, in Windows-1250, cut
// to the width; what the instrument gives back is compared the same way.
QString AsCarried(const QString& text, int width)
{
    // Only the bytes before the first NUL are decoded, so whatever fills the field after the text
    // does not enter the comparison.
    QByteArray field = FixedWidthField(text.trimmed(), width);
    const qsizetype end = field.indexOf('\0');
    if (end >= 0)
        field.truncate(end);
    return CodePage1250::decode(field).trimmed();
}

// The UDP names message writes units with "*" for "°" and "^" for "?".
QString UnitAsUdpCarries(QString unit)
{
    // Both replacements apply to the same string: "°C?" becomes "*C^".
    return unit.replace(QStringLiteral("°"), QStringLiteral("*")).replace(u'?', u'^');
}

QString AsStoredIn1250(const QString& text)
{
    // The round trip gives the text as it appears once stored in Windows-1250, so characters the
    // code page lacks compare the way the file holds them.
    return CodePage1250::decode(CodePage1250::encode(text));
}

// The value the words read back stand for, shown as the parameter shows
// its own value.
QString TextOfWords(const TParametr& p, const QVector<quint16>& words)
{
    // Starting from the parameter's own value keeps any word the answer does not reach; ptMper
    // words are scaled by factor (for example 5 with factor 10 gives 50), with a factor of zero or
    // less taken as 1.
    IntValRec value = p.tval;
    for (qsizetype k = 0; k < words.size() && k < qsizetype(value.wr.size()); ++k) {
        qint64 word = words[k];
        if (p.typ == ParType::ptMper)
            word *= p.factor > 0 ? p.factor : 1;
        value.wr[std::size_t(k)] = quint16(word);
    }
    try {
        return p.v2s(value);
    } catch (const TCodecError&) {
        // A value the parameter cannot show is logged and shown as "err" rather than stopping the
        // comparison.
        return QStringLiteral("err");
    }
}

const QString kHidden = QStringLiteral("****");

bool IsSecretRow(const TChannel& device, const ReviewRow& row)
{
    // Channel rows index channels rather than parameters, so they are never hidden and never index
    // par.
    return !IsChannelRow(row) && IsSecretParameter(*device.par[std::size_t(row.index)]);
}

void Judge(const TChannel& device, ReadBackItem& item, const QString& expected,
           const QString& readBack)
{
    item.readBackRaw = readBack;
    item.readBack = IsSecretRow(device, item.row) ? kHidden : readBack;
    // A plain text comparison: callers normalise both sides the same way first.
    item.outcome = expected == readBack ? ReadBackOutcome::Same : ReadBackOutcome::Differs;
}

} // namespace

int ReadBackResult::Count(ReadBackOutcome outcome) const
{
    int n = 0;
    for (const ReadBackItem& item : items)
        n += item.outcome == outcome ? 1 : 0;
    return n;
}

QString ReadBackResult::LogLine(const QString& deviceName) const
{
    QString line = Tr("Odczyt kontrolny") + u' ' + deviceName + QStringLiteral(": ");
    const int same = Count(ReadBackOutcome::Same);
    // Only Same and Differs count as checked: 3 same, 1 differing and 2 not written log "3/4".
    const int checked = same + Count(ReadBackOutcome::Differs);
    line += Tr("zgodnych") + u' ' + QString::number(same) + u'/' + QString::number(checked);
    QStringList details;
    for (const ReadBackItem& item : items) {
        // The label is the row's title when it has no name, the channel plus title for a channel
        // name or unit, and otherwise the parameter name.
        const QString what = item.row.name.isEmpty()  ? item.row.title
                             : IsChannelRow(item.row) ? item.row.channel + u' ' + item.row.title
                                                      : item.row.name;
        switch (item.outcome) {
        case ReadBackOutcome::Differs:
            details << what + u'=' + item.readBack + QStringLiteral(" (") + Tr("wysłano") + u' ' +
                           item.row.newValue + u')';
            break;
        case ReadBackOutcome::NotWritten:
            details << what + u' ' + Tr("nie zapisano");
            break;
        case ReadBackOutcome::NotChecked:
        case ReadBackOutcome::Same:
            break;
        }
    }
    if (const int unchecked = Count(ReadBackOutcome::NotChecked); unchecked > 0)
        line += QStringLiteral(", ") + Tr("niesprawdzonych") + u' ' + QString::number(unchecked);
    if (!details.isEmpty())
        line += QStringLiteral("; ") + details.join(QStringLiteral(", "));
    return line;
}

ReadBackCheck::ReadBackCheck(TDeviceNet& link, QObject* parent) : QObject(parent), link_(link)
{
    connect(&link_, &TDeviceNet::UM_CfgWriteEnd, this, &ReadBackCheck::onCfgWriteEnd);
    connect(&link_, &TDeviceNet::readBackEnded, this, &ReadBackCheck::onReadBackEnded);
}

void ReadBackCheck::Expect(const ChangeReview& review)
{
    const TChannel& device = link_.channel(link_.edCh);
    // Each Expect discards the previous result.
    result_ = {};
    for (const ReviewRow& row : review.rows) {
        if (!row.carried)
            continue;
        ReadBackItem item;
        item.row = row;
        if (!IsChannelRow(row))
            item.sent = DeviceValues::CaptureParameter(*device.par[std::size_t(row.index)]);
        result_.items.append(item);
    }
    // With nothing carried the check stays Idle, so a later write end starts nothing.
    state_ = result_.items.isEmpty() ? State::Idle : State::AwaitingWriteEnd;
}

void ReadBackCheck::NoRegisterWrite()
{
    // Only a check armed by Expect and not yet reading starts here; a null write marks every
    // register row not written.
    if (state_ == State::AwaitingWriteEnd)
        startReading(nullptr);
}

void ReadBackCheck::onCfgWriteEnd()
{
    if (state_ == State::AwaitingWriteEnd)
        startReading(&link_.LastCfgWrite());
}

void ReadBackCheck::startReading(const CfgWriteOutcome* write)
{
    const TChannel& device = link_.channel(link_.edCh);
    // A stopped write reads nothing back at all.
    const bool stopped = write && !write->complete;
    ReadBackPlan plan;
    for (ReadBackItem& item : result_.items) {
        const ReviewRow& row = item.row;
        if (IsRegisterRow(row)) {
            // For example, stoppedAt 7 makes every register row from parameter 7 on NotWritten,
            // and the earlier ones stay NotChecked.
            const bool unwritten = !write || (stopped && row.index >= write->stoppedAt) ||
                                   write->skipped.contains(row.index) ||
                                   write->refused.contains(row.index);
            if (unwritten) {
                item.outcome = ReadBackOutcome::NotWritten;
                // A refused value is still read: the instrument says what it kept.
                if (!stopped && write && write->refused.contains(row.index))
                    plan.parameters.append(row.index);
            } else if (!stopped && row.kind == ReviewRowKind::Register) {
                plan.parameters.append(row.index);
            }
        } else if (!stopped) {
            // Text rows ask for the group names and the other rows for the channel names; on nsRS
            // no link read is planned, and the names file is compared afterwards.
            if (device.chNamesSource == chNamesSourceType::nsTCP ||
                device.chNamesSource == chNamesSourceType::nsUDP) {
                if (row.kind == ReviewRowKind::Text)
                    plan.groupNames = true;
                else
                    plan.channelNames = true;
            }
        }
    }
    state_ = State::Reading;
    if (plan.Empty() || !link_.StartReadBack(plan)) {
        // Nothing to read through the link, or it cannot read now: what the
        // names file holds is still compared.
        ReadBackData none;
        // complete is true only when nothing had to be read, not when the link could not start the
        // read.
        none.complete = plan.Empty();
        // After the notification's other handlers, as a real read's end.
        QMetaObject::invokeMethod(
            this, [this, none] { onReadBackEnded(none); }, Qt::QueuedConnection);
    }
}

void ReadBackCheck::onReadBackEnded(const ReadBackData& data)
{
    // Ends of reads this check did not start, or one after Cancel, are ignored.
    if (state_ != State::Reading)
        return;
    const TChannel& device = link_.channel(link_.edCh);
    for (ReadBackItem& item : result_.items) {
        const ReviewRow& row = item.row;
        if (IsRegisterRow(row)) {
            const auto words = data.words.constFind(row.index);
            // A parameter missing from the answer keeps its outcome.
            if (words == data.words.cend())
                continue;
            const TParametr& p = *device.par[std::size_t(row.index)];
            item.words = *words;
            item.readBackRaw = TextOfWords(p, *words);
            item.readBack = IsSecretParameter(p) ? kHidden : item.readBackRaw;
            // The words are compared with the register image of the value sent, not with the shown
            // text, so equal texts from different words still differ.
            const bool same = *words == RegisterImage(p, item.sent.tval);
            // A not-written row stays NotWritten, but its read value is still shown.
            if (item.outcome != ReadBackOutcome::NotWritten)
                item.outcome = same ? ReadBackOutcome::Same : ReadBackOutcome::Differs;
        } else if (IsChannelRow(row) || row.kind == ReviewRowKind::NetworkName) {
            if (!data.channelNames)
                continue;
            const QStringList& lines = *data.channelNames;
            // The answer holds a name and a unit per channel, then the network name: 9 lines give
            // 4 channels, names at 0, 2, 4 and 6, units at 1, 3, 5 and 7, and the network name at
            // 8.
            const int channels = int((lines.size() - 1) / 2);
            if (row.kind == ReviewRowKind::NetworkName) {
                if (lines.isEmpty())
                    continue;
                Judge(device, item, AsCarried(item.sent.namesValue, kNamesMessageNetBiosWidth),
                      AsCarried(lines[2 * channels], kNamesMessageNetBiosWidth));
            } else if (row.index < channels) {
                const bool unit = row.kind == ReviewRowKind::ChannelUnit;
                const int width = unit ? kNamesMessageUnitWidth : kNamesMessageNameWidth;
                QString expected = row.newValue;
                if (unit && device.chNamesSource == chNamesSourceType::nsUDP)
                    expected = UnitAsUdpCarries(expected);
                Judge(device, item, AsCarried(expected, width),
                      AsCarried(lines[2 * row.index + (unit ? 1 : 0)], width));
            }
        } else if (row.kind == ReviewRowKind::Text && data.groupNames) {
            // One line per text parameter, in table order.
            int line = 0;
            for (int i = 0; i < row.index; ++i)
                line += ParKinds::Ini.contains(device.par[std::size_t(i)]->typ) ? 1 : 0;
            if (line >= data.groupNames->size())
                continue;
            // A size of zero or less compares the trimmed texts without cutting them.
            const int width = device.par[std::size_t(row.index)]->size;
            const QString expected =
                width > 0 ? AsCarried(item.sent.namesValue, width) : item.sent.namesValue.trimmed();
            const QString read = width > 0 ? AsCarried(data.groupNames->at(line), width)
                                           : data.groupNames->at(line).trimmed();
            Judge(device, item, expected, read);
        }
    }
    // For nsRS the file's comparison overrides any outcome the link read gave the channel and text
    // rows.
    if (device.chNamesSource == chNamesSourceType::nsRS)
        compareNamesFile();
    finish();
}

void ReadBackCheck::compareNamesFile()
{
    const TChannel& device = link_.channel(link_.edCh);
    // A missing drive or file, or a file that cannot be read, leaves every outcome as it is.
    if (device.chNamesDrive.isEmpty() || !QFileInfo::exists(device.chNamesDrive))
        return;
    const TinifilePlus names(device.chNamesDrive);
    if (!names.ReadError().isEmpty())
        return;
    for (ReadBackItem& item : result_.items) {
        const ReviewRow& row = item.row;
        // Registers are not in the file, and rows not written are not judged.
        if (IsRegisterRow(row) || item.outcome == ReadBackOutcome::NotWritten)
            continue;
        if (IsChannelRow(row)) {
            // Channel index 0 is looked up in section sChan plus "1".
            const QString section = device.sChan + QString::number(row.index + 1);
            const QString key =
                row.kind == ReviewRowKind::ChannelUnit ? device.sUnit : device.sName;
            Judge(device, item, AsStoredIn1250(row.newValue.trimmed()),
                  names.ReadString(section, key, QString()).trimmed());
        } else if (row.kind == ReviewRowKind::NetworkName) {
            Judge(device, item, AsStoredIn1250(item.sent.namesValue),
                  names.ReadString(kNetBiosSection, kNetBiosKey, QString()));
        } else {
            const TParametr& p = *device.par[std::size_t(row.index)];
            Judge(device, item, AsStoredIn1250(item.sent.namesValue),
                  names.ReadString(p.section, p.keyname, QString()));
        }
    }
}

void ReadBackCheck::finish()
{
    state_ = State::Idle;
    // The copy keeps the emitted result intact if a handler of finished calls Expect, which resets
    // result_; setting Idle first lets that new check arm.
    const ReadBackResult result = result_;
    if (link_.Add_Log)
        link_.Add_Log(result.LogLine(link_.channel(link_.edCh).name));
    emit finished(result);
}

QVector<TParametr*> SettleReadBack(TChannel& device, DeviceValues& asRead,
                                   const ReadBackResult& result)
{
    QVector<TParametr*> marked;
    // When the "as read" values do not match the device's shape, nothing is settled and the list
    // is empty.
    if (!asRead.SameShapeAs(device))
        return marked;
    // A parameter is listed once even when both its name and its unit row are marked.
    const auto mark = [&marked](TParametr* p) {
        p->changed = true;
        if (!marked.contains(p))
            marked.append(p);
    };
    for (const ReadBackItem& item : result.items) {
        const ReviewRow& row = item.row;
        if (IsChannelRow(row)) {
            // Channel rows work on the device's data entries, not on par.
            TParametr* d = device.data[std::size_t(row.index)].get();
            ChannelTexts& read = asRead.data[row.index];
            const bool unit = row.kind == ReviewRowKind::ChannelUnit;
            QString& held = unit ? read.munit : read.title;
            switch (item.outcome) {
            case ReadBackOutcome::Same:
            case ReadBackOutcome::NotChecked:
                // A matching or unchecked text becomes the one the instrument holds, unmarked.
                held = row.newValue;
                break;
            case ReadBackOutcome::Differs:
                // The instrument's text becomes the one read, and the channel is marked so the
                // user's text is sent again.
                held = item.readBackRaw;
                mark(d);
                break;
            case ReadBackOutcome::NotWritten:
                mark(d);
                break;
            }
            continue;
        }
        TParametr* p = device.par[std::size_t(row.index)].get();
        ParameterValue& read = asRead.par[row.index];
        switch (item.outcome) {
        case ReadBackOutcome::Same:
        case ReadBackOutcome::NotChecked:
            // Taken as the instrument's (acknowledged, or read back so).
            read = item.sent;
            read.changed = false;
            break;
        case ReadBackOutcome::Differs:
            // Read words replace the "as read" value, scaled for ptMper as TextOfWords does; text
            // rows take the raw text read back instead.
            if (IsRegisterRow(row) && !item.words.isEmpty()) {
                for (qsizetype k = 0; k < item.words.size(); ++k) {
                    qint64 word = item.words[k];
                    if (p->typ == ParType::ptMper)
                        word *= p->factor > 0 ? p->factor : 1;
                    read.tval.wr[std::size_t(k)] = quint16(word);
                }
            } else {
                read.text = item.readBackRaw;
                read.namesValue = item.readBackRaw;
            }
            // Shown text always takes the raw read-back, so passwords are not hidden here.
            read.shown = item.readBackRaw;
            mark(p);
            break;
        case ReadBackOutcome::NotWritten:
            mark(p);
            break;
        }
    }
    return marked;
}
