// Fills a SimInstrument from a loaded description: the identification
// register, every register-kind parameter at its address with its factory
// value and the rule its writes must pass, the monitored values (animated
// measurements, output states, clock) and the texts.
#pragma once

#include "sim/NamesFile.h"
#include "sim/SimInstrument.h"

#include <QStringList>
#include <optional>
#include <set>

class TDevice;

struct BuildRequest
{
    uint16_t idRegister = 1;
    uint16_t idWord = 0;
    std::set<int> brokenSensorChannels; // 1-based measurement channels
    std::set<int> blankChannels;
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

BuiltInstrument buildInstrument(const TDevice& device, const BuildRequest& request, SimInstrument& instrument);
