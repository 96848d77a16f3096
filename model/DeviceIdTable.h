// The identification table "dv_id.cfg" in the description folder: an INI
// file whose section "kod" maps the type code an instrument reports (in
// decimal, signed: codes from 32768 up appear negative) to its type name,
// the base name of its description file. TDevice::NameDeviceIDRead looks a
// code up; the link passes the folder + kBaseName.
#pragma once

namespace DeviceIdTable {

inline constexpr const char* kBaseName = "dv_id";
inline constexpr const char* kFileName = "dv_id.cfg";
inline constexpr const char* kSection = "kod";
// Type name of an instrument whose code the table does not list.
inline constexpr const char* kUnknownType = "nieznany";

} // namespace DeviceIdTable
