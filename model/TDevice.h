// One instrument as its description file describes it: the parameter table
// (settings) and the data table (monitored values), in description order,
// the groups, and what the link learns about the instrument while it works.
// The device owns every entry of both tables; the description reader fills
// them through Clear, AppendParameter, AppendDataEntry and the group list,
// then resolves the links between parameters by name with FindPar.
#pragma once

#include "model/ParType.h"
#include "model/TParametr.h"
#include "model/TParametrGroup.h"

#include <QString>
#include <QVector>

#include <memory>
#include <vector>

using TParArray = std::vector<std::unique_ptr<TParametr>>;

class TDevice
{
public:
    TDevice();
    virtual ~TDevice();
    TDevice(const TDevice&) = delete;
    TDevice& operator=(const TDevice&) = delete;

    // --- building the tables (the description reader) -------------------

    // Empties both tables, the group list and tabParInit.
    void Clear();
    // Appends an entry of the kind to the parameter / data table. Its table
    // index is its provisional address and name ("p" + index); the device
    // is its parent. Returns the new entry (owned by the device).
    TParametr* AppendParameter(ParType typ);
    TParametr* AppendDataEntry(ParType typ);

    // The first parameter-table entry whose Name equals `name` exactly.
    TParametr* FindPar(const QString& name) const;
    // Its table index, -1 when there is none.
    int IndexOfPar(const QString& name) const;

    // Register count of a kind name: "ptDateTime", "ptRTC" 3; "ptIP",
    // "ptLong", "ptMeasLong" 2; any other text 1.
    static int NrOfRej(const QString& s);

    int NrOfPar() const { return static_cast<int>(par.size()); }
    int NrOfData() const { return static_cast<int>(data.size()); }
    // Data entries of the measurement kinds.
    int NrOfMeas() const;
    // Parameters of the INI kinds.
    int NrOfINI() const;

    // --- cursors of the link --------------------------------------------

    // The parameter at akp; an akp outside the table is first reset to 0.
    // nullptr only when the table is empty.
    TParametr* akpar();
    // The data entry at akm, the first one when akm is outside the table;
    // nullptr only when the table is empty.
    TParametr* currentData() const;

    // Links the current parameter (akpar) to its decimal-point source by
    // value: dotptr := the parameter named dotptrname + (val + 1), when
    // there is one.
    void SetAssig();

    // --- description, identification and configuration files -----------
    // (defined in DeviceIdTable.cpp, DeviceDescriptionReader.cpp and
    // DeviceCfgFile.cpp)

    // Looks the type code up in filename + ".cfg" (the identification
    // table) and sets sNameDeviceID, "nieznany" when it is not listed.
    bool NameDeviceIDRead(const QString& filename, int id);
    // Reads path + sNameDeviceID + ".xml" into the tables, keeping only
    // elements of the kinds in TypeToLoad; false when the file is missing or
    // broken (the user has been told).
    bool ReadDeviceFromXML(const QString& path, ParTypeSet TypeToLoad);
    // Writes the configuration-file kinds' register words to a .cfg file,
    // replacing it. Throws TIniError when it cannot be written.
    void SaveCfgToFile(const QString& filename) const;
    // Reads a .cfg file into the parameters and marks them changed; returns
    // empty text, or the message naming what the file lacks. Throws
    // TIniError for a missing or unreadable file and one without sections.
    QString ReadCfgFromFile(const QString& filename);

    // --- fields ---------------------------------------------------------

    QString sNameDeviceID; // type name; base name of the description file
    QString sDeviceGroup;  // catalogue type of the connection profile
    chNamesSourceType chNamesSource = chNamesSourceType::nsDefault;
    QString chNames;      // names-file name
    QString sChan;        // names-file section prefix: "Chan" or "Kan"
    QString sName;        // names-file name key
    QString sUnit;        // names-file unit key
    QString chNamesDrive; // names file found on a removable drive
    bool showShortDesc = false;
    QString inidevsection; // connection profile section in use
    QString lang;          // user-interface language, "pl" or "en"
    TParArray par;         // parameter table (settings)
    TParArray data;        // data table (monitored values)
    TGroupArray gr;        // groups in description order
    int akp = 0;           // parameter being transferred
    int akm = 0;           // data entry being polled
    QString NetBiosName;
    QString sDefaultCfgName;
    QString degree = QStringLiteral("°");
    QString pass;
    int passIndex = -1;     // table index of "Pass"
    int passProtIndex = -1; // table index of "PProt"
    bool passProt = false;
    QVector<int> tabParInit; // indices of the initial kinds, table order

private:
    TParametr* appendTo(TParArray& table, ParType typ);
};
