/*
 * Resolves an instrument from the command-line options and hands its description to
 * buildInstrument. It checks the data folder, finds the folder holding the identification table,
 * and reads the plant file if one is named. It then takes the type code either from the option or
 * by looking up the type name, reads the XML description, and takes the identification register
 * and address from the options, then the catalogue's serial entry, then 1. Every failure returns
 * with only error set, and setup is filled only on success. A CollectedMessages object lives from
 * before the description is read until return, so whatever the reader and the builder show ends up
 * as warnings or as error detail.
 */
#include "sim/InstrumentLoader.h"

#include "model/DeviceCatalogue.h"
#include "model/DeviceIdTable.h"
#include "model/TDevice.h"
#include "sim/InstrumentBuilder.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QDir>
#include <QFileInfo>

namespace {

// What the description reader would show in message boxes becomes the
// simulator's warnings (or the reason it cannot start).
class CollectedMessages : public UserMessages
{
public:
    // Installs itself as the process-wide message sink and remembers the one before it, which the
    // destructor puts back; instances must therefore be destroyed in reverse order of creation.
    CollectedMessages()
        : previous_(&userMessages())
    {
        setUserMessages(this);
    }
    ~CollectedMessages() override { setUserMessages(previous_); }
    // Each message is flattened to one line because errors built from it must be one line.
    void ShowMessage(const QString& text) override { messages << oneLine(text); }
    // Every question is answered "no", so reading a description never waits for a user.
    bool AskYesNo(const QString&, const QString&) override { return false; }
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}

    // CR LF is replaced first so a Windows line end becomes one space, and simplified() then
    // collapses runs of blanks, e.g. "a\r\n  b" becomes "a b".
    static QString oneLine(QString text)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text.simplified();
    }

    QStringList messages;

private:
    UserMessages* previous_;
};

// The folder that holds dv_id.cfg: the data folder's "devicecfg", or the
// folder itself when it is given directly.
std::optional<QString> descriptionFolder(const QString& dataFolder)
{
    const QDir data(dataFolder);
    // The "devicecfg" subfolder is tried before the folder itself; the first one holding the table
    // wins.
    for (const QString& candidate : {data.filePath(QStringLiteral("devicecfg")), data.path()}) {
        if (QFileInfo::exists(QDir(candidate).filePath(QLatin1String(DeviceIdTable::kFileName))))
            return candidate;
    }
    return std::nullopt;
}

// The identification table's code of a type name (the key of its line).
std::optional<int> codeOfType(const QString& idTable, const QString& typeName)
{
    const TinifilePlus table(idTable);
    const QString section = QLatin1String(DeviceIdTable::kSection);
    const QStringList keys = table.ReadSection(section);
    // The whole section is searched case-sensitively before any case-insensitive match is
    // accepted, so an exact spelling beats an earlier line differing only in case; keys that do
    // not parse as integers are skipped.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (const QString& key : keys) {
            if (table.ReadString(section, key, {}).compare(typeName, sensitivity) != 0)
                continue;
            if (const auto code = TinifilePlus::ParseInteger(key))
                return *code;
        }
    }
    return std::nullopt;
}

// Codes from 32768 up are listed as negative numbers, as a master reads them.
int signedCode(int code)
{
    // For example 40000 becomes 40000 - 65536 = -25536, while 32767 stays as it is.
    return code > 32767 ? code - 65536 : code;
}

std::optional<int> catalogueNumber(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return TinifilePlus::ParseInteger(*text);
}

} // namespace

