// Paints the cells of the measurement panel from the model's roles: the cell
// fill over the panel's background, the grid, the output icon and the text
// in the colour and font the model chose. It decides nothing about a cell.
// Selection is never drawn; keyboard focus is, while the view says so.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace PanelColours {
inline const QColor kBackground(0x12, 0x16, 0x1D);
inline const QColor kCellFill(0x19, 0x19, 0x19);
inline const QColor kGrid(0x33, 0x3F, 0x4D);
inline const QColor kKeyboardFocus(0x5C, 0x9D, 0xE0);
} // namespace PanelColours

class PanelDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kIconSize = 19;

    // The current cell is outlined only while the user moves by keyboard.
    void setFocusShown(bool shown) { focusShown_ = shown; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool focusShown_ = false;
};
