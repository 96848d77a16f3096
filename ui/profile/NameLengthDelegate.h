// The editor of the channel grid's name column: a line edit held to the
// instrument's name length.
#pragma once

#include <QStyledItemDelegate>

class NameLengthDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    NameLengthDelegate(int maxLength, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    int maxLength_;
};
