// What one cell of the measurement panel shows, decided without widgets: the
// record behind every row (PanelRow), the texts of a measurement row taken
// from its data entry when it is drawn, and the colour and font of a cell.
//
// A measurement row's texts are refreshed from the channel's data entry each
// time they are asked for, so the row never holds a value of its own; a unit
// of "?" keeps what the unit column showed before.
#pragma once

#include <QColor>
#include <QHash>
#include <QString>

class TinifilePlus;
class TParametr;

struct PanelRow
{
    QString Text0;
    QString Text1;
    QString Text2;
    // 0 or more: position in the channel's data list; -2 the device row;
    // -1 and -3 rows that only show Text0.
    qint32 Index = 0;
    // 1 for measurement rows, 0 for every other row.
    quint8 Kind = 0;
};

namespace PanelRows {
inline constexpr qint32 kDevice = -2;
inline constexpr qint32 kTextOnly = -1;
inline constexpr qint32 kLogLine = -3;
inline constexpr qint32 kStatusAtCreation = -3;
inline constexpr quint8 kMeasurementKind = 1;
// The value text of the reserved value 30999: a channel the instrument hides.
inline const QString kHiddenValueText = QStringLiteral("    ");
} // namespace PanelRows

inline bool IsMeasurementRow(const PanelRow& row)
{
    return row.Index >= 0 && row.Kind == PanelRows::kMeasurementKind;
}

// The measurements' display names of the main settings file: [Nazwy]
// "nazwa" + N, default "Pomiar" + N (also without a settings file). Each
// name is read once and kept until Forget(): the panel asks at every
// repaint, and the program never writes these keys while it runs.
class MeasurementNames
{
public:
    explicit MeasurementNames(const TinifilePlus* mainSettings) : settings_(mainSettings) {}
    QString Name(int number) const;
    void Forget() { names_.clear(); }

private:
    const TinifilePlus* settings_;
    mutable QHash<int, QString> names_;
};

// Refreshes Text0..Text2 of a measurement row from its data entry p. A title
// that is empty or still "Pomiar" + N takes the name of measurement N and
// keeps it as p's title; a ptMeasure row shows "N) " before it.
void RefreshMeasurementTexts(PanelRow& row, TParametr& p, const MeasurementNames& names);

// How the link stands while a cell is drawn.
struct PanelLinkState
{
    bool exchangeFailed = false;    // the channel's sReplay1 is not empty
    bool measurementPaused = false; // configstart set, or monitstart not set

    bool operator==(const PanelLinkState&) const = default;
};

struct CellLook
{
    QColor colour;
    int pixelSize = 0; // the default font's size; 0 when pointSize is used
    int pointSize = 0;
    bool bold = false;
    bool digits = false; // the large value digits' font
    // Values of measurement rows line up on the right, so their decimal
    // points sit under each other.
    bool alignRight = false;
};

// The look of a cell in column 0..2 of a row at level 0 (top rows) or 1.
// p is the row's data entry, null for rows without one.
CellLook LookOfCell(int level, const PanelRow& row, const TParametr* p, int column,
                    const PanelLinkState& link);

// Whether the cell shows an output icon, and which one (true: on).
bool HasOutputIcon(int level, const PanelRow& row, const TParametr* p, int column);
bool OutputIsOn(const TParametr& p);

// The row's height: 0 hides a level-1 row whose value text is four spaces.
int RowHeight(int level, const PanelRow& row);
