#include "ui/monitor/TrafficModel.h"

#include "util/Translate.h"

#include <QColor>
#include <QFontDatabase>

void TrafficModel::Add(const TrafficRecord& record)
{
    if (lines_.size() >= std::size_t(kMaxLines)) {
        beginRemoveRows({}, 0, 0);
        lines_.pop_front();
        ++firstLineNumber_;
        endRemoveRows();
    }
    const int row = int(lines_.size());
    beginInsertRows({}, row, row);
    lines_.push_back({record, ClassOf(record)});
    endInsertRows();
    const qint64 lineNumber = firstLineNumber_ + row;
    if (record.kind == TrafficRecord::Kind::Request) {
        pendingRequests_[record.exchange] = lineNumber;
        return;
    }
    if (record.kind != TrafficRecord::Kind::Reply)
        return;
    const auto pending = pendingRequests_.find(record.exchange);
    if (pending == pendingRequests_.end())
        return;
    const qint64 requestRow = pending->second - firstLineNumber_;
    pendingRequests_.erase(pending);
    if (requestRow < 0)
        return;
    lines_[std::size_t(requestRow)].cls = lines_.back().cls;
    emit dataChanged(index(int(requestRow), 0), index(int(requestRow), ColumnCount - 1));
}

void TrafficModel::Clear()
{
    beginResetModel();
    lines_.clear();
    pendingRequests_.clear();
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
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (role == Qt::ForegroundRole && index.column() == Outcome && line.cls != TrafficClass::Good &&
        line.cls != TrafficClass::None)
        return QColor(0xFF, 0x80, 0x80);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const TrafficColumns c = ColumnsOf(line.record);
    switch (index.column()) {
    case Time:
        return c.time;
    case Direction:
        return c.direction;
    case Bytes:
        return c.hex;
    case Meaning:
        return c.meaning;
    case Outcome:
        return c.outcome;
    case RoundTrip:
        return c.roundTrip;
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
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!lines_.empty())
        emit dataChanged(index(0, 0), index(int(lines_.size()) - 1, ColumnCount - 1));
}

void TrafficFilter::SetClass(std::optional<TrafficClass> cls)
{
    class_ = cls;
    invalidateFilter();
}

bool TrafficFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!class_)
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(TrafficModel::ClassRole).toInt() == int(*class_);
}
