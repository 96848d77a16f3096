// The rows of the measurement panel (VSTpnl): three top rows - the device
// row with the instrument's measurements under it, "Log" with the newest
// event log lines, "Status" with the settings of the current connection -
// each row carrying a PanelRow. The model holds no measured value: every
// cell text, colour, font, icon and row height is produced when a view asks
// (PanelCells.h), from the channel's data list as the link last stored it.
//
// What it follows by itself: the link's measurementRowsChanged (one row per
// data entry, rebuilt), channelCaptionChanged (the device row names the
// identified instrument) and repaintRequested (dataChanged for the rows
// whose cells changed since the last one); the event log's
// ScreenLinesChanged (the "Log" row's lines mirror EventLog::ScreenLines()).
//
// Update batches: while one is open the model announces no value changes
// (rows added or removed are still announced, as a model must), so the
// link's requests repaint nothing; a view still draws what its window
// uncovers. Closing the outermost batch announces one refresh of every row
// (layoutChanged).
#pragma once

#include "ui/panel/PanelCells.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <vector>

class EventLog;
class TDeviceNet;
class TinifilePlus;

// What the device row says.
enum class PanelDeviceState {
    PressConnect,    // "Wciśnij Połącz", until the first connect
    Waiting,         // "Urządzenie: oczekiwanie na połączenie"
    Identified,      // "Urządzenie: " + the channel's name
    NoCommunication, // "Urządzenie: brak komunikacji"
};

class PanelModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // mainSettings holds the [Nazwy] names of the measurements; it may be
    // null (then measurements keep "Pomiar" + N). Both link and log outlive
    // the model.
    PanelModel(TDeviceNet& link, const EventLog& log, const TinifilePlus* mainSettings,
               QObject* parent = nullptr);

    // The three top rows, once (later calls do nothing), in one batch.
    void CreateTopRows();
    // Device row texts follow the language at the moment they are shown.
    void SetDeviceState(PanelDeviceState state);
    PanelDeviceState DeviceState() const { return deviceState_; }
    void DeleteMeasurementRows();
    // Replaces the lines under "Status" (texts as shown, already translated);
    // the row's Index becomes -1.
    void SetStatusLines(const QStringList& lines);

    void BeginUpdateBatch();
    void EndUpdateBatch();
    bool InUpdateBatch() const { return batchDepth_ > 0; }
    // The texts the model translates itself (top rows, device row) changed
    // language: views redraw them.
    void Retranslate();

    // Invalid until CreateTopRows.
    QModelIndex DeviceRowIndex() const { return topIndex(kDeviceRow); }
    QModelIndex LogRowIndex() const { return topIndex(kLogRow); }
    QModelIndex StatusRowIndex() const { return topIndex(kStatusRow); }
    // The row's record with its texts as they would be drawn now.
    PanelRow RowAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static constexpr int kColumnCount = 3;

signals:
    // A batch opened (true) or the outermost one closed (false).
    void updateBatchChanged(bool open);

private:
    enum TopRow { kDeviceRow = 0, kLogRow = 1, kStatusRow = 2, kTopRowCount = 3 };

    struct TopRowRecord
    {
        PanelRow row;
        std::vector<PanelRow> children;
    };

    // What a repaint last announced of a row, so the next one announces only
    // the rows whose cells changed: the link asks for a repaint with every
    // request, and one answer changes one value.
    struct AnnouncedCells
    {
        QString text0;
        QString text1;
        QString text2;
        bool outputOn = false;
        bool operator==(const AnnouncedCells&) const = default;
    };

    QModelIndex topIndex(int row) const;
    // The row behind an index, its texts refreshed from the link; null for
    // an index of no row.
    PanelRow* refreshedRow(const QModelIndex& index) const;
    TParametr* dataEntryOf(const PanelRow& row) const;
    PanelLinkState linkState() const;
    QString deviceText() const;
    QVariant fontFor(const CellLook& look) const;

    void rebuildMeasurementRows(int channelIndex);
    void replaceChildren(TopRow top, std::vector<PanelRow> rows);
    void showLogLines();
    void announceRepaint();
    AnnouncedCells cellsNow(const QModelIndex& index) const;
    void forgetAnnounced();

    TDeviceNet& link_;
    const EventLog& log_;
    MeasurementNames names_;
    // mutable: a row's texts are produced when a view asks for them
    mutable std::vector<TopRowRecord> top_;
    PanelDeviceState deviceState_ = PanelDeviceState::PressConnect;
    int batchDepth_ = 0;
    std::vector<AnnouncedCells> announced_; // per measurement row
    AnnouncedCells announcedDevice_;
    PanelLinkState announcedLink_;
    bool announceEveryRow_ = true;
};
