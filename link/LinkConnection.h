// Connecting the link to the instrument of a profile and disconnecting it:
// the contract every front end (main window, command-line tool) follows.
#pragma once

#include "app/ConnectionProfiles.h"
#include "link/TDeviceNet.h"

#include <memory>

// The program's one link as it is created before any profile is chosen: one
// channel, a serial engine on port 1 at 2400 baud (a connect applies the
// profile's own transport), Modbus address 1, identification register 1,
// the record period 10 s.
std::unique_ptr<TDeviceNet> CreateProgramLink(QObject* owner, int monitIntervalMs,
                                              const QString& deviceCfgFolder, procAddLog addLog,
                                              const QString& lang, EngineOptions options = {});

// Applies the profile to the link, opens the engine and, when it opened,
// starts identification and polling. False when the engine did not open
// (the engine has told the user why). "Poprawne otwarcie portu" or
// "Port zamknięty" goes to the event log.
bool PlugIn(TDeviceNet& link, const ConnectionSettings& profile, const QString& profilesFile,
            int monitIntervalMs);

// Stops the machine and the timers and closes the engine, logging
// "Koniec monitorowania" and "Port zamknięty".
void PlugOut(TDeviceNet& link);
