// After the full parameter read the text parameters are filled from where
// the instrument keeps them, before the editor opens: the network name from
// the channel names answer, the INI-kind parameters from the Modbus TCP
// group names or from the names file on the instrument's removable disk (a
// UDP instrument sends no group names). What cannot be taken is told with
// "Błędna wartość parametru", "Błędna ilość odebranych danych dla danego typu
// urządzenia" or "Dysk wymienny urządzenia niedostęny".
#pragma once

#include <functional>

class TDeviceNet;

// onStep runs once per parameter given a text (a progress step of the
// window's read panel). The group names are read while the link is paused
// and the engine's exchange is waited for (events run meanwhile); the link
// is left running or paused as it was.
void FillTextParameters(TDeviceNet& link, const std::function<void()>& onStep = {});
