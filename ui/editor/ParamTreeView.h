// The parameter tree's view: rows of fixed height drawn by the delegate,
// whole-row selection, and the value links opened by mouse or keyboard. A
// click on a value link, or Enter on a row, asks for the row's value to be
// edited (valueLinkActivated); the window decides which editor opens.
// Arrows move between rows; Escape in an open editor cancels it.
#pragma once

#include <QTreeView>

class ParamTreeDelegate;
class ParamTreeFilter;
class ParamTreeModel;

class ParamTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit ParamTreeView(QWidget* parent = nullptr);

    ParamTreeDelegate* Delegate() const { return delegate_; }
    // Shows the tree model through the search filter (ParamTreeFilter).
    void SetTreeModel(ParamTreeModel* model);
    ParamTreeModel* TreeModel() const { return treeModel_; }
    ParamTreeFilter* Filter() const { return filter_; }
    // Indexes of the tree model and of the view, one into the other.
    QModelIndex ViewIndex(const QModelIndex& treeIndex) const;
    QModelIndex TreeIndex(const QModelIndex& viewIndex) const;
    // Where the value of the row is shown, in global coordinates.
    QRect ValueRectOnScreen(const QModelIndex& index) const;
    // The key of the value link at pos (viewport coordinates), empty for none.
    QString AnchorAt(const QPoint& pos) const;
    // Opens the delegate's in-place editor for the row.
    bool EditInPlace(const QModelIndex& index);

signals:
    void valueLinkActivated(const QModelIndex& index);
    void rowClicked(const QModelIndex& index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStyleOptionViewItem OptionFor(const QModelIndex& index) const;

    ParamTreeDelegate* delegate_;
    ParamTreeModel* treeModel_ = nullptr;
    ParamTreeFilter* filter_ = nullptr;
};
