/*
 * A three-column table of channel number, name and unit whose rows SetRows replaces as a whole and
 * Rows reads back as name/unit pairs. SetName and SetUnit overwrite single cells of rows SetRows
 * created. The grid's height follows the row count, from one up to kVisibleRows rows.
 */
#include "ui/profile/ChannelNamesGrid.h"

#include "ui/profile/NameLengthDelegate.h"
#include "ui/profile/UnitChoiceDelegate.h"
#include "util/Translate.h"

#include <QHeaderView>
#include <QStyle>

ChannelNamesGrid::ChannelNamesGrid(QWidget* parent) : QTableWidget(0, 3, parent)
{
    setObjectName(QStringLiteral("grdChannels"));
    // Typed names are cut at kChannelNameMaxLength by the name editor.
    setItemDelegateForColumn(NameColumn, new NameLengthDelegate(kChannelNameMaxLength, this));
    setItemDelegateForColumn(UnitColumn, new UnitChoiceDelegate(this));
    // Tab moves focus out of the grid instead of from cell to cell.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    // Rows keep kRowHeight, which fitHeight's height sum relies on.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(LpColumn, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(UnitColumn, QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    Retranslate();
    fitHeight();
}

void ChannelNamesGrid::SetRows(const QVector<ChannelRow>& rows)
{
    // Clearing first drops every old item, so a row kept in the new count shows no text from the
    // previous list.
    setRowCount(0);
    setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        // Without ItemIsEditable, the number cell cannot be edited.
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        number->setTextAlignment(Qt::AlignCenter);
        setItem(row, LpColumn, number);
        setItem(row, NameColumn, new QTableWidgetItem(rows[row].name));
        setItem(row, UnitColumn, new QTableWidgetItem(rows[row].unit));
    }
    // An empty list leaves the grid with no current cell.
    if (!rows.isEmpty())
        setCurrentCell(0, NameColumn);
    fitHeight();
}

QVector<ChannelRow> ChannelNamesGrid::Rows() const
{
    QVector<ChannelRow> rows;
    for (int row = 0; row < rowCount(); ++row)
        rows.append({item(row, NameColumn)->text(), item(row, UnitColumn)->text()});
    return rows;
}

void ChannelNamesGrid::SetName(int row, const QString& name)
{
    // row must be a row that SetRows created, since the cell's item is used directly.
    item(row, NameColumn)->setText(name);
}

void ChannelNamesGrid::SetUnit(int row, const QString& unit)
{
    item(row, UnitColumn)->setText(unit);
}

void ChannelNamesGrid::Retranslate()
{
    setHorizontalHeaderLabels({Tr("Lp"), Tr("Nazwa kanału"), Tr("Jednostka")});
    setToolTip(Tr("Kliknij i edytuj nazwę kanału lub jednostkę "));
    setAccessibleName(Tr("Nazwa kanału") + QStringLiteral(" / ") + Tr("Jednostka"));
    setAccessibleDescription(toolTip().trimmed());
    // room for the unit editor with the longest unit of the list and its
    // arrow, or for the header, whichever is wider
    const int editorWidth = fontMetrics().horizontalAdvance(QStringLiteral("l/min")) +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 28;
    const int headerWidth =
        horizontalHeader()->fontMetrics().horizontalAdvance(Tr("Jednostka")) + 24;
    setColumnWidth(UnitColumn, std::max(editorWidth, headerWidth));
}

void ChannelNamesGrid::fitHeight()
{
    // Counts are held between 1 and kVisibleRows. An empty grid is one row high, and 12 rows give
    // the height of 8, with the rest scrolling.
    const int rows = std::min(std::max(rowCount(), 1), kVisibleRows);
    setFixedHeight(horizontalHeader()->sizeHint().height() + rows * kRowHeight + 2 * frameWidth());
}
