// Windows-1250, the 8-bit code page of every text file this program shares
// with the Windows world and with the instruments' USB disks.
#pragma once

#include <QByteArray>
#include <QString>

namespace CodePage1250 {

// Bytes 0x00-0x7F are ASCII; the five bytes the code page leaves undefined
// decode to the C1 control of the same number, so any byte string survives a
// decode/encode round trip unchanged.
QString decode(const QByteArray& bytes);

// Characters the code page cannot hold become '?'.
QByteArray encode(const QString& text);

} // namespace CodePage1250
