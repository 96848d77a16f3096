/*
 * The editor keeps the stock item editor and, when it is a line edit, caps its length at
 * maxLength_.
 */
#include "ui/profile/NameLengthDelegate.h"

#include <QLineEdit>

NameLengthDelegate::NameLengthDelegate(int maxLength, QObject* parent)
    : QStyledItemDelegate(parent), maxLength_(maxLength)
{
}

QWidget* NameLengthDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Any other editor type is returned unchanged.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setMaxLength(maxLength_);
    return editor;
}
