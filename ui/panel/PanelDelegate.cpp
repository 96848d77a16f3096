/*
 * Paints every panel cell by hand from the model's roles. It draws the fill and grid lines first,
 * then an optional icon at the edge the text is aligned to, then the elided text in the space that
 * is left, and last a focus outline. Row height comes only from the model's size hint, so a zero
 * height means the cell is never painted.
 */
#include "ui/panel/PanelDelegate.h"

#include <QIcon>
#include <QPainter>

namespace {
constexpr int kTextPadding = 6;
constexpr int kIconGap = 4;
} // namespace

void PanelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    const QRect cell = option.rect;
    // Rows that RowHeight set to 0 are skipped here, so nothing at all is drawn for them.
    if (cell.height() <= 0)
        return;
    // save and restore keep the pen, brush and font changes below from leaking into the next cell
    // the view paints.
    painter->save();
    painter->fillRect(cell, PanelColours::kCellFill);
    painter->setPen(PanelColours::kGrid);
    // Only the bottom and right edges are drawn; the neighbouring cells supply the top and left
    // lines, so each grid line is drawn once.
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->drawLine(cell.topRight(), cell.bottomRight());

    QRect content = cell.adjusted(kTextPadding, 0, -kTextPadding, -1);
    const bool right =
        Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()).testFlag(Qt::AlignRight);
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QIcon>()) {
        const QIcon icon = decoration.value<QIcon>();
        // Example: content.right() 100 with a 19-pixel icon gives left 82; the text then ends at
        // 77, which leaves the 4-pixel gap.
        const int left = right ? content.right() + 1 - kIconSize : content.left();
        const QRect iconRect(left, content.top() + (content.height() - kIconSize) / 2, kIconSize,
                             kIconSize);
        icon.paint(painter, iconRect);
        if (right)
            content.setRight(iconRect.left() - 1 - kIconGap);
        else
            content.setLeft(iconRect.right() + 1 + kIconGap);
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QVariant font = index.data(Qt::FontRole);
        painter->setFont(font.canConvert<QFont>() ? font.value<QFont>() : option.font);
        const QVariant colour = index.data(Qt::ForegroundRole);
        painter->setPen(colour.canConvert<QColor>() ? colour.value<QColor>()
                                                    : option.palette.color(QPalette::Text));
        // The text is cut to the width left over after the icon.
        const QString shown =
            painter->fontMetrics().elidedText(text, Qt::ElideRight, content.width());
        painter->drawText(content, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                          shown);
    }

    if (focusShown_ && option.state.testFlag(QStyle::State_HasFocus)) {
        painter->setPen(PanelColours::kKeyboardFocus);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize PanelDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize hint = index.data(Qt::SizeHintRole).toSize();
    // The width follows the view; a missing size hint gives height 0 and so hides the row.
    return {option.rect.width(), hint.isValid() ? hint.height() : 0};
}
