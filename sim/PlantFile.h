// A plant for the virtual instrument to measure (--plant FILE): an INI file
// (Windows-1250, or UTF-8 with a byte order mark) that names the channels,
// says what their processes do and presets settings and texts, so a demo
// instrument looks like one installed somewhere:
//
//   [Chan1]            a measurement channel, counted from 1
//   Name=Piec 1        its name and unit, served wherever the instrument
//   Unit=°C            serves names (at most 16 and 4 characters)
//   Level=850          the level its process holds, in the unit shown
//   Swing=17           how far it moves (see ProcessSignal.h)
//   [EtherNet]
//   NetBIOSName=PIECE  the instrument's network name
//   [Parameters]
//   Input1=6           a register parameter by its name: its raw value
//   [Grupa1]           any other section and key: the text parameter kept
//   Nazwa=Piece        under that section and key in the names file
//
// Every key is optional; what the file leaves out comes from the description.
#pragma once

#include "sim/InstrumentTexts.h"
#include "sim/ProcessLevels.h"

#include <QList>
#include <QString>
#include <map>
#include <optional>

struct PlantChannel
{
    std::optional<QString> name;
    std::optional<QString> unit;
    ProcessChoice process;
};

struct PlantEntry
{
    QString section;
    QString key;
    QString value;
};

struct Plant
{
    std::map<int, PlantChannel> channels; // by channel number
    std::optional<QString> netBiosName;
    QList<std::pair<QString, qint64>> parameters; // name, raw value, in file order
    QList<PlantEntry> texts;                      // the other sections' keys
};

struct ReadPlant
{
    std::optional<Plant> plant;
    QString error; // one line: what is wrong and where
};

namespace PlantFile {

ReadPlant read(const QString& path);

// The plant's names, units, network name and text parameters put into the
// texts the instrument serves; the unit's degree sign written as the
// instrument writes it. An error names what does not fit the instrument.
QString applyTexts(const Plant& plant, const QString& degree, InstrumentTexts& texts);

} // namespace PlantFile
