// The traffic monitor: every request to the instrument and its outcome as
// the engine saw it (time, direction, bytes, meaning, outcome, round trip),
// with pause, clear, a filter by outcome, saving to a text file, and the
// counters. It listens to the traffic tap only while it exists; it is
// created when opened and deleted when closed.
#pragma once

#include "link/TrafficCounters.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QTableView;
class QTimer;
class QToolButton;
class TrafficFilter;
class TrafficModel;
class TrafficTap;

class TrafficWindow : public QWidget
{
    Q_OBJECT
public:
    // counters: the program's counters (shown, not changed here).
    TrafficWindow(TrafficTap& tap, const TrafficCounters& counters, QWidget* parent = nullptr);

    const TrafficModel& Model() const { return *model_; }
    // Writes the lines the filter shows; an empty text on success, else why not.
    QString SaveTo(const QString& path);
    void RefreshCounters();
    // Shows the lines waiting for the next refresh now.
    void Flush();
    static constexpr int kCounterRefreshMs = 500;
    // Lines arrive in hundreds a second; the table takes them this often.
    static constexpr int kLineRefreshMs = 500;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fitColumns();
    void onRecord(const TrafficRecord& record);
    void onFilterChanged();
    void askSavePath();

    const TrafficCounters& counters_;
    TrafficModel* model_;
    TrafficFilter* filter_;
    QTableView* table_;
    QToolButton* pauseButton_;
    QToolButton* clearButton_;
    QToolButton* saveButton_;
    QLabel* filterLabel_;
    QComboBox* filterCombo_;
    QLabel* countersLabel_;
    // The counters change with every request; people read them once a second.
    QTimer* counterRefresh_;
    QTimer* lineRefresh_;
    std::vector<TrafficRecord> pending_;
};
