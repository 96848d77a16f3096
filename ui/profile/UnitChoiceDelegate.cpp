/*
 * Supplies the channel grid's unit editor: an editable combo box filled with UnitChoices(), whose
 * line edit accepts short typed text or any whole choice, and which moves the model's EditRole
 * text in and out.
 */
#include "ui/profile/UnitChoiceDelegate.h"

#include "app/ProfileDialogRules.h"
#include "util/Translate.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

UnitTextValidator::UnitTextValidator(QStringList choices, int maxLength, QObject* parent)
    : QValidator(parent), choices_(std::move(choices)), maxLength_(maxLength)
{
}

QValidator::State UnitTextValidator::validate(QString& input, int&) const
{
    // Example, with a limit of four: "bar" and "l/mi" pass by length and "l/min" passes as a
    // choice, while a longer text is Intermediate only while it begins some choice, so "l/mix" is
    // Invalid.
    if (input.size() <= maxLength_ || choices_.contains(input))
        return Acceptable;
    // on the way to a longer choice
    for (const QString& choice : choices_)
        if (choice.startsWith(input))
            return Intermediate;
    return Invalid;
}

UnitChoiceDelegate::UnitChoiceDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* UnitChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text is not added to the list; it stays as the edit text, which currentText() hands to
    // setModelData.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(UnitChoices());
    combo->setMaxVisibleItems(int(UnitChoices().size()));
    combo->lineEdit()->setValidator(new UnitTextValidator(UnitChoices(), kUnitMaxLength, combo));
    // "m" typed stays "m": a case-blind completion would offer "MPa"
    combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    combo->setAccessibleName(Tr("Jednostka"));
    // a unit picked from the list is taken at once
    return combo;
}

void UnitChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    const QString unit = index.data(Qt::EditRole).toString();
    // A unit not in the list gives -1, which clears the selection; setEditText then still shows
    // the stored text.
    const int item = combo->findText(unit, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(item);
    combo->setEditText(unit);
}

void UnitChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const
{
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}
