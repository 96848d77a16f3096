/*
 * Matches configuration folders to device types and loads them, either into a connected device or
 * into a description opened for the folder's type. FindConfigurations lists the candidate files,
 * ConfigurationFor picks the one for sNameDeviceID, and RefusalMessage words a refusal.
 * LoadConfigFolderInto combines these before calling ReadConfigFolder. OpenOfflineConfiguration
 * works the other way round: it takes the device's type from the configuration first, so the
 * description it loads fits the folder.
 */
#include "model/OfflineConfig.h"

#include "model/TDevice.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QDir>
#include <QFileInfo>

QVector<FolderConfiguration> FindConfigurations(const QString& folder)
{
    QVector<FolderConfiguration> found;
    const QDir dir(folder);
    // Name order decides which of several files of one type wins when none carries the
    // description's fixed name.
    const QStringList files =
        dir.entryList({QStringLiteral("*.cfg"), QStringLiteral("*.CFG")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString path = dir.filePath(file);
        const TinifilePlus ini(path);
        // A file that fails to parse or has no section is skipped without a message, and its type
        // is the name of its first section.
        if (!ini.ReadError().isEmpty())
            continue;
        const QStringList sections = ini.ReadSections();
        if (sections.isEmpty())
            continue;
        found.append({path, sections.first(), QFileInfo(file).completeBaseName()});
    }
    return found;
}

FolderChoice ConfigurationFor(const TDevice& device, const QString& folder)
{
    FolderChoice choice;
    for (const FolderConfiguration& configuration : FindConfigurations(folder)) {
        // Type names are compared as INI section names are: without regard to case.
        if (configuration.type.compare(device.sNameDeviceID, Qt::CaseInsensitive) == 0) {
            // The description's fixed file name wins when the folder has it.
            if (choice.match != FolderMatch::Matches ||
                QFileInfo(configuration.cfgFile).fileName() == device.sDefaultCfgName) {
                choice.match = FolderMatch::Matches;
                choice.configuration = configuration;
            }
        } else if (!choice.otherTypes.contains(configuration.type)) {
            choice.otherTypes.append(configuration.type);
        }
    }
    // A matching type wins even when other types are present too; NoConfiguration remains only
    // when no file was usable.
    if (choice.match != FolderMatch::Matches && !choice.otherTypes.isEmpty())
        choice.match = FolderMatch::OtherType;
    return choice;
}

QString RefusalMessage(const TDevice& device, const FolderChoice& choice)
{
    // The message names the types found instead when there are any, and otherwise says only that
    // the folder holds no configuration.
    if (choice.match == FolderMatch::OtherType) {
        return Tr("Wybrany folder zawiera konfigurację urządzenia innego typu") +
               QStringLiteral(": ") + choice.otherTypes.join(QStringLiteral(", ")) +
               QStringLiteral(".\r\n") + Tr("Podłączone urządzenie jest typu") + u' ' +
               device.sNameDeviceID + u'.';
    }
    return Tr("Wybrany folder nie zawiera konfiguracji dla") + u' ' + device.sNameDeviceID;
}

ConfigFolderReadResult LoadConfigFolderInto(TDevice& device, const QString& folder)
{
    const FolderChoice choice = ConfigurationFor(device, folder);
    // On a refusal the message is shown and the device is not touched.
    if (choice.match != FolderMatch::Matches) {
        userMessages().ShowMessage(RefusalMessage(device, choice));
        ConfigFolderReadResult refused;
        refused.status = ConfigFolderReadStatus::NoConfiguration;
        return refused;
    }
    // With the description's fixed name the reader finds the file by it;
    // otherwise by the profile name it was saved under.
    return ReadConfigFolder(device, folder, choice.configuration.deviceName);
}

bool OpenOfflineConfiguration(TDevice& device, const QString& descriptionFolder,
                              const FolderConfiguration& configuration, const QString& folder,
                              const QString& lang)
{
    // The type is set before the description is read, because ReadDeviceFromXML picks its file by
    // sNameDeviceID.
    device.sNameDeviceID = configuration.type;
    device.lang = lang;
    if (!device.ReadDeviceFromXML(descriptionFolder, ParTypeSet::all()))
        return false;
    // Only NoConfiguration counts as failure; any other status of ReadConfigFolder still opens the
    // folder.
    if (ReadConfigFolder(device, folder, configuration.deviceName).status ==
        ConfigFolderReadStatus::NoConfiguration)
        return false;
    // Clearing changed on both tables makes the loaded values the baseline that later edits are
    // measured against.
    for (auto* table : {&device.par, &device.data}) {
        for (const auto& p : *table)
            p->changed = false;
    }
    return true;
}
