/*
 * Serves a two-level tree over the link's channel 0 and the event log. Three fixed top rows
 * (device, log, status) hold the measurement rows, the log lines and the status lines. Row texts
 * are refreshed from the link on every fetch through refreshedRow, and cell looks come from the
 * PanelCells functions. Internal ids encode the level: 0 for top rows, and the top row + 1 for
 * children. Repaint requests go through announceRepaint, which compares each row with what was
 * last announced and signals only the rows that changed. Until CreateTopRows has run, most methods
 * return early. A batch holds back per-cell signals and ends with a single layout change.
 */
#include "ui/panel/PanelModel.h"

#include "app/EventLog.h"
#include "link/TDeviceNet.h"
#include "model/TParametr.h"
#include "util/Translate.h"

#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QSize>

namespace {

// The panel shows the link's one channel.
constexpr int kShownChannel = 0;
// Top rows carry internal id 0; a child carries its top row + 1.
constexpr quintptr kTopRowId = 0;

const QString kDefaultFontFamily = QStringLiteral("Tahoma");

// The large value digits: a seven-segment display font when one is
// installed (Debian's fonts-dseg), a monospace font otherwise.
QString digitsFontFamily()
{
    // The static lambda runs once per process, so a font installed after the first use is not
    // seen.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        // The two named families come first, any other DSEG7 family next, and the system's fixed
        // font last.
        for (const QString& preferred :
             {QStringLiteral("DSEG7 Classic"), QStringLiteral("DSEG7 Modern")})
            if (installed.contains(preferred))
                return preferred;
        for (const QString& name : installed)
            if (name.startsWith(QLatin1String("DSEG7")))
                return name;
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

const QIcon& outputIcon(bool on)
{
    // Both icons are built at the first call and kept for the life of the process.
    static const QIcon off(QStringLiteral(":/panel/icons/output-off.svg"));
    static const QIcon onIcon(QStringLiteral(":/panel/icons/output-on.svg"));
    return on ? onIcon : off;
}

} // namespace

PanelModel::PanelModel(TDeviceNet& link, const EventLog& log, const TinifilePlus* mainSettings,
                       QObject* parent)
    : QAbstractItemModel(parent), link_(link), log_(log), names_(mainSettings)
{
    // rebuildMeasurementRows filters out other channels itself.
    connect(&link_, &TDeviceNet::measurementRowsChanged, this, &PanelModel::rebuildMeasurementRows);
    connect(&link_, &TDeviceNet::channelCaptionChanged, this, [this](int channelIndex) {
        if (channelIndex == kShownChannel)
            SetDeviceState(PanelDeviceState::Identified);
    });
    connect(&link_, &TDeviceNet::repaintRequested, this, &PanelModel::announceRepaint);
    connect(&log_, &EventLog::ScreenLinesChanged, this, &PanelModel::showLogLines);
}

// --- rows ---------------------------------------------------------------------------

void PanelModel::CreateTopRows()
{
    // Repeated calls do nothing, so the top rows are inserted only once.
    if (!top_.empty())
        return;
    // The batch around the insertion and the first log lines keeps SetDeviceState and the other
    // announcers quiet; views get one layout change at the end.
    BeginUpdateBatch();
    beginInsertRows({}, 0, kTopRowCount - 1);
    top_.resize(kTopRowCount);
    top_[kDeviceRow].row.Index = PanelRows::kDevice;
    top_[kLogRow].row.Index = PanelRows::kTextOnly;
    top_[kStatusRow].row.Index = PanelRows::kStatusAtCreation;
    endInsertRows();
    showLogLines();
    EndUpdateBatch();
}

void PanelModel::SetDeviceState(PanelDeviceState state)
{
    deviceState_ = state;
    // The state is stored even before the top rows exist or during a batch; the next fetch, or the
    // layout change that ends the batch, shows it.
    if (top_.empty() || InUpdateBatch())
        return;
    emit dataChanged(topIndex(kDeviceRow), index(kDeviceRow, kColumnCount - 1));
}

void PanelModel::DeleteMeasurementRows()
{
    replaceChildren(kDeviceRow, {});
    // The announced snapshot no longer matches the rows, so the next repaint re-announces
    // everything.
    forgetAnnounced();
}

void PanelModel::SetStatusLines(const QStringList& lines)
{
    if (top_.empty())
        return;
    top_[kStatusRow].row.Index = PanelRows::kTextOnly;
    std::vector<PanelRow> rows;
    rows.reserve(std::size_t(lines.size()));
    for (const QString& line : lines)
        rows.push_back({line, {}, {}, PanelRows::kTextOnly, 0});
    replaceChildren(kStatusRow, std::move(rows));
}

void PanelModel::rebuildMeasurementRows(int channelIndex)
{
    // Other channels and an empty channel list are ignored, and the old children stay in place.
    if (channelIndex != kShownChannel || link_.ch.empty())
        return;
    std::vector<PanelRow> rows;
    const int count = link_.channel(kShownChannel).NrOfData();
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("-"), {}, {}, i, PanelRows::kMeasurementKind});
    replaceChildren(kDeviceRow, std::move(rows));
    // Names are dropped so a rename in the settings between connections takes effect.
    names_.Forget(); // a new connection reads the names again
    forgetAnnounced();
}

