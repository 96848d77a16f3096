// The file side of configuration folders: a folder holds one saved
// configuration per instrument type, as the configuration file (.cfg, the
// register parameters) and, when the description names a names file, a copy
// of that names file (channel names and units, the text parameters and the
// network name) in the layout the instrument's USB disk carries.
//
// Shared by the parameter editor and the command-line tool: everything here
// works on a TDevice and the files; the folder picker, the tree and the red
// marks stay with the editor. Messages go through userMessages().
#pragma once

#include <QString>
#include <QVector>

class TDevice;
class TParametr;

// Channel sections a saved names file always carries: the channels the
// instrument has get their name and unit, the rest empty keys. The most
// channels an instrument of the family has.
inline constexpr int kNamesFileChannels = 16;

// One line of the text parameters' part of a names file; written sorted by
// `order`.
struct RparINI
{
    int order = 0;
    QString section;
    QString keyname;
    QString value;
};

// folder + sDefaultCfgName when the description gives one (used unchanged),
// else folder + deviceName + ".cfg". deviceName is the connected instrument's
// name (the link channel's `name`).
QString ConfigFilePath(const TDevice& device, const QString& folder, const QString& deviceName);
// folder + chNames; empty when the description names no names file.
QString NamesFilePath(const TDevice& device, const QString& folder);

// A text parameter's value as the names file and the group-names message
// carry it: the position of the chosen item for ptIniList, the text itself
// for ptIniPass, the value text (vals) for the others.
QString NamesFileValue(const TParametr& p);

// The text parameters' lines of the names file, sorted by order (equal
// orders keep table order), each value as the 8-bit file will hold it.
QVector<RparINI> TextParameterLines(const TDevice& device);

// Writes the names file, replacing any file there: the channel sections
// 1 .. maxch, then the text and network-name parameters. Clears `changed` of
// those parameters. Throws TIniError when the file cannot be written.
void SaveFileINICFG(TDevice& device, const QString& fileName, int maxch = kNamesFileChannels);

// Whether the folder already holds this instrument's configuration file.
bool ConfigFolderHoldsConfiguration(const TDevice& device, const QString& folder,
                                    const QString& deviceName);
// The question asked before saving over an existing configuration; true to
// overwrite.
bool ConfirmConfigOverwrite();
// Saves the configuration file and, when the description names one, the names
// file. Asks nothing (see ConfirmConfigOverwrite). Throws TIniError.
void SaveConfigFolder(TDevice& device, const QString& folder, const QString& deviceName);

// Stores a names-file text in a text parameter: `text`, and for ptIniWord and
// ptIniList the decimal number as the value. False when such a text is not
// a number; the value is then left as it was.
bool SetIniParameterText(TParametr& parameter, const QString& text);

enum class ConfigFolderReadStatus {
    Read,            // everything read: the editor enables sending and marks rows
    NoConfiguration, // no configuration file: nothing was read
    Incomplete,      // the configuration file lacks parameters: what was read stays
    Failed           // a file could not be read: what was read before stays
};

// A value the editor's tree shows under a value key (Name + "_name" or
// Name + "_unit").
struct TreeValue
{
    QString key;
    QString text;
};

struct ConfigFolderReadResult
{
    ConfigFolderReadStatus status = ConfigFolderReadStatus::Failed;
    // Names and units of the channels as the tree shows them (a unit's "*"
    // shown as the degree sign where the instrument writes degrees so).
    QVector<TreeValue> treeValues;
};

// Reads a folder back into the device: the configuration file, then the
// names file into the text parameters and the channel names and units, each
// marked changed. Shows every message itself ("Wybrany folder nie zawiera
// konfiguracji dla", the configuration file's complaint, "Błędna wartość
// parametru" for a text that should be a number, a file that cannot be read).
ConfigFolderReadResult ReadConfigFolder(TDevice& device, const QString& folder,
                                        const QString& deviceName);
