/*
 * Decides what each panel cell shows from a row record, its data entry and the link state, without
 * touching widgets. MeasurementNames caches the settings' name for each measurement number, and
 * RefreshMeasurementTexts falls back on it only while a row's title is empty or still the default.
 * LookOfCell starts from the top-row or line defaults and then overrides them step by step for
 * measurement rows, so the checks further down win over the ones above.
 */
#include "ui/panel/PanelCells.h"

#include "app/SettingsKeys.h"
#include "model/ParType.h"
#include "model/TParametr.h"
#include "util/TinifilePlus.h"

namespace {

const QColor kTopRowColour(0xDF, 0xEF, 0xFF);
const QColor kLineColour(0xDF, 0xEF, 0xFF);
const QColor kFailedDeviceColour(0xFF, 0x00, 0x00);
const QColor kMeasurementColour(0x2C, 0xCD, 0x2C);
const QColor kOutputColour(0xFF, 0x00, 0x00);
const QColor kFailedMeasurementColour(0x80, 0x00, 0x00);
const QColor kPausedColour(0x33, 0x33, 0x33);

constexpr int kDefaultPixelSize = 13;
constexpr int kMeasurementPointSize = 10;
constexpr int kMeasureNamePointSize = 12;
constexpr int kLargeValuePointSize = 18;
constexpr int kValueColumn = 1;
constexpr int kRowHeight = 28;

const QString kUnitNone = QStringLiteral("-");
const QString kUnitKeep = QStringLiteral("?");
// The name a measurement has until someone names it; also the names' default.
const QString kDefaultNamePrefix = QStringLiteral("Pomiar");

} // namespace

// A cache miss reads [Nazwy] "nazwa"+N with "Pomiar"+N as the default, or takes that default when
// there is no settings file. Either result is cached, so a default also sticks until Forget().
// Example: number 3 without settings gives "Pomiar3".
QString MeasurementNames::Name(int number) const
{
    if (const auto known = names_.constFind(number); known != names_.cend())
        return *known;
    const QString fallback = kDefaultNamePrefix + QString::number(number);
    const QString name =
        settings_
            ? settings_->ReadString(SettingsKeys::Nazwy,
                                    QStringLiteral("nazwa") + QString::number(number), fallback)
            : fallback;
    names_.insert(number, name);
    return name;
}

void RefreshMeasurementTexts(PanelRow& row, TParametr& p, const MeasurementNames& names)
{
    // Index is the 0-based position in the data list, while numbers shown to the user start at 1,
    // so row 0 is measurement 1.
    const int number = row.Index + 1;
    row.Text0 = p.title;
    // Output-state rows get no value text; their value cell shows an icon instead (see
    // HasOutputIcon).
    row.Text1 = p.typ == ParType::ptOutputState ? QString() : p.vals();
    if (p.munit == kUnitNone)
        row.Text2.clear();
    else if (p.munit != kUnitKeep)
        row.Text2 = p.munit;
    // Only a title nobody has given yet is replaced, so a name taken from
    // the settings stays for the rest of the connection.
    if (row.Text0.isEmpty() || row.Text0 == kDefaultNamePrefix + QString::number(number)) {
        p.title = names.Name(number);
        row.Text0 = p.title;
    }
    // The prefix is added after the name has been stored in p.title, so the title itself never
    // carries "N) ". Example: row 4, a ptMeasure titled "Temp", shows "5) Temp".
    if (p.typ == ParType::ptMeasure)
        row.Text0 = QString::number(number) + QStringLiteral(") ") + row.Text0;
}

CellLook LookOfCell(int level, const PanelRow& row, const TParametr* p, int column,
                    const PanelLinkState& link)
{
    CellLook look;
    look.pixelSize = kDefaultPixelSize;
    if (level == 0) {
        look.bold = true;
        look.colour = row.Index == PanelRows::kDevice && link.exchangeFailed ? kFailedDeviceColour
                                                                             : kTopRowColour;
        return look;
    }
    look.colour = kLineColour;
    // Level-1 rows that are not measurements (log and status lines) keep the default pixel font in
    // the line colour.
    if (level != 1 || row.Kind != PanelRows::kMeasurementKind)
        return look;

    // A pixelSize of 0 tells the font builder to use pointSize instead.
    look.pixelSize = 0;
    look.alignRight = column == kValueColumn;
    look.colour = kMeasurementColour;
    look.pointSize = kMeasurementPointSize;
    if (p && ParKinds::Measurement.contains(p->typ)) {
        look.pointSize = column == kValueColumn ? kLargeValuePointSize : kMeasureNamePointSize;
        look.digits = column == kValueColumn;
    }
    if (p && p->typ == ParType::ptOutputState && column == kValueColumn) {
        look.colour = kOutputColour;
        look.pointSize = kLargeValuePointSize;
    }
    // Paused is checked after failed, so when both hold the paused colour is the one shown.
    if (link.exchangeFailed)
        look.colour = kFailedMeasurementColour;
    if (link.measurementPaused)
        look.colour = kPausedColour;
    return look;
}

bool HasOutputIcon(int level, const PanelRow& row, const TParametr* p, int column)
{
    // The Index >= 0 check keeps the device row and the text-only rows from ever getting an icon.
    return level == 1 && column == kValueColumn && row.Index >= 0 && p &&
           p->typ == ParType::ptOutputState;
}

bool OutputIsOn(const TParametr& p)
{
    // Any positive value counts as on; zero and negative values count as off.
    return p.val() > 0;
}

int RowHeight(int level, const PanelRow& row)
{
    // Only level-1 rows can be hidden; a top row with the same text keeps its height.
    return level == 1 && row.Text1 == PanelRows::kHiddenValueText ? 0 : kRowHeight;
}
