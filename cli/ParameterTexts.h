// After the full parameter read the text parameters are filled from where
// the instrument keeps them, as the main window does before the editor
// opens: the network name from the channel names answer, the INI-kind
// parameters from the Modbus TCP group names or from the names file on the
// instrument's removable disk (a UDP instrument sends no group names).
#pragma once

class TDeviceNet;

void FillTextParameters(TDeviceNet& link);
