/*
 * Keeps traffic records as table rows in a deque capped at kMaxLines, dropping rows from the
 * front, and makes each cell's text only when a view asks for it. Every line has an absolute
 * number, firstLineNumber_ plus its row. Through pendingRequests_, that number lets a reply find
 * its request's row even after older rows were dropped. TrafficFilter reads each row's class
 * through ClassRole and hides the rows of other classes.
 */
#include "ui/monitor/TrafficModel.h"

#include "link/TrafficDecoder.h"
#include "util/Translate.h"

#include <QColor>
#include <QFontDatabase>

TrafficModel::TrafficModel(QObject* parent)
    : QAbstractTableModel(parent), bytesFont_(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
}

void TrafficModel::Append(const std::vector<TrafficRecord>& records)
{
    if (records.empty())
        return;
    // Only the newest kMaxLines of a batch are kept; of 12,000 records, the first 2,000 are
    // skipped.
    const std::size_t taken = std::min(records.size(), std::size_t(kMaxLines));
    const auto first = records.end() - qsizetype(taken);
    // Room is made before inserting. With 9,990 lines and 25 new ones, overflow is 15: rows 0..14
    // go, firstLineNumber_ grows by 15, and the new rows are 9,975..9,999. Because taken is at
    // most kMaxLines, overflow never exceeds the lines present.
    const std::size_t overflow = lines_.size() + taken > std::size_t(kMaxLines)
                                     ? lines_.size() + taken - std::size_t(kMaxLines)
                                     : 0;
    if (overflow > 0) {
        beginRemoveRows({}, 0, int(overflow) - 1);
        lines_.erase(lines_.begin(), lines_.begin() + qsizetype(overflow));
        firstLineNumber_ += qint64(overflow);
        endRemoveRows();
    }
    const int firstRow = int(lines_.size());
    beginInsertRows({}, firstRow, firstRow + int(taken) - 1);
    int changedFrom = firstRow;
    int changedTo = -1;
    for (auto it = first; it != records.end(); ++it) {
        const TrafficRecord& record = *it;
        const qint64 lineNumber = firstLineNumber_ + qint64(lines_.size());
        lines_.push_back({record, ClassOf(record)});
        if (record.kind == TrafficRecord::Kind::Request) {
            // A later request with the same exchange replaces the earlier entry.
            pendingRequests_[record.exchange] = lineNumber;
            continue;
        }
        if (record.kind != TrafficRecord::Kind::Reply)
            continue;
        const auto pending = pendingRequests_.find(record.exchange);
        if (pending == pendingRequests_.end())
            continue;
        // A negative row means the request was dropped from the front. Its entry is still removed.
        const qint64 requestRow = pending->second - firstLineNumber_;
        pendingRequests_.erase(pending);
        if (requestRow < 0)
            continue;
        // The request takes the class of the reply just appended. A request from this batch lies
        // inside the rows being inserted and needs no announcement, so only older rows widen
        // changedFrom..changedTo.
        lines_[std::size_t(requestRow)].cls = lines_.back().cls;
        if (requestRow < firstRow) {
            changedFrom = std::min(changedFrom, int(requestRow));
            changedTo = std::max(changedTo, int(requestRow));
        }
    }
    endInsertRows();
    // Requests of earlier batches take their reply's class: one announcement.
    if (changedTo >= 0)
        emit dataChanged(index(changedFrom, 0), index(changedTo, ColumnCount - 1));
}

void TrafficModel::Clear()
{
    beginResetModel();
    lines_.clear();
    pendingRequests_.clear();
    // Line numbers restart together with the empty map, so no old request number can point into
    // new rows.
    firstLineNumber_ = 0;
    endResetModel();
}

int TrafficModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lines_.size());
}

int TrafficModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TrafficModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(lines_.size()))
        return {};
    const Line& line = lines_[std::size_t(index.row())];
    if (role == ClassRole)
        return int(line.cls);
    if (role == Qt::FontRole && index.column() == Bytes)
        return bytesFont_;
    // The outcome text is drawn in red for every class other than Good and None.
    if (role == Qt::ForegroundRole && index.column() == Outcome && line.cls != TrafficClass::Good &&
        line.cls != TrafficClass::None)
        return QColor(0xFF, 0x80, 0x80);
    if (role != Qt::DisplayRole)
        return {};
    // Only the cell asked for is made: a view asks cell by cell.
    const TrafficRecord& r = line.record;
    switch (index.column()) {
    case Time:
        return TimeText(r);
    case Direction:
        return DirectionText(r);
    case Bytes:
        return HexBytes(r.bytes);
    case Meaning:
        return MeaningText(r);
    case Outcome:
        return OutcomeText(r);
    case RoundTrip:
        return RoundTripText(r);
    default:
        return {};
    }
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Time:
        return Tr("Czas");
    case Direction:
        return Tr("Kierunek");
    case Bytes:
        return Tr("Bajty");
    case Meaning:
        return Tr("Znaczenie");
    case Outcome:
        return Tr("Wynik");
    case RoundTrip:
        return Tr("Czas odpowiedzi");
    default:
        return {};
    }
}

void TrafficModel::Retranslate()
{
    // Header and cell texts come from Tr each time they are asked for. After a language change,
    // views are told to ask again for every header and cell.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!lines_.empty())
        emit dataChanged(index(0, 0), index(int(lines_.size()) - 1, ColumnCount - 1));
}

void TrafficFilter::SetClass(std::optional<TrafficClass> cls)
{
    class_ = cls;
    // Every row is tested again against the new class at once.
    invalidateFilter();
}

bool TrafficFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!class_)
        return true;
    // The class is read from column 0; ClassRole gives the same answer for the whole line.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(TrafficModel::ClassRole).toInt() == int(*class_);
}
