// A made-up instrument of any size for benchmarks, written as a data folder
// that the program, the CLI and delvo-sim all read: "devices.xml" with its
// catalogue entry, "devicecfg/dv_id.cfg", its description and a translation
// table. Register layout:
//   one channel:    a lone measured value at register 50;
//   more channels:  a channel group from register 10000 (names kept by the
//                   instrument, "names.ini"), and an input group from
//                   register 20000 with each channel's input type (Pt100,
//                   thermocouple K, 4-20 mA; Pt100 from the factory) and
//                   decimal point (1 from the factory);
//   parameters:     number settings P1..Pn from register 100.
#pragma once

#include <QString>

struct GeneratedInstrument
{
    QString typeName = QStringLiteral("BENCH1000");
    int typeCode = 1000;
    int channels = 1;      // 1 to kMaxChannels
    int parameters = 1000; // 0 to kMaxParameters
};

namespace GeneratedLayout {
inline constexpr int kLoneChannelRegister = 50;
inline constexpr int kFirstParameterRegister = 100;
inline constexpr int kFirstChannelRegister = 10000;
inline constexpr int kFirstInputRegister = 20000;
inline constexpr int kMaxChannels = 1000;
inline constexpr int kMaxParameters = kFirstChannelRegister - kFirstParameterRegister;
} // namespace GeneratedLayout

// The editor-sized instrument: 5,000 parameters in all, 100 channels
// (each with its input type and decimal point) and 4,800 settings.
inline GeneratedInstrument FiveThousandParameters()
{
    GeneratedInstrument instrument;
    instrument.typeName = QStringLiteral("BENCH5000");
    instrument.channels = 100;
    instrument.parameters = 5000 - 2 * instrument.channels;
    return instrument;
}

// Writes the instrument into `dataFolder` (created when missing), replacing
// files of the same names. An empty string on success, else why not.
QString writeGeneratedInstrument(const QString& dataFolder, const GeneratedInstrument& instrument);
