/*
 * Resolves a reported type code to a type name through the INI table at filename plus ".cfg",
 * storing the name in sNameDeviceID.
 */
#include "model/DeviceIdTable.h"

#include "model/TDevice.h"
#include "util/TinifilePlus.h"

#include <QFileInfo>

bool TDevice::NameDeviceIDRead(const QString& filename, int id)
{
    const QString unknown = QLatin1String(DeviceIdTable::kUnknownType);
    const QString table = filename + QStringLiteral(".cfg");
    // A missing table and an unlisted code both give kUnknownType, so the result is false either
    // way.
    sNameDeviceID = QFileInfo::exists(table)
                        ? TinifilePlus(table).ReadString(QLatin1String(DeviceIdTable::kSection),
                                                         QString::number(id), unknown)
                        : unknown;
    return sNameDeviceID != unknown;
}
