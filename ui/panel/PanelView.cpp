/*
 * A tree view over PanelModel whose cells PanelDelegate paints and whose columns start at
 * kColumnWidths. When the model inserts rows, the view spans log and status lines across the row
 * and opens a top row that gets its first children. Painting adds the vertical grid lines below
 * the last row and fills the indentation like a cell. The mouse handlers share resizedColumn_,
 * resizeStartX_ and resizeStartWidth_: a left press near a grid line starts a drag, moves resize
 * that column, and the release ends it. The delegate's focus mark is shown after keyboard use and
 * hidden by a mouse press.
 */
#include "ui/panel/PanelView.h"

#include "ui/panel/PanelDelegate.h"
#include "ui/panel/PanelModel.h"
#include "util/Translate.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace {
// How near a grid line the pointer grabs it, and the narrowest column.
constexpr int kGrabDistance = 3;
constexpr int kMinimumColumnWidth = 24;
} // namespace

PanelView::PanelView(PanelModel* model, QWidget* parent)
    : QTreeView(parent), model_(model), delegate_(new PanelDelegate(this))
{
    setObjectName(QStringLiteral("VSTpnl"));
    setModel(model_);
    setItemDelegate(delegate_);
    setHeaderHidden(true);
    // Rows differ in height, so the view has to ask for each row's height instead of measuring
    // only the first.
    setUniformRowHeights(false);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Moves then arrive with no button held, which mouseMoveEvent needs to switch the cursor over
    // a grid line.
    viewport()->setMouseTracking(true); // the grid lines' cursor
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, PanelColours::kBackground);
    colours.setColor(QPalette::Window, PanelColours::kBackground);
    setPalette(colours);

    // Sections keep the widths set here or dragged by the user; the last column does not take up
    // the spare width.
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(kMinimumColumnWidth);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < PanelModel::kColumnCount; ++column)
        header()->resizeSection(column, kColumnWidths[column]);

    // The handler runs after the rows exist, so spanning and expanding can use the new rows'
    // indexes.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                spanTextLines(parent, first, last);
                expandOnFirstChildren(parent, first);
            });
    retranslate();
}

void PanelView::retranslate()
{
    setAccessibleName(Tr("Panel pomiarów"));
    model_->Retranslate();
}

void PanelView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QTreeView::changeEvent(event);
}

// A top row opens when it gets its first rows (measurements after an
// identification, the first log line, the status of a connect); a row the
// user closed stays closed while more lines arrive.
void PanelView::expandOnFirstChildren(const QModelIndex& parent, int first)
{
    // Only an insertion that starts at position 0 under a top row expands it; insertions at later
    // positions leave the row as the user set it.
    if (parent.isValid() && !parent.parent().isValid() && first == 0)
        expand(parent);
}

// Log and status lines have nothing in the other columns: their text may
// run across the whole row instead of being cut at the first column.
void PanelView::spanTextLines(const QModelIndex& parent, int first, int last)
{
    // Measurement rows under the device row keep their three separate cells.
    if (parent != model_->LogRowIndex() && parent != model_->StatusRowIndex())
        return;
    for (int row = first; row <= last; ++row)
        setFirstColumnSpanned(row, parent, true);
}

void PanelView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The vertical grid lines run on below the last row, down to the bottom.
    int rowsEnd = 0;
    // The walk follows indexBelow, which visits only rows that are shown, keeps the lowest bottom
    // edge, and stops once that edge reaches the viewport's bottom.
    for (QModelIndex row = model_->index(0, 0); row.isValid() && rowsEnd < viewport()->height();
         row = indexBelow(row))
        rowsEnd = std::max(rowsEnd, visualRect(row).bottom() + 1);
    // Rows that fill the viewport leave no space below them to rule.
    if (rowsEnd >= viewport()->height())
        return;
    QPainter painter(viewport());
    painter.setPen(PanelColours::kGrid);
    for (int column = 0; column < PanelModel::kColumnCount; ++column) {
        // x is the last pixel of each column. With widths 300, 170 and 80 and no horizontal
        // scroll, the lines fall at 299, 469 and 549.
        const int x = header()->sectionViewportPosition(column) + header()->sectionSize(column) - 1;
        painter.drawLine(x, rowsEnd, x, viewport()->height());
    }
}

void PanelView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // The indentation belongs to the first cell: filled and ruled like it.
    if (rect.height() <= 0)
        return;
    // The fill and the bottom rule go first, so the base class's expand and collapse buttons are
    // drawn on top of them.
    painter->fillRect(rect, PanelColours::kCellFill);
    painter->setPen(PanelColours::kGrid);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    QTreeView::drawBranches(painter, rect, index);
}

void PanelView::showKeyboardFocus(bool shown)
{
    // The viewport is repainted so that the delegate's new focus setting shows at once.
    delegate_->setFocusShown(shown);
    viewport()->update();
}

void PanelView::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Tab, Backtab or a shortcut shows the focus mark; a mouse click or window activation does
    // not.
    showKeyboardFocus(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                      reason == Qt::ShortcutFocusReason);
    QTreeView::focusInEvent(event);
    // Without a current index the arrow keys have nothing to move from, so the first top row
    // becomes current.
    if (!currentIndex().isValid() && model_->rowCount() > 0)
        setCurrentIndex(model_->index(0, 0));
}

void PanelView::keyPressEvent(QKeyEvent* event)
{
    // Any key shows the focus mark, and a mouse press hides it again.
    showKeyboardFocus(true);
    QTreeView::keyPressEvent(event);
}

int PanelView::columnEdgeAt(int x) const
{
    for (int column = 0; column < PanelModel::kColumnCount; ++column) {
        const int edge = header()->sectionViewportPosition(column) + header()->sectionSize(column);
        // The pointer grabs a line within kGrabDistance pixels on either side. A column 0 edge at
        // 300 is grabbed for x from 297 to 303, and the first matching column wins.
        if (std::abs(x - edge) <= kGrabDistance)
            return column;
    }
    return -1;
}

void PanelView::mousePressEvent(QMouseEvent* event)
{
    showKeyboardFocus(false);
    const int column = columnEdgeAt(event->position().toPoint().x());
    // Only the left button near a line starts a drag. The event is accepted and not passed on, so
    // the tree does not also take it as a click on a row.
    if (event->button() == Qt::LeftButton && column >= 0) {
        resizedColumn_ = column;
        resizeStartX_ = event->position().toPoint().x();
        resizeStartWidth_ = header()->sectionSize(column);
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void PanelView::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (resizedColumn_ >= 0) {
        header()->resizeSection(
            resizedColumn_, std::max(kMinimumColumnWidth, resizeStartWidth_ + x - resizeStartX_));
        // The grid lines below the rows come from paintEvent, so they need a repaint to follow the
        // new width.
        viewport()->update();
        event->accept();
        return;
    }
    if (columnEdgeAt(x) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
    QTreeView::mouseMoveEvent(event);
}

void PanelView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left release ends a drag; other buttons released during a drag go to the base class
    // and the drag continues.
    if (resizedColumn_ >= 0 && event->button() == Qt::LeftButton) {
        resizedColumn_ = -1;
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}
