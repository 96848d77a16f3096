/*
 * Builds byte messages from device texts. FixedWidthField encodes and pads each field, and the two
 * message builders lay fields end to end with no separators, so a receiver finds each field by its
 * offset alone.
 */
#include "model/NamesMessages.h"

#include "model/ConfigFolder.h"
#include "model/TDevice.h"
#include "util/CodePage1250.h"

#include <algorithm>

namespace {

constexpr char kUdpNamesWord[] = "NamesWr";

// The UDP instruments show "*" for the degree sign and take "?" as a
// placeholder of their own, so both are sent in the instrument's spelling.
QString UdpUnit(QString unit)
{
    // The swap happens before encoding, so the 4-byte unit width counts the converted text.
    unit.replace(QStringLiteral("°"), QStringLiteral("*"));
    unit.replace(u'?', u'^');
    return unit;
}

} // namespace

QByteArray FixedWidthField(const QString& text, int width)
{
    // A negative width acts as 0 and gives an empty field. Longer text is cut by bytes: a 20-byte
    // name in a 16-byte field loses its last 4 bytes.
    const int size = std::max(width, 0);
    QByteArray field = CodePage1250::encode(text).left(size);
    field.append(QByteArray(size - field.size(), '\0'));
    return field;
}

QByteArray NetworkNamesMessage(const TDevice& device, int channels, NamesMessageForm form)
{
    QByteArray message;
    if (form == NamesMessageForm::Udp)
        message = kUdpNamesWord;
    // Length is 20 bytes per channel plus 16, plus the 7-byte prefix over UDP; 8 channels over TCP
    // give 8*20+16 = 176 bytes.
    for (int n = 1; n <= channels; ++n) {
        QString name;
        QString unit;
        if (n <= device.NrOfData()) {
            const TParametr& d = *device.data[std::size_t(n - 1)];
            name = d.title.trimmed();
            unit = d.munit.trimmed();
        }
        if (form == NamesMessageForm::Udp)
            unit = UdpUnit(unit);
        message += FixedWidthField(name, kNamesMessageNameWidth);
        message += FixedWidthField(unit, kNamesMessageUnitWidth);
    }
    message += FixedWidthField(device.NetBiosName, kNamesMessageNetBiosWidth);
    return message;
}

QByteArray GroupNamesMessage(const TDevice& device)
{
    QByteArray message;
    for (const auto& p : device.par) {
        // Each field is as wide as the parameter's own size, so offsets follow the table order of
        // the INI kinds.
        if (ParKinds::Ini.contains(p->typ))
            message += FixedWidthField(NamesFileValue(*p), p->size);
    }
    return message;
}
