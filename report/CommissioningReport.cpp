/*
 * Gathers the report's content without painting it. The editor's parameter tree is rebuilt in a
 * ParamTreeModel and walked into titled sections of label, value and unit rows. The measuring data
 * entries give the channel list. Each review row of the last send is matched to a read-back item
 * for its verdict and for the summary. BuildCommissioningReport copies the header it is handed;
 * ReportHeaderFor fills the connection part of one.
 */
#include "report/CommissioningReport.h"

#include "link/ConnectionStatus.h"
#include "link/TDeviceNet.h"
#include "ui/editor/ParamMarkup.h"
#include "ui/editor/ParamTreeBuilder.h"
#include "ui/editor/ParamTreeModel.h"
#include "util/Translate.h"

namespace {

// Shown instead of the value of any parameter that IsSecretParameter picks.
const QString kHidden = QStringLiteral("****");

// Compares pointers, so only the very object held in device.data counts, not an equal copy.
bool IsDataEntry(const TDevice& device, const TParametr* p)
{
    for (const auto& d : device.data) {
        if (d.get() == p)
            return true;
    }
    return false;
}

// The value is the text of the value link in the row's markup, if there is one. A row without a
// parameter keeps its display text as its label. A data entry becomes the unit row and keeps that
// linked value.
ReportRow RowOf(const TChannel& device, const ParamTreeModel& model, const QModelIndex& index)
{
    const TParametr* p = model.Parameter(index);
    const QString markup = model.Markup(index);
    const auto link = ParamMarkup::FindValueLink(markup);
    ReportRow row;
    row.value = link ? link->value : QString();
    if (!p) {
        row.label = index.data(Qt::DisplayRole).toString();
        return row;
    }
    if (IsDataEntry(device, p)) {
        // The unit row under an input channel.
        row.label = Tr("Jednostka");
        return row;
    }
    row.label = ParKinds::Text.contains(p->typ) ? p->title
                                                : ParamMarkup::ParamLabel(*p, device.showShortDesc);
    if (row.value.isEmpty())
        row.value = p->vals(); // a kind shown without an editor: its value as read
    if (IsSecretParameter(*p))
        row.value = kHidden;
    row.unit = p->munit;
    return row;
}

// Rebuilds the editor tree and walks three levels. Top-level leaves with a parameter gather into
// level-0 blocks. Top rows with children become level-1 sections holding their direct leaves. Each
// child with children becomes its own level-2 section of its children; nothing below that is
// walked.
QVector<ReportSection> SectionsOf(TChannel& device, tEngineType engine)
{
    ParamTreeModel model;
    BuildParamTree(model, device, engine);
    QVector<ReportSection> sections;
    for (int top = 0; top < model.rowCount(); ++top) {
        const QModelIndex index = model.index(top, 0);
        if (model.rowCount(index) == 0) {
            if (!model.Parameter(index))
                continue;
            // Rows outside groups gather in an untitled block.
            if (sections.isEmpty() || sections.last().level != 0)
                sections.append({QString(), 0, {}});
            sections.last().rows.append(RowOf(device, model, index));
            continue;
        }
        sections.append({index.data(Qt::DisplayRole).toString(), 1, {}});
        // Kept by index because level-2 sections are appended after it, so a group leaf that
        // follows a channel still lands in the group's section.
        const int groupSection = int(sections.size()) - 1;
        for (int r = 0; r < model.rowCount(index); ++r) {
            const QModelIndex child = model.index(r, 0, index);
            if (model.rowCount(child) == 0) {
                sections[groupSection].rows.append(RowOf(device, model, child));
                continue;
            }
            ReportSection channel{child.data(Qt::DisplayRole).toString(), 2, {}};
            for (int c = 0; c < model.rowCount(child); ++c)
                channel.rows.append(RowOf(device, model, model.index(c, 0, child)));
            sections.append(channel);
        }
    }
    return sections;
}

QVector<ReportChannel> ChannelsOf(const TChannel& device)
{
    QVector<ReportChannel> channels;
    for (int i = 0; i < device.NrOfData(); ++i) {
        const TParametr& d = *device.data[std::size_t(i)];
        if (ParKinds::Measurement.contains(d.typ))
            channels.append({i + 1, d.title.trimmed(), d.munit.trimmed()});
    }
    return channels;
}

QString WhereOf(const ReviewRow& row)
{
    QStringList parts;
    // Empty parts are dropped, so a row with only a group gives just the group name.
    for (const QString& part : {row.group, row.channel}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" / "));
}