LoadedInstrument loadInstrument(const SimOptions& options, SimInstrument& instrument)
{
    LoadedInstrument loaded;
    if (!QFileInfo(options.dataFolder).isDir()) {
        loaded.error = Tr("Brak folderu danych") + QStringLiteral(": ") + options.dataFolder;
        return loaded;
    }
    const auto folder = descriptionFolder(options.dataFolder);
    if (!folder) {
        loaded.error = Tr("Brak pliku dv_id.cfg w folderze danych") + QStringLiteral(": ") + options.dataFolder;
        return loaded;
    }
    // The base name has no extension: NameDeviceIDRead takes it as is, and the name lookup appends
    // ".cfg" itself.
    const QString idBase = QDir(*folder).filePath(QLatin1String(DeviceIdTable::kBaseName));

    std::optional<Plant> plant;
    if (!options.plantFile.isEmpty()) {
        ReadPlant read = PlantFile::read(options.plantFile);
        if (!read.plant) {
            loaded.error = Tr("Błąd w pliku obiektu") + QLatin1Char(' ') + QDir::toNativeSeparators(options.plantFile)
                + QStringLiteral(": ") + read.error;
            return loaded;
        }
        plant = std::move(read.plant);
    }

    CollectedMessages messages;
    auto description = std::make_unique<TDevice>();
    TDevice& device = *description;
    device.lang = QStringLiteral("pl");
    int code = 0;
    if (options.idCode) {
        // An explicit code is converted to its signed form before lookup, but the error quotes it
        // as the user gave it.
        code = signedCode(*options.idCode);
        if (!device.NameDeviceIDRead(idBase, code)) {
            loaded.error = Tr("Nieznany kod identyfikacyjny %1 (brak w pliku dv_id.cfg)").arg(*options.idCode);
            return loaded;
        }
    } else {
        const auto found = codeOfType(idBase + QStringLiteral(".cfg"), options.typeName);
        if (!found || !device.NameDeviceIDRead(idBase, *found)) {
            loaded.error = Tr("Nieznany typ urządzenia %1 (brak w pliku dv_id.cfg)").arg(options.typeName);
            return loaded;
        }
        // A code found by name is the table's key as written and is not passed through signedCode.
        code = *found;
    }

    if (!device.ReadDeviceFromXML(*folder + QDir::separator(), ParTypeSet::all())) {
        loaded.error = Tr("Nie można wczytać opisu urządzenia %1").arg(device.sNameDeviceID);
        // Only the first collected message is appended, keeping the error to one line.
        if (!messages.messages.isEmpty())
            loaded.error += QStringLiteral(": ") + messages.messages.first();
        return loaded;
    }

    InstrumentSetup setup;
    setup.typeName = device.sNameDeviceID;
    setup.typeCode = code;
    const auto catalogue =
        TDeviceCatalogue::Load(QDir(options.dataFolder).filePath(QLatin1String(TDeviceCatalogue::kFileName)));
    const TCatalogueEntry* entry = catalogue ? catalogue->Find(setup.typeName) : nullptr;
    const std::optional<TCatalogueSerial> serial = entry ? entry->rs : std::nullopt;
    // The option wins, then the catalogue's register entry, then 1; a catalogue entry that does
    // not parse as an integer falls through to 1.
    setup.idRegister = uint16_t(options.idRegister.value_or(
        catalogueNumber(serial ? serial->adrReg : std::nullopt).value_or(1)));
    setup.address = options.address.value_or(catalogueNumber(serial ? serial->adrModbus : std::nullopt).value_or(1));

    BuildRequest request;
    request.idRegister = setup.idRegister;
    // The low 16 bits are the word a master reads, e.g. code -25536 gives 40000.
    request.idWord = uint16_t(code & 0xFFFF);
    request.brokenSensorChannels = options.brokenSensorChannels;
    request.blankChannels = options.blankChannels;
    request.motion = options.values;
    request.seed = options.seed.value_or(0);
    request.plant = std::move(plant);
    request.plantFile = options.plantFile;
    const BuiltInstrument built = buildInstrument(std::move(description), request, instrument);
    if (!built.error.isEmpty()) {
        loaded.error = built.error;
        return loaded;
    }
    setup.namesFile = built.namesFile;
    setup.passAddress = built.passAddress;
    setup.passProtAddress = built.passProtAddress;
    // The description reader's messages come first, followed by the builder's warnings.
    setup.warnings = messages.messages + built.warnings;
    loaded.setup = setup;
    return loaded;
}
