// What the simulator keeps across restarts (--state): the words of every
// register a master can write, the instrument's texts and how far its
// clock was set away from the computer's. JSON, written atomically (a new
// file renamed over the old one), so a crash leaves the old or the new state.
#pragma once

#include "sim/InstrumentTexts.h"

#include <QString>
#include <map>
#include <optional>

struct SimState
{
    QString typeName;
    std::map<uint16_t, uint16_t> registers;
    InstrumentTexts texts;
    qint64 clockOffsetMs = 0;
};

struct LoadedState
{
    std::optional<SimState> state; // none for a missing file
    QString error;                 // set for a file that cannot be used
};

namespace StateFile {

LoadedState read(const QString& path);
// An empty string on success, else the reason.
QString write(const QString& path, const SimState& state);

} // namespace StateFile
