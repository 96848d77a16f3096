// Fills a SimInstrument from a loaded description: the identification
// register, every register-kind parameter at its address with its factory
// value and the rule its writes must pass, the monitored values (measured
// values with their processes, output states, clock) and the texts; then
// what a plant file presets and names.
#pragma once

#include "sim/NamesFile.h"
#include "sim/PlantFile.h"
#include "sim/SimInstrument.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <set>

class TDevice;

struct BuildRequest
{
    uint16_t idRegister = 1;
    uint16_t idWord = 0;
    std::set<int> brokenSensorChannels; // 1-based measurement channels
    std::set<int> blankChannels;
    ValueMotion motion = ValueMotion::Process;
    uint32_t seed = 0; // the processes repeat with it
    std::optional<Plant> plant;
    QString plantFile; // named in errors the plant causes
};

struct BuiltInstrument
{
    QString error; // set when the request cannot be met
    QStringList warnings;
    std::optional<NamesFileLayout> namesFile;
    std::optional<uint16_t> passAddress;
    std::optional<uint16_t> passProtAddress;
    int channelCount = 0;
};

// The instrument keeps the description (SimInstrument::adoptDescription).
BuiltInstrument buildInstrument(std::unique_ptr<TDevice> device, const BuildRequest& request,
                                SimInstrument& instrument);
