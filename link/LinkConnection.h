// Connecting the link to the instrument of a profile and disconnecting it:
// every step of the connect and disconnect sequences that is not about
// widgets, shared by every front end (main window, command-line tool). A
// window around them only enables and disables its buttons, sets the device
// row, fills the status rows from ConnectionStatusLines and reacts to the
// link's signals; it never writes the link's fields itself.
#pragma once

#include "app/ConnectionProfiles.h"
#include "link/TDeviceNet.h"

#include <memory>
#include <optional>

// The program's one link as it is created before any profile is chosen: one
// channel, a serial engine on port 1 at 2400 baud (a connect applies the
// profile's own transport), Modbus address 1, identification register 1,
// the record period 10 s.
std::unique_ptr<TDeviceNet> CreateProgramLink(QObject* owner, int monitIntervalMs,
                                              const QString& deviceCfgFolder, procAddLog addLog,
                                              const QString& lang, EngineOptions options = {});

// The profile "Połącz" connects to: the section of the profiles file. A
// section that is not there (removed from the file by hand after it was
// listed) shows "Brak konfiguracj" and gives nullopt; nothing is changed.
std::optional<ConnectionSettings> ProfileToConnect(const TinifilePlus& profilesIni,
                                                   const QString& section);

// The connect sequence: pauses the link and waits for the engine to be idle
// (busy cursor from here), resets the channel for a new connection (akp,
// counters, name, password protection state of the last instrument), takes
// the profile's type, addresses, profiles file and transport, looks up
// whether the catalogue marks the type "short" (catalogueFile: the data
// folder's devices.xml; its two complaints are shown and the connect goes
// on; empty: no look-up), and opens the engine.
//
// Opened: logs "Poprawne otwarcie portu", sets the monitoring timer to
// monitIntervalMs ([Konfiguracja] OkresM) but at least 300 ms and starts
// identification and polling; true. The busy cursor stays until the link's
// first notification (the front end's UM_MeasStep handler restores it).
//
// Not opened: a serial port's failure is shown here ("Wybrany port nie
// istnieje", "Wybrany port został otwarty przez inną aplikację", or the
// system's text, which is also logged after "Błąd otwarcia portu: "), a
// network engine has told its own; "Port zamknięty" is logged, the normal
// cursor returns; false.
bool PlugIn(TDeviceNet& link, const ConnectionSettings& profile, const QString& profilesFile,
            int monitIntervalMs, const QString& catalogueFile = QString());

// The disconnect sequence, safe in any state (also before any connect, after
// a transport was lost, during a transfer) and never throwing: stops the
// timers, pauses the link, stops the channel, ends a request still
// outstanding and any full read under way (configstart cleared; no
// UM_ParReadBreak follows), logs "Koniec monitorowania", closes the engine
// whatever its state (a Modbus TCP connect still under way included),
// logging "Port zamknięty" when it was open or "Błąd zamknięcia portu";
// the normal cursor returns.
void PlugOut(TDeviceNet& link) noexcept;
