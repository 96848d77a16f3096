/*
 * Returns a copy of text with each oldChar swapped for newChar.
 */
#include "util/TextUtils.h"

QString ReplaceChar(const QString& text, QChar oldChar, QChar newChar)
{
    QString result = text;
    result.replace(oldChar, newChar);
    return result;
}
