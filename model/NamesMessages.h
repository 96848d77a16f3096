// The byte layouts in which network instruments of the family take their
// texts: the names message (channel names and units, then the NetBIOS
// name; over UDP behind the "NamesWr" word) and, over Modbus TCP only, the
// group-names message (the values of the text parameters). Every field has
// a fixed width in bytes: the text in Windows-1250, cut to the width or
// filled up with code-0 bytes.
#pragma once

#include <QByteArray>
#include <QString>

class TDevice;

// Field widths of the names message.
inline constexpr int kNamesMessageNameWidth = 16;
inline constexpr int kNamesMessageUnitWidth = 4;
inline constexpr int kNamesMessageNetBiosWidth = 16;

enum class NamesMessageForm {
    Udp, // behind "NamesWr"; units carry "*" for "°" and "^" for "?"
    Tcp  // no prefix, units as they stand
};

// Windows-1250 bytes of the text, cut to `width` bytes or filled up with
// code 0 to it.
QByteArray FixedWidthField(const QString& text, int width);

// The names message for `channels` channels: channel N is data[N - 1] with
// its name (title) and unit (munit), both trimmed at both ends; a channel
// beyond the data table has an empty name and unit. The NetBIOS name is the
// device's NetBiosName as stored.
QByteArray NetworkNamesMessage(const TDevice& device, int channels, NamesMessageForm form);

// The group-names message: every text parameter (the INI kinds) in table
// order, its names-file value (NamesFileValue) in a field of its `size`.
QByteArray GroupNamesMessage(const TDevice& device);
