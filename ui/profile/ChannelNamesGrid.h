// The channel-names grid of the profile dialog: "Lp" (the channel number,
// read only), "Nazwa kanału" (at most 16 characters) and "Jednostka" (at
// most 4 characters typed, or a unit chosen from the list), 26 pixels a
// row. Arrow keys move between cells, F2 or typing edits, Tab leaves the
// grid.
#pragma once

#include "app/ProfileDialogRules.h"

#include <QTableWidget>

class ChannelNamesGrid : public QTableWidget
{
    Q_OBJECT
public:
    enum Column { LpColumn = 0, NameColumn = 1, UnitColumn = 2 };

    explicit ChannelNamesGrid(QWidget* parent = nullptr);

    void SetRows(const QVector<ChannelRow>& rows);
    QVector<ChannelRow> Rows() const;
    void SetName(int row, const QString& name);
    void SetUnit(int row, const QString& unit);

    void Retranslate();

    static constexpr int kRowHeight = 26;
    // Rows shown without scrolling; more rows scroll.
    static constexpr int kVisibleRows = 8;

private:
    void fitHeight();
};
