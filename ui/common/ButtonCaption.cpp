/*
 * Builds a button's visible caption and its accessible name together, stripping the mnemonic
 * markers so a screen reader hears only the words, and sets an optional tool tip.
 */
#include "ui/common/ButtonCaption.h"

#include <QAbstractButton>

QString WithoutMnemonic(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A lone '&' at the very end has no following character, so it is kept: "Save&" stays
        // "Save&".
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i; // "&x" shows x, "&&" shows one "&"
        plain += caption[i];
    }
    return plain;
}

void SetButtonCaption(QAbstractButton* button, const QString& caption, const QString& hint)
{
    button->setText(caption);
    button->setAccessibleName(WithoutMnemonic(caption));
    if (!hint.isEmpty())
        button->setToolTip(hint);
}
