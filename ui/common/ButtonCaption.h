// A button's caption as the user sees it and as the desktop's
// accessibility interface names it: the text may carry a mnemonic ("&Zapisz"
// underlines Z), the accessible name is the caption's words alone.
#pragma once

#include <QString>

class QAbstractButton;

// The caption without its mnemonic marker: "&Zapisz" -> "Zapisz", "A && B"
// -> "A & B".
QString WithoutMnemonic(const QString& caption);

// Text, accessible name and, when hint is not empty, tool tip of a button.
void SetButtonCaption(QAbstractButton* button, const QString& caption,
                      const QString& hint = QString());
