#include "link/LinkConnection.h"

#include "link/TDeviceNet.h"
#include "util/Translate.h"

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

bool PlugIn(TDeviceNet& link, const ConnectionSettings& profile, const QString& profilesFile,
            int monitIntervalMs)
{
    link.setBlAsync(false);
    if (link.Engine())
        link.Engine()->WaitUntilBusy();

    TChannel& c = link.channel();
    c.sDeviceGroup = profile.type;
    link.inidevname = profilesFile;
    c.inidevsection = profile.section;
    link.IdRej = profile.idRej;
    c.ResetForConnect();
    c.adrModbus = profile.adrModbus;
    c.Start();

    selectEngine(link, profile);
    TEngine& engine = *link.Engine();
    engine.Busy = false;
    engine.WrOpenEng(true);
    if (!engine.RdOpenEng()) {
        log(link, Tr("Port zamknięty"));
        return false;
    }
    log(link, Tr("Poprawne otwarcie portu"));
    link.TmrM->setInterval(std::max(monitIntervalMs, 300));
    link.setBlAsync(true);
    link.QueryService1();
    link.ordNext();
    return true;
}

void PlugOut(TDeviceNet& link)
{
    link.TmrM->stop();
    link.TmrR->stop();
    link.setBlAsync(false);
    link.channel().Stop();
    TEngine* engine = link.Engine();
    if (!engine)
        return;
    engine->Busy = false;
    log(link, Tr("Koniec monitorowania"));
    if (engine->RdOpenEng()) {
        try {
            engine->WrOpenEng(false);
            log(link, Tr("Port zamknięty"));
        } catch (const std::exception&) {
            log(link, Tr("Błąd zamknięcia portu"));
        }
    }
}
