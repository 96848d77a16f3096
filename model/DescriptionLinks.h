// After a description has been read, the parameters that refer to each
// other by name (decimal-point sources, followed parameters, input-type
// parameters, choice-indexed sources) get their links, and the device learns
// its password registers and the parameters to read first.
#pragma once

class TDevice;

// Links only into the parameter table, first match by exact Name.
void ResolveDescriptionLinks(TDevice& device);
