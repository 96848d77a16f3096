#include "link/LinkConnection.h"

#include "comm/ModbusRtuEngine.h"
#include "link/LinkLog.h"
#include "model/DeviceCatalogue.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

namespace {

constexpr int kInitialComPort = 1;
constexpr int kInitialBaud = 2400;
constexpr int kRecordIntervalMs = 10000;

void log(TDeviceNet& link, const QString& line)
{
    if (link.Add_Log)
        link.Add_Log(line);
}

void selectEngine(TDeviceNet& link, const ConnectionSettings& profile)
{
    if (profile.engine == int(tEngineType::etUDP2) || profile.engine == int(tEngineType::etTCP)) {
        link.ChangeEngine(tEngineType(profile.engine), profile.port, profile.ip);
        return;
    }
    // A "COM<n>" port keeps its number; any other bracketed text is a Linux
    // device name or path. No brackets: no port, and opening fails.
    const QString portName = profile.SerialPortName();
    if (portName.isEmpty() || portName.startsWith(QLatin1String("COM")))
        link.ChangeEngine(profile.SerialPortNumber(), profile.baud);
    else
        link.ChangeEngine(portName, profile.baud);
}

// A serial port that did not open is explained here; the network engines
// explain their own failures when they are opened.
void reportSerialOpenFailure(TDeviceNet& link)
{
    const auto* serial = qobject_cast<const TModbus*>(link.Engine());
    if (!serial || !serial->OpenFailure())
        return;
    const PortOpenFailure failure = *serial->OpenFailure();
    switch (failure.kind) {
    case PortOpenFailure::Kind::NoSuchPort:
        userMessages().ShowMessage(Tr("Wybrany port nie istnieje"));
        break;
    case PortOpenFailure::Kind::PortInUse:
        userMessages().ShowMessage(Tr("Wybrany port został otwarty przez inną aplikację"));
        break;
    case PortOpenFailure::Kind::Other:
        userMessages().ShowMessage(failure.systemText);
        log(link, Tr("Błąd otwarcia portu") + QStringLiteral(": ") + failure.systemText);
        break;
    }
}

} // namespace

std::unique_ptr<TDeviceNet> CreateProgramLink(QObject* owner, int monitIntervalMs,
                                              const QString& deviceCfgFolder, procAddLog addLog,
                                              const QString& lang, EngineOptions options)
{
    auto link = std::make_unique<TDeviceNet>(1, owner, monitIntervalMs, kRecordIntervalMs,
                                             kInitialComPort, kInitialBaud, deviceCfgFolder,
                                             std::move(addLog), options);
    link->channel().lang = lang;
    link->channel().adrModbus = 1;
    link->IdRej = 1;
    return link;
}

std::optional<ConnectionSettings> ProfileToConnect(const TinifilePlus& profilesIni,
                                                   const QString& section)
{
    auto profile = ReadConnectionSettings(profilesIni, section);
    if (!profile) {
        // shown as the program has always shown it, untranslated
        userMessages().ShowMessage(QStringLiteral("Brak konfiguracj"));
    }
    return profile;
}

bool PlugIn(TDeviceNet& link, const ConnectionSettings& profile, const QString& profilesFile,
            int monitIntervalMs, const QString& catalogueFile)
{
    link.setBlAsync(false);
    if (link.Engine())
        link.Engine()->WaitUntilBusy();
    userMessages().SetBusyCursor();

    TChannel& c = link.channel();
    c.akp = 0;
    c.sDeviceGroup = profile.type;
    c.showShortDesc = !catalogueFile.isEmpty() && CatalogueTypeIsShort(catalogueFile, profile.type);
    link.inidevname = profilesFile;
    c.inidevsection = profile.section;
    link.IdRej = profile.idRej;
    // A full read that a lost connection never ended must not hold the
    // monitoring tick off on this one.
    link.configstart = false;
    c.ResetForConnect();
    c.adrModbus = profile.adrModbus;
    c.Start();

    selectEngine(link, profile);
    TEngine& engine = *link.Engine();
    engine.Busy = false;
    engine.WrOpenEng(true);
    if (!engine.RdOpenEng()) {
        reportSerialOpenFailure(link);
        log(link, Tr("Port zamknięty"));
        userMessages().SetNormalCursor();
        return false;
    }
    log(link, Tr("Poprawne otwarcie portu"));
    link.TmrM->setInterval(std::max(monitIntervalMs, TDeviceNet::kMinMonitIntervalMs));
    link.setBlAsync(true);
    link.QueryService1();
    link.ordNext();
    return true;
}

void PlugOut(TDeviceNet& link) noexcept
{
    // Every step is tried, so a failing one still leaves the link stopped
    // and the engine closed as far as it can be.
    const auto step = [](const auto& action) {
        try {
            action();
        } catch (const std::exception& e) {
            qCWarning(lcLink) << "disconnect:" << e.what();
        }
    };
    step([] { userMessages().SetBusyCursor(); });
    step([&] {
        link.TmrM->stop();
        link.TmrR->stop();
        link.setBlAsync(false);
        link.configstart = false;
        for (auto& c : link.ch)
            c->Stop();
        link.AbandonReadBack();
    });
    TEngine* engine = link.Engine();
    if (engine)
        engine->Busy = false;
    step([&] { log(link, Tr("Koniec monitorowania")); });
    if (engine) {
        // A Modbus TCP connect still under way is not "open" yet, and is
        // stopped all the same; a request outstanding ends here, and its
        // outcome, arriving while the link is paused, is dropped.
        const bool wasOpen = engine->RdOpenEng();
        try {
            engine->WrOpenEng(false);
            if (wasOpen)
                log(link, Tr("Port zamknięty"));
        } catch (const std::exception&) {
            step([&] { log(link, Tr("Błąd zamknięcia portu")); });
        }
        engine->Busy = false;
    }
    step([] { userMessages().SetNormalCursor(); });
}
