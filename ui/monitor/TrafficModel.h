// The traffic monitor's lines as a table: the newest kMaxLines records of
// the traffic tap, formatted only when a view asks for a cell, taken in
// batches (an instrument polled fast sends hundreds a second). A request
// line takes the outcome class of its reply when the reply comes, so the
// outcome filter shows a failed request together with its answer.
#pragma once

#include "link/TrafficLines.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QSortFilterProxyModel>

#include <deque>
#include <unordered_map>

class TrafficModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 10'000;
    enum Column { Time, Direction, Bytes, Meaning, Outcome, RoundTrip, ColumnCount };
    // The outcome class of a line, for the filter.
    static constexpr int ClassRole = Qt::UserRole + 1;

    explicit TrafficModel(QObject* parent = nullptr);

    // Appends the records in one insertion, dropping the oldest lines past kMaxLines.
    void Append(const std::vector<TrafficRecord>& records);
    void Clear();
    const TrafficRecord& RecordAt(int row) const { return lines_[std::size_t(row)].record; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void Retranslate();

private:
    struct Line
    {
        TrafficRecord record;
        TrafficClass cls;
    };
    QFont bytesFont_; // the fixed-width font of the bytes, asked for at every paint
    std::deque<Line> lines_;
    qint64 firstLineNumber_ = 0;                          // lines dropped from the front so far
    std::unordered_map<quint64, qint64> pendingRequests_; // exchange -> line number
};

// Shows the lines of one outcome class (and their requests), or all.
class TrafficFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // nullopt: every line.
    void SetClass(std::optional<TrafficClass> cls);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::optional<TrafficClass> class_;
};
