/*
 * Decodes names text as Windows-1250 and splits it into lines.
 */
#include "comm/NamesText.h"

#include "util/CodePage1250.h"
#include "util/TextFiles.h"

QStringList NamesTextLines(const QByteArray& text)
{
    return TextFiles::splitLines(CodePage1250::decode(text));
}
