// The simulator's command line. Parsing checks only the form of each
// option; whether folders, types and ports are usable is found out when
// the simulator starts.
#pragma once

#include "sim/FaultInjector.h"
#include "sim/LiveValues.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <set>

struct SimOptions
{
    QString dataFolder;
    QString typeName;          // --type
    std::optional<int> idCode; // --id
    std::optional<int> address;    // Modbus address; default from the catalogue, else 1
    std::optional<int> idRegister; // default from the catalogue (1 or 200)

    bool pty = false;
    QString ptyLink;
    int baud = 19200; // sets the silence that ends an RTU frame
    bool strictBaud = false; // answer only a master whose line runs at baud
    std::optional<int> tcpPort;
    std::optional<int> udpPort;

    QString usbDisk;
    QString stateFile;
    bool log = false;
    QString language = QStringLiteral("pl");

    ValueMotion values = ValueMotion::Process;
    QString plantFile; // names, processes and settings of a plant (PlantFile.h)

    std::optional<uint32_t> seed; // none: one is chosen and printed
    FaultSettings faults;
    std::set<int> brokenSensorChannels; // report 31999
    std::set<int> blankChannels;        // report 30999

    std::optional<int> passProtection; // value of "PProt"
    std::optional<int> password;       // value of "Pass"
};

struct ParsedOptions
{
    std::optional<SimOptions> options; // set when the command line is good
    QString error;                     // one line, ready to show
    bool helpRequested = false;
};

// `arguments` without the program name.
ParsedOptions parseSimOptions(const QStringList& arguments);
QString simUsage();
