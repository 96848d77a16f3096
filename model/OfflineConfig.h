// Configuration folders apart from the instrument they were saved from: the
// type a folder's configuration file records (the name of its section), the
// description chosen by that type to edit the folder without an instrument,
// and the check that a folder loaded into a connected instrument is of the
// instrument's type.
//
// A folder saved by the editor names its configuration file after the
// connection profile (or the description's fixed name), so the file is
// found by looking, not by a name the loader would have to know.
#pragma once

#include "model/ConfigFolder.h"

#include <QString>
#include <QVector>

class TDevice;

struct FolderConfiguration
{
    QString cfgFile;    // full path of the .cfg file
    QString type;       // the type its section names
    QString deviceName; // the file's base name: the profile it was saved for
};

// Every configuration file (*.cfg) in the folder with its type, in file
// name order; files without a section are left out.
QVector<FolderConfiguration> FindConfigurations(const QString& folder);

enum class FolderMatch {
    Matches,         // a configuration of the device's type
    NoConfiguration, // no configuration file at all
    OtherType        // configurations of other types only
};

struct FolderChoice
{
    FolderMatch match = FolderMatch::NoConfiguration;
    FolderConfiguration configuration; // set when it matches
    QStringList otherTypes;            // the types found instead
};

// The folder's configuration for the device's type (sNameDeviceID).
FolderChoice ConfigurationFor(const TDevice& device, const QString& folder);

// The message that refuses a folder: "Wybrany folder nie zawiera
// konfiguracji" or one naming the folder's type and the instrument's.
QString RefusalMessage(const TDevice& device, const FolderChoice& choice);

// Loads a folder into a connected instrument: the configuration of its type
// (else RefusalMessage is shown and nothing is read), then everything as
// "Odczytaj z pliku" reads it, values marked changed.
ConfigFolderReadResult LoadConfigFolderInto(TDevice& device, const QString& folder);

// Without an instrument: the description of the configuration's type from
// descriptionFolder (the device's tables replaced; the user is told when it
// is missing or broken, and false returned), then the folder's values read
// into it. Nothing is marked changed afterwards: the folder as it was saved
// is what edits are measured against. `lang` is the language of the
// description's texts.
bool OpenOfflineConfiguration(TDevice& device, const QString& descriptionFolder,
                              const FolderConfiguration& configuration, const QString& folder,
                              const QString& lang);
