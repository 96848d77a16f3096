// Finds the instrument a command line asks for in a data folder and fills
// a SimInstrument from its description: identification register, every
// register-kind parameter with its factory value and limits, measured
// values, alarms and outputs, clock and texts.
#pragma once

#include "sim/NamesFile.h"
#include "sim/SimInstrument.h"
#include "sim/SimOptions.h"

#include <QStringList>
#include <optional>

struct InstrumentSetup
{
    QString typeName;
    int typeCode = 0;
    uint16_t idRegister = 1;
    int address = 1;
    // Where the instrument keeps its names file, when it keeps one.
    std::optional<NamesFileLayout> namesFile;
    // The registers of the parameters "Pass" and "PProt", when it has them.
    std::optional<uint16_t> passAddress;
    std::optional<uint16_t> passProtAddress;
    // Not fatal: the instrument works, but not as the description wants.
    QStringList warnings;
};

struct LoadedInstrument
{
    std::optional<InstrumentSetup> setup;
    QString error; // one line, ready to show
};

LoadedInstrument loadInstrument(const SimOptions& options, SimInstrument& instrument);
