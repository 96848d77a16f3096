/*
 * Field captions go on labels with any "&" escaped, and each label keeps its plain caption in a
 * dynamic property. AssignMnemonics reads the plain caption back and marks each label's first
 * letter or digit that no earlier label or reserved letter took. Letters are compared in lower
 * case.
 */
#include "ui/profile/Mnemonics.h"

#include <QLabel>
#include <QVariant>

namespace {

constexpr const char* kCaptionProperty = "delvoPlainCaption";

QString escapedAmpersands(const QString& caption)
{
    QString text = caption;
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

QString CaptionWithMnemonic(const QString& caption, QString& usedLetters)
{
    QString text = escapedAmpersands(caption);
    // The scan runs over the escaped text; an "&&" pair is skipped because "&" is not a letter. A
    // caption with no free letter comes back with no mnemonic.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isLetterOrNumber() || usedLetters.contains(c.toLower()))
            continue;
        usedLetters += c.toLower();
        text.insert(i, u'&');
        return text;
    }
    return text;
}

void SetFieldCaption(QLabel* label, const QString& caption)
{
    label->setProperty(kCaptionProperty, caption);
    label->setText(escapedAmpersands(caption));
    if (QWidget* buddy = label->buddy())
        buddy->setAccessibleName(caption);
}

void AssignMnemonics(const QList<QLabel*>& labels, const QString& reserved)
{
    QString used = reserved.toLower();
    for (QLabel* label : labels) {
        const QString caption = label->property(kCaptionProperty).toString();
        label->setText(CaptionWithMnemonic(caption, used));
    }
}
