// The texts an instrument keeps beside its registers: the name and unit of
// every measurement channel, its NetBIOS name and the values of its text
// parameters (the INI kinds), and the byte layouts in which the family's
// masters read and write them over Modbus TCP and UDP. All 8-bit text on
// the wire is Windows-1250.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

struct ChannelText
{
    QString name;
    QString unit;
    friend bool operator==(const ChannelText&, const ChannelText&) = default;
};

// One text parameter: where the names file keeps it, its field width in the
// group-names message, and its value as text (a list choice as its number).
struct IniText
{
    QString section;
    QString key;
    int size = 0;
    QString value;
    friend bool operator==(const IniText&, const IniText&) = default;
};

struct InstrumentTexts
{
    QVector<ChannelText> channels;
    QString netBiosName;
    QVector<IniText> iniTexts;
    friend bool operator==(const InstrumentTexts&, const InstrumentTexts&) = default;
};

namespace TextMessages {

// Field widths of the names message.
inline constexpr int kNameWidth = 16;
inline constexpr int kUnitWidth = 4;
inline constexpr int kNetBiosWidth = 16;

// Answer to a names read: every channel's name and unit, then the NetBIOS
// name, one per line, each line ended by CR LF.
QByteArray channelNamesText(const InstrumentTexts& texts);
// Answer to a group-names read: the value of every text parameter, one per line.
QByteArray groupNamesText(const InstrumentTexts& texts);

// A names message: per channel a 16-byte name and a 4-byte unit, then the
// 16-byte NetBIOS name, each filled up with code 0. It may name fewer
// channels than the instrument has (the rest keep their texts) or more
// (the surplus is ignored). False, and nothing changed, when its length
// fits no channel count.
bool applyNamesMessage(InstrumentTexts& texts, const QByteArray& message);
// A group-names message: every text parameter's value in its field width,
// concatenated. False, and nothing changed, when the length does not match.
bool applyGroupNamesMessage(InstrumentTexts& texts, const QByteArray& message);

} // namespace TextMessages