void PanelModel::replaceChildren(TopRow top, std::vector<PanelRow> rows)
{
    if (top_.empty())
        return;
    const QModelIndex parent = topIndex(top);
    std::vector<PanelRow>& children = top_[std::size_t(top)].children;
    // Removal and insertion are two separate begin/end pairs, and an empty old or new list skips
    // its step, so an empty range is never signalled.
    if (!children.empty()) {
        beginRemoveRows(parent, 0, int(children.size()) - 1);
        children.clear();
        endRemoveRows();
    }
    if (!rows.empty()) {
        beginInsertRows(parent, 0, int(rows.size()) - 1);
        children = std::move(rows);
        endInsertRows();
    }
}

// The lines under "Log" follow the log's screen lines with the fewest
// changes: the oldest lines that have gone are removed, new ones appended,
// so a view keeps its place while the log scrolls.
void PanelModel::showLogLines()
{
    if (top_.empty())
        return;
    const QStringList& lines = log_.ScreenLines();
    std::vector<PanelRow>& shown = top_[kLogRow].children;
    // Tells whether the shown rows left after dropping the first `gone` ones match the start of
    // the log's lines.
    const auto remainderStartsLines = [&](std::size_t gone) {
        const std::size_t kept = shown.size() - gone;
        if (kept > std::size_t(lines.size()))
            return false;
        for (std::size_t k = 0; k < kept; ++k)
            if (shown[gone + k].Text0 != lines[qsizetype(k)])
                return false;
        return true;
    };
    std::size_t gone = 0;
    // This finds the smallest number of leading rows to drop. Example: shown A B C with lines B C
    // D: gone 0 fails (A is not B), gone 1 matches, so A is removed and D appended. If nothing
    // matches, all shown rows are removed and every line is appended.
    while (gone < shown.size() && !remainderStartsLines(gone))
        ++gone;

    const QModelIndex parent = topIndex(kLogRow);
    if (gone > 0) {
        beginRemoveRows(parent, 0, int(gone) - 1);
        shown.erase(shown.begin(), shown.begin() + qsizetype(gone));
        endRemoveRows();
    }
    const qsizetype first = qsizetype(shown.size());
    if (first < lines.size()) {
        beginInsertRows(parent, int(first), int(lines.size()) - 1);
        for (qsizetype i = first; i < lines.size(); ++i)
            shown.push_back({lines[i], {}, {}, PanelRows::kLogLine, 0});
        endInsertRows();
    }
}

// --- batches and refreshes ------------------------------------------------------------

void PanelModel::BeginUpdateBatch()
{
    // Batches nest: only the outermost Begin and End emit updateBatchChanged.
    if (batchDepth_++ == 0)
        emit updateBatchChanged(true);
}

void PanelModel::EndUpdateBatch()
{
    // An End without a matching Begin is ignored once the depth is 0.
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    // Nothing moved: one layout change makes views fetch every row again.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
    forgetAnnounced();
    emit updateBatchChanged(false);
}