// The first item with the same kind and index belongs to the row; if none matches, the result is
// null.
const ReadBackItem* ItemFor(const ReadBackResult& result, const ReviewRow& row)
{
    for (const ReadBackItem& item : result.items) {
        if (item.row.kind == row.kind && item.row.index == row.index)
            return &item;
    }
    return nullptr;
}

} // namespace

QString ReadBackOutcomeText(ReadBackOutcome outcome)
{
    switch (outcome) {
    case ReadBackOutcome::Same:
        return Tr("zgodne");
    case ReadBackOutcome::Differs:
        return Tr("różnica");
    case ReadBackOutcome::NotWritten:
        return Tr("nie zapisano");
    case ReadBackOutcome::NotChecked:
        return Tr("nie sprawdzono");
    }
    return {};
}

ReportHeader ReportHeaderFor(TDeviceNet& link, bool offline)
{
    const TChannel& device = link.channel(link.edCh);
    ReportHeader header;
    header.type = device.sNameDeviceID;
    header.time = QDateTime::currentDateTime();
    // Offline, the name is the network name even when it is empty; online, an empty one falls back
    // to the profile.
    if (offline) {
        header.profile = Tr("bez urządzenia");
        header.transport = Tr("bez urządzenia");
        header.instrumentName = device.NetBiosName.trimmed();
        return header;
    }
    header.profile = device.inidevsection;
    header.instrumentName = device.NetBiosName.trimmed().isEmpty() ? device.inidevsection
                                                                   : device.NetBiosName.trimmed();
    header.transport = ConnectionStatusLines(link).join(QStringLiteral("; "));
    return header;
}

CommissioningReport BuildCommissioningReport(TChannel& device, tEngineType engine,
                                             const ReportHeader& header, const LastSend* lastSend)
{
    CommissioningReport report;
    report.header = header;
    report.sections = SectionsOf(device, engine);
    report.channels = ChannelsOf(device);
    if (!lastSend)
        return report;
    report.sendTime = lastSend->time;
    for (const ReviewRow& row : lastSend->review.rows) {
        ReportChange change;
        change.where = WhereOf(row);
        // The name follows in brackets, as in "Title (name)", except when it is empty or for
        // channel name and unit rows.
        change.parameter =
            row.title + (row.name.isEmpty() || row.kind == ReviewRowKind::ChannelName ||
                                 row.kind == ReviewRowKind::ChannelUnit
                             ? QString()
                             : QStringLiteral(" (") + row.name + u')');
        change.before = row.readValue;
        change.sent = row.newValue;
        // Verdicts go in this order. A row the connection did not carry is a problem. A send
        // without a read-back result is still being checked. A matched item gives its outcome.
        // With no matching item, the result stays empty and problem stays false.
        if (!row.carried) {
            change.result = Tr("nie wysłano: połączenie tego nie przenosi");
            change.problem = true;
        } else if (!lastSend->readBack) {
            change.result = Tr("odczyt kontrolny w toku");
        } else if (const ReadBackItem* item = ItemFor(*lastSend->readBack, row)) {
            change.readBack = item->readBack;
            change.result = ReadBackOutcomeText(item->outcome);
            change.problem = item->outcome == ReadBackOutcome::Differs ||
                             item->outcome == ReadBackOutcome::NotWritten;
        }
        report.changes.append(change);
    }
    if (lastSend->readBack) {
        const ReadBackResult& result = *lastSend->readBack;
        const int same = result.Count(ReadBackOutcome::Same);
        // Checked counts only Same and Differs; example: 8 same and 2 differing give "8/10", with
        // NotWritten and NotChecked items left out of both numbers.
        const int checked = same + result.Count(ReadBackOutcome::Differs);
        report.readBackSummary = Tr("Odczyt kontrolny") + QStringLiteral(": ") + Tr("zgodnych") +
                                 u' ' + QString::number(same) + u'/' + QString::number(checked);
        if (const int problems = result.Problems(); problems > 0)
            report.readBackSummary +=
                QStringLiteral(", ") + Tr("rozbieżności") + u' ' + QString::number(problems);
        if (const int unchecked = result.Count(ReadBackOutcome::NotChecked); unchecked > 0)
            report.readBackSummary +=
                QStringLiteral(", ") + Tr("niesprawdzonych") + u' ' + QString::number(unchecked);
    }
    return report;
}
