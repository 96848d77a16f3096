// Keyboard mnemonics for labelled fields whose captions are translated at
// run time: the caption's words stay as they are, and an "&" goes before
// the first letter that no earlier label of the window uses yet, so
// Alt+letter reaches every field in either language.
#pragma once

#include <QList>
#include <QString>

class QLabel;

// Shows the caption on the label (an "&" in it stays a plain "&") and makes
// it the accessible name of the label's buddy.
void SetFieldCaption(QLabel* label, const QString& caption);

// Gives the labels mnemonics in this order, from the captions last set with
// SetFieldCaption. Letters in reserved are left to other controls.
void AssignMnemonics(const QList<QLabel*>& labels, const QString& reserved = QString());

// The caption with an "&" before its mnemonic letter, for a label or a button.
QString CaptionWithMnemonic(const QString& caption, QString& usedLetters);
