// The configuration file reader on a file of any bytes, read into each
// instrument of the sample family. Whatever a file held, what was read must
// survive being saved and read again unchanged: a saved configuration that
// loads differently would silently change an instrument's settings.
#include "FuzzInput.h"
#include "FuzzSupport.h"

#include "model/TDevice.h"
#include "util/TinifilePlus.h"

#include <array>
#include <memory>
#include <vector>

namespace {

const std::array kTypes = {"DR102", "DA404E", "DT408", "DT416T"};

TDevice& sampleDevice(int i)
{
    static std::vector<std::unique_ptr<TDevice>> devices;
    if (devices.empty()) {
        for (const char* type : kTypes) {
            auto device = std::make_unique<TDevice>();
            device->sNameDeviceID = QLatin1String(type);
            device->lang = QStringLiteral("pl");
            device->chNamesSource = chNamesSourceType::nsTCP;
            if (!device->ReadDeviceFromXML(QStringLiteral(DELVO_DATA_DIR "/devicecfg/"),
                                           ParTypeSet::all()))
                FuzzFail(__FILE__, __LINE__, QStringLiteral("sample description ") + type);
            devices.push_back(std::move(device));
        }
    }
    return *devices[std::size_t(i)];
}

// The instrument a file was saved for, when it names one of the family;
// otherwise the choice byte picks one.
int deviceFor(const QByteArray& bytes, uint8_t choice)
{
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (bytes.startsWith(QByteArray("[") + kTypes[i] + ']'))
            return int(i);
    return choice % int(kTypes.size());
}

// Every read starts from the factory values, so two reads of the same
// content see the same links (decimal points, input kinds) along the way.
void resetToFactory(TDevice& device)
{
    for (const auto& p : device.par) {
        p->tval = p->tfirm;
        p->changed = false;
    }
}

using Words = std::vector<std::vector<quint16>>;

// The registers of the configuration-file kinds, as an instrument would get them.
Words configWords(const TDevice& device)
{
    Words words;
    for (const auto& p : device.par) {
        if (!ParKinds::ConfigFile.contains(p->typ))
            continue;
        words.emplace_back(p->tval.wr.begin(), p->tval.wr.begin() + p->NrOfRej());
    }
    return words;
}

QString readCfg(TDevice& device, const QString& path)
{
    try {
        return device.ReadCfgFromFile(path);
    } catch (const TIniError& e) {
        return e.reason;
    }
}

// A period is stored in units of its factor; one held at a limit that is no
// multiple of the factor cannot be stored exactly, and the description is
// what is wrong then.
bool periodsExact(const TDevice& device)
{
    for (const auto& p : device.par)
        if (p->typ == ParType::ptMper && p->factor > 1 && p->tval.wr[0] % p->factor != 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzSetUp();
    FuzzInput in(data, size);
    const QByteArray bytes = in.rest();
    TDevice& device = sampleDevice(deviceFor(bytes, in.trailingByte(0)));
    const QString file = WriteScratchFile(QStringLiteral("in.cfg"), bytes);

    resetToFactory(device);
    readCfg(device, file);
    for (const auto& p : device.par)
        p->vals();
    const Words first = configWords(device);
    if (!periodsExact(device))
        return 0;

    const QString saved = ScratchFolder() + QStringLiteral("out.cfg");
    device.SaveCfgToFile(saved);
    resetToFactory(device);
    const QString complaint = readCfg(device, saved);
    FUZZ_CHECK(complaint.isEmpty(), complaint);
    FUZZ_CHECK(configWords(device) == first, device.sNameDeviceID);
    return 0;
}
