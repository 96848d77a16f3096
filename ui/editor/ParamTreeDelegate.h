// Draws the rows of the parameter tree from their markup (a QTextDocument
// per row, the tree's images as its resources), finds the value link under
// a point, and edits a value in place: a line edit for "EDIT" links, a list
// for "MENU" links. "CUSTOM" links get no in-place editor here; the window
// opens its popup editors for them. An editor's result goes to the model's
// value entry (ParamTreeModel::UpdateValue).
//
// A value link is drawn in its row's colour and underlined, so a changed
// (red) row shows its value red too; an empty value is drawn as "?". The no-editor colour of the
// markup is too dark for the dark theme and is drawn as a readable muted blue.
#pragma once

#include "ui/editor/ParamMarkup.h"

#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>

class QTextDocument;

class ParamTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 32;

    explicit ParamTreeDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The key of the value link under pos (viewport coordinates), empty for none.
    QString AnchorAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                     const QPoint& pos) const;
    // Where the row's value is shown, to the end of the row (viewport coordinates).
    QRect ValueRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    // The row's document laid out as it is painted; returns its top left
    // corner in viewport coordinates.
    QPointF Layout(QTextDocument& document, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;

    std::array<QPixmap, ParamMarkup::kRowImageCount> images_;
};
