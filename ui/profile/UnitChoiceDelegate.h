// The editor of the channel grid's unit column: an editable drop-down of the
// usual units. Typed units are held to the instrument's four characters;
// a unit chosen from the list is taken whole (the list holds "l/min").
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>
#include <QValidator>

// Accepts a text of at most maxLength characters, or one of the choices.
class UnitTextValidator : public QValidator
{
    Q_OBJECT
public:
    UnitTextValidator(QStringList choices, int maxLength, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    QStringList choices_;
    int maxLength_;
};

class UnitChoiceDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit UnitChoiceDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
