/*
 * Shows a ParamTreeModel through a ParamTreeFilter proxy, so the indexes this view uses are proxy
 * indexes; ViewIndex and TreeIndex convert between the two. Qt's own edit triggers are switched
 * off. Instead, a left click on a value link or Enter on the current row emits valueLinkActivated,
 * and EditInPlace opens the delegate's editor explicitly. Link hit-testing and value rectangles
 * come from the delegate, using the same style option it paints with.
 */
#include "ui/editor/ParamTreeView.h"

#include "ui/editor/ParamTreeDelegate.h"
#include "ui/editor/ParamTreeFilter.h"
#include "ui/editor/ParamTreeModel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int kIndentation = 19;
} // namespace

ParamTreeView::ParamTreeView(QWidget* parent)
    : QTreeView(parent), delegate_(new ParamTreeDelegate(this))
{
    setItemDelegate(delegate_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIndentation(kIndentation);
    setWordWrap(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setExpandsOnDoubleClick(true);
}

void ParamTreeView::SetTreeModel(ParamTreeModel* model)
{
    treeModel_ = model;
    // The filter is created once and reused when the tree model is replaced.
    if (!filter_)
        filter_ = new ParamTreeFilter(this);
    filter_->setSourceModel(model);
    setModel(filter_);
}

QModelIndex ParamTreeView::ViewIndex(const QModelIndex& treeIndex) const
{
    // Before SetTreeModel there is no filter, so the index is returned unchanged.
    return filter_ ? filter_->mapFromSource(treeIndex) : treeIndex;
}

QModelIndex ParamTreeView::TreeIndex(const QModelIndex& viewIndex) const
{
    return SourceRowOf(viewIndex).index;
}

QStyleOptionViewItem ParamTreeView::OptionFor(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    // The option takes the view's font, palette and state, and its rect is the row's visual rect,
    // so the delegate's geometry matches what it painted.
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return option;
}

QRect ParamTreeView::ValueRectOnScreen(const QModelIndex& index) const
{
    const QRect rect = delegate_->ValueRect(OptionFor(index), index);
    return QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

QString ParamTreeView::AnchorAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? delegate_->AnchorAt(OptionFor(index), index, pos) : QString();
}

bool ParamTreeView::EditInPlace(const QModelIndex& index)
{
    setCurrentIndex(index);
    // AllEditTriggers opens the editor even though the constructor set NoEditTriggers.
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

void ParamTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, so selection and the current index are updated before the
    // signals go out.
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return;
    emit rowClicked(index);
    // A click on a link emits rowClicked first and then valueLinkActivated.
    if (!AnchorAt(pos).isEmpty())
        emit valueLinkActivated(index);
}

void ParamTreeView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While an editor is open, Enter goes to the base class so the editor can handle it.
    // Otherwise, Enter on a valid current row asks for an edit and is consumed.
    if (enter && state() != QAbstractItemView::EditingState && currentIndex().isValid()) {
        emit valueLinkActivated(currentIndex());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}
