/*
 * Turns an instrument's texts into the CR LF-ended lines it answers to names and group-names
 * reads, and parses fixed-width names and group-names messages back into InstrumentTexts. field()
 * extracts one fixed-width field, cuts it at its first zero byte and decodes it as Windows-1250.
 * Both apply functions validate the message length before touching any text.
 */
#include "sim/InstrumentTexts.h"

#include "util/CodePage1250.h"
#include "util/TextFiles.h"

#include <QStringList>

namespace TextMessages {

namespace {

// Every line ends in CR LF, the last one too: a master splitting the text
// into lines then keeps an empty last entry (an empty NetBIOS name).
QByteArray joinLines(const QStringList& lines)
{
    return TextFiles::encodeLines1250(lines);
}

// A fixed-width field: the text ends at the first fill byte.
QString field(const QByteArray& message, qsizetype position, int width)
{
    // A field running past the end of the message comes out shorter or empty, and one without a
    // zero byte keeps its full width.
    QByteArray bytes = message.mid(position, width);
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return CodePage1250::decode(bytes);
}

} // namespace

QByteArray channelNamesText(const InstrumentTexts& texts)
{
    QStringList lines;
    for (const ChannelText& channel : texts.channels)
        lines << channel.name << channel.unit;
    lines << texts.netBiosName;
    return joinLines(lines);
}

QByteArray groupNamesText(const InstrumentTexts& texts)
{
    QStringList lines;
    for (const IniText& text : texts.iniTexts)
        lines << text.value;
    return joinLines(lines);
}

bool applyNamesMessage(InstrumentTexts& texts, const QByteArray& message)
{
    constexpr int channelWidth = kNameWidth + kUnitWidth;
    // The channel part must be a whole number of 20-byte entries: two channels need 2*20+16 = 56
    // bytes, and 57 is rejected.
    const qsizetype channelBytes = message.size() - kNetBiosWidth;
    if (channelBytes < 0 || channelBytes % channelWidth != 0)
        return false;
    const qsizetype count = channelBytes / channelWidth;
    for (qsizetype n = 0; n < count && n < texts.channels.size(); ++n) {
        const qsizetype position = n * channelWidth;
        texts.channels[n].name = field(message, position, kNameWidth);
        texts.channels[n].unit = field(message, position + kNameWidth, kUnitWidth);
    }
    // The NetBIOS name starts right after the last channel entry, even when that entry was
    // ignored.
    texts.netBiosName = field(message, channelBytes, kNetBiosWidth);
    return true;
}

bool applyGroupNamesMessage(InstrumentTexts& texts, const QByteArray& message)
{
    qsizetype total = 0;
    for (const IniText& text : texts.iniTexts)
        total += std::max(text.size, 0);
    if (total != message.size())
        return false;
    qsizetype position = 0;
    for (IniText& text : texts.iniTexts) {
        const int width = std::max(text.size, 0);
        // Fields follow each other in the order of iniTexts, with no separators.
        text.value = field(message, position, width);
        position += width;
    }
    return true;
}

} // namespace TextMessages