PanelModel::AnnouncedCells PanelModel::cellsNow(const QModelIndex& index) const
{
    const PanelRow* row = refreshedRow(index);
    if (!row)
        return {};
    const TParametr* p = index.internalId() == kTopRowId ? nullptr : dataEntryOf(*row);
    // The output state is part of the snapshot because the icon can change while the texts stay
    // the same.
    const bool outputOn = p && p->typ == ParType::ptOutputState && OutputIsOn(*p);
    return {row->Text0, row->Text1, row->Text2, outputOn};
}

// The next repaint announces every row again (rows rebuilt, batch ended).
void PanelModel::forgetAnnounced()
{
    announceEveryRow_ = true;
}

void PanelModel::announceRepaint()
{
    if (top_.empty() || InUpdateBatch())
        return;
    // A changed link state recolours every row.
    const PanelLinkState link = linkState();
    // The link state sets every row's colour, so any change to it re-announces all rows.
    const bool everyRow = announceEveryRow_ || link != announcedLink_;
    announcedLink_ = link;
    announceEveryRow_ = false;

    const QModelIndex device = topIndex(kDeviceRow);
    if (AnnouncedCells cells = cellsNow(device); everyRow || cells != announcedDevice_) {
        announcedDevice_ = std::move(cells);
        emit dataChanged(device, index(kDeviceRow, kColumnCount - 1));
    }
    const int count = int(top_[kDeviceRow].children.size());
    // After a rebuild through this model announceEveryRow_ is set, so the contents of newly added
    // entries do not decide anything.
    announced_.resize(std::size_t(count));
    int first = -1; // of the run of changed rows being gathered
    // The loop runs one step past the last row; that step has changed false and closes a run that
    // reaches the end. Example: of rows 0..4, rows 1, 2 and 4 changed, giving dataChanged for rows
    // 1..2 and then 4..4.
    for (int row = 0; row <= count; ++row) {
        bool changed = false;
        if (row < count) {
            AnnouncedCells cells = cellsNow(index(row, 0, device));
            changed = everyRow || cells != announced_[std::size_t(row)];
            announced_[std::size_t(row)] = std::move(cells);
        }
        if (changed && first < 0)
            first = row;
        if (!changed && first >= 0) {
            emit dataChanged(index(first, 0, device), index(row - 1, kColumnCount - 1, device));
            first = -1;
        }
    }
}

void PanelModel::Retranslate()
{
    if (top_.empty() || InUpdateBatch())
        return;
    // Only the top rows are signalled; their captions come from Tr each time they are fetched.
    emit dataChanged(topIndex(kDeviceRow), index(kTopRowCount - 1, kColumnCount - 1));
}

// --- cells ---------------------------------------------------------------------------

QString PanelModel::deviceText() const
{
    const QString device = Tr("Urządzenie") + QStringLiteral(": ");
    switch (deviceState_) {
    case PanelDeviceState::PressConnect:
        return Tr("Wciśnij Połącz");
    case PanelDeviceState::Waiting:
        return device + Tr("oczekiwanie na połączenie");
    case PanelDeviceState::Identified:
        return device + (link_.ch.empty() ? QString() : link_.channel(kShownChannel).name);
    case PanelDeviceState::NoCommunication:
        return Tr("Urządzenie: brak komunikacji");
    }
    // This is reached only for a value outside the listed states.
    return {};
}

TParametr* PanelModel::dataEntryOf(const PanelRow& row) const
{
    if (row.Index < 0 || link_.ch.empty())
        return nullptr;
    TChannel& channel = link_.channel(kShownChannel);
    // An index past the current list, when the list shrank before the rows were rebuilt, gives
    // null.
    return row.Index < channel.NrOfData() ? channel.data[std::size_t(row.Index)].get() : nullptr;
}

PanelLinkState PanelModel::linkState() const
{
    PanelLinkState state;
    state.exchangeFailed = !link_.ch.empty() && !link_.channel(kShownChannel).sReplay1.isEmpty();
    // Measurement counts as paused while configuring and until monitoring has started.
    state.measurementPaused = link_.configstart || !link_.monitstart;
    return state;
}

