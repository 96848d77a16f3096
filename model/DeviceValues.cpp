/*
 * Copies a device's editable values out, puts them back while the table sizes still match,
 * compares channel units, and swaps other values in for a while through ScopedDeviceValues.
 * Capture and ApplyTo walk par and data by index, so an entry is matched only by its position.
 * SameShapeAs is the guard that keeps ApplyTo from indexing past either table.
 */
#include "model/DeviceValues.h"

#include "model/ConfigFolder.h"
#include "model/TDevice.h"

ParameterValue DeviceValues::CaptureParameter(const TParametr& p)
{
    ParameterValue value;
    value.tval = p.tval;
    value.text = p.text;
    value.shown = p.vals();
    // Only the INI kinds and NetBIOS get a namesValue; for every other kind it stays empty.
    if (ParKinds::Ini.contains(p.typ) || p.typ == ParType::ptNetBIOS)
        value.namesValue = NamesFileValue(p);
    value.changed = p.changed;
    return value;
}

DeviceValues DeviceValues::Capture(const TDevice& device)
{
    DeviceValues values;
    values.par.reserve(device.NrOfPar());
    for (const auto& p : device.par)
        values.par.append(CaptureParameter(*p));
    values.data.reserve(device.NrOfData());
    for (const auto& d : device.data)
        values.data.append({d->title, d->munit, d->changed});
    values.netBiosName = device.NetBiosName;
    return values;
}

bool DeviceValues::SameShapeAs(const TDevice& device) const
{
    return par.size() == device.NrOfPar() && data.size() == device.NrOfData();
}

bool DeviceValues::ApplyTo(TDevice& device) const
{
    if (!SameShapeAs(device))
        return false;
    // shown and namesValue are only read from a capture and are never written back into the
    // device.
    for (qsizetype i = 0; i < par.size(); ++i) {
        TParametr& p = *device.par[std::size_t(i)];
        p.tval = par[i].tval;
        p.text = par[i].text;
        p.changed = par[i].changed;
    }
    for (qsizetype i = 0; i < data.size(); ++i) {
        TParametr& d = *device.data[std::size_t(i)];
        d.title = data[i].title;
        d.munit = data[i].munit;
        d.changed = data[i].changed;
    }
    device.NetBiosName = netBiosName;
    return true;
}

bool SameUnit(const TDevice& device, const QString& a, const QString& b)
{
    const auto compared = [&device](QString unit) {
        unit = unit.trimmed();
        // Here every "*" counts as "°", so "*C" and "°C" compare equal, while the names-file
        // reader converts only the first star.
        if (device.degree != QStringLiteral("°"))
            unit.replace(u'*', QStringLiteral("°"));
        return unit;
    };
    return compared(a) == compared(b);
}

// own_ is captured before the new values go in, so the destructor can put back what the device
// held.
ScopedDeviceValues::ScopedDeviceValues(TDevice& device, const DeviceValues& values)
    : device_(device), own_(DeviceValues::Capture(device))
{
    applied_ = values.ApplyTo(device_);
}

ScopedDeviceValues::~ScopedDeviceValues()
{
    // When ApplyTo refused a shape mismatch, the device was never touched, so nothing is restored.
    if (applied_)
        own_.ApplyTo(device_);
}