PanelRow* PanelModel::refreshedRow(const QModelIndex& index) const
{
    // Indexes that belong to another model are rejected.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    if (index.internalId() == kTopRowId) {
        PanelRow& row = top_[std::size_t(index.row())].row;
        switch (index.row()) {
        case kDeviceRow:
            row.Text0 = deviceText();
            row.Text1 = link_.ch.empty() ? QString() : link_.channel(kShownChannel).sReplay1;
            break;
        case kLogRow:
            row.Text0 = Tr("Log");
            break;
        case kStatusRow:
            row.Text0 = Tr("Status");
            break;
        }
        return &row;
    }
    // The internal id minus 1 picks the top row that holds this child.
    PanelRow& row = top_[std::size_t(index.internalId() - 1)].children[std::size_t(index.row())];
    if (IsMeasurementRow(row)) {
        if (TParametr* p = dataEntryOf(row))
            RefreshMeasurementTexts(row, *p, names_);
        else
            row.Text0 = row.Text1 = row.Text2 = QString(); // the list changed under the row
    }
    return &row;
}

PanelRow PanelModel::RowAt(const QModelIndex& index) const
{
    const PanelRow* row = refreshedRow(index);
    return row ? *row : PanelRow{};
}

QVariant PanelModel::fontFor(const CellLook& look) const
{
    QFont font(look.digits ? digitsFontFamily() : kDefaultFontFamily);
    // Outside the digits font, the sans-serif hint lets Qt pick a similar family when Tahoma is
    // missing.
    if (!look.digits)
        font.setStyleHint(QFont::SansSerif);
    // Pixel size applies when pointSize is 0: the top rows and the non-measurement lines.
    if (look.pointSize > 0)
        font.setPointSize(look.pointSize);
    else
        font.setPixelSize(look.pixelSize);
    font.setBold(look.bold);
    return font;
}

QVariant PanelModel::data(const QModelIndex& index, int role) const
{
    const PanelRow* row = refreshedRow(index);
    if (!row)
        return {};
    const int level = index.internalId() == kTopRowId ? 0 : 1;
    const int column = index.column();
    const TParametr* p = level == 1 ? dataEntryOf(*row) : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return column == 0 ? row->Text0 : column == 1 ? row->Text1 : row->Text2;
    case Qt::ForegroundRole:
        // Each role computes the look again from the current link state, so colours follow the
        // link without stored state.
        return LookOfCell(level, *row, p, column, linkState()).colour;
    case Qt::FontRole:
        return fontFor(LookOfCell(level, *row, p, column, linkState()));
    case Qt::TextAlignmentRole:
        return int((LookOfCell(level, *row, p, column, linkState()).alignRight ? Qt::AlignRight
                                                                               : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    case Qt::DecorationRole:
        if (HasOutputIcon(level, *row, p, column))
            return outputIcon(OutputIsOn(*p));
        return {};
    case Qt::SizeHintRole:
        // The width of 0 is unused; the delegate takes the width from the view.
        return QSize(0, RowHeight(level, *row));
    default:
        return {};
    }
}

// --- structure -----------------------------------------------------------------------

QModelIndex PanelModel::topIndex(int row) const
{
    return row < int(top_.size()) ? createIndex(row, 0, kTopRowId) : QModelIndex();
}

QModelIndex PanelModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= kColumnCount)
        return {};
    if (!parent.isValid())
        return row < int(top_.size()) ? createIndex(row, column, kTopRowId) : QModelIndex();
    // Only column 0 of a top row has children; asking under any other column gives none.
    if (parent.internalId() != kTopRowId || parent.column() != 0)
        return {};
    const auto& children = top_[std::size_t(parent.row())].children;
    // Example: a child of the log row (row 1) gets id 2, and parent() subtracts 1 to find row 1
    // again.
    return row < int(children.size()) ? createIndex(row, column, quintptr(parent.row()) + 1)
                                      : QModelIndex();
}

QModelIndex PanelModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kTopRowId)
        return {};
    // The parent index is always in column 0, matching the check in index() and rowCount().
    return createIndex(int(child.internalId() - 1), 0, kTopRowId);
}

int PanelModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(top_.size());
    if (parent.internalId() != kTopRowId || parent.column() != 0)
        return 0;
    return int(top_[std::size_t(parent.row())].children.size());
}

int PanelModel::columnCount(const QModelIndex&) const
{
    return kColumnCount;
}

Qt::ItemFlags PanelModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
