// Scenes of the demo's virtual instruments in the measurement panel, each
// measuring the plant the demo gives it (sim/demo/<type>.ini), so what a
// newcomer sees first can be judged: named channels at plausible levels that
// move a little from sweep to sweep. The hub names its channels over Modbus
// TCP, the module over UDP, and the serial recorder through the profile's
// ch<n>/u<n> keys, as the demo script writes them.
#include "ShotRun.h"
#include "app/ConnectionProfiles.h"
#include "app/EventLog.h"
#include "link/LinkConnection.h"
#include "sim/PlantFile.h"
#include "ui/panel/PanelModel.h"
#include "ui/panel/PanelView.h"
#include "util/TextFiles.h"

namespace {

const QString kPlantFolder = QStringLiteral(DELVO_DATA_DIR "/../sim/demo/");
// Sweeps the panel shows before the picture, so values have moved.
constexpr int kSweepsBeforePicture = 3;

struct PlantPanel
{
    explicit PlantPanel(ShotRun& shot) : shot(shot) {}
    ~PlantPanel()
    {
        if (link)
            PlugOut(*link);
    }

    // Starts the instrument with its plant, connects to it over the
    // transport of `profile` (its port filled in here) and saves the panel
    // after a few sweeps.
    bool show(const QString& type, const QStringList& transport, ConnectionSettings profile,
              const QString& picture)
    {
        shot.makeProgramFolder();
        const QString plantFile = kPlantFolder + type + QStringLiteral(".ini");
        SimProcess* sim = shot.startSim(
            QStringList{QStringLiteral("--type"), type, QStringLiteral("--plant"), plantFile} +
            transport);
        if (!sim)
            return false;
        profile.section = type;
        profile.type = type;
        if (profile.engine == 0)
            profile.comText = QStringLiteral("Port dodatkowy (%1)").arg(sim->rtuPath());
        else
            profile.port = QString::number(profile.engine == 1 ? sim->udpPort() : sim->tcpPort());
        const QString profilesFile = shot.dataFolder() + QStringLiteral("device.ini");
        if (!writeProfileNames(profilesFile, type, plantFile))
            return false;

        EngineOptions options;
        options.udpLocalPort = 0;
        link = CreateProgramLink(
            nullptr, 300, shot.dataFolder() + QStringLiteral("devicecfg/"),
            [this](const QString& line) { log.AddLog(line); }, shot.lang(), options);
        model = std::make_unique<PanelModel>(*link, log, nullptr);
        model->CreateTopRows();
        model->SetDeviceState(PanelDeviceState::Waiting);
        log.ShowOnScreen();
        int steps = 0;
        QObject::connect(link.get(), &TDeviceNet::UM_MeasStep, model.get(), [&] {
            model->SetDeviceState(PanelDeviceState::Identified);
            ++steps;
        });
        view = std::make_unique<PanelView>(model.get());
        view->resize(580, 720);
        view->show();

        if (!PlugIn(*link, profile, profilesFile, 300)) {
            shot.failure = QStringLiteral("connect to ") + type;
            return false;
        }
        if (!shot.waitFor([&] { return steps > kSweepsBeforePicture * link->channel().NrOfData(); },
                          20000)) {
            shot.failure = QStringLiteral("no sweeps from ") + type;
            return false;
        }
        shot.settle();
        return shot.save(view.get(), picture);
    }

    // A serial instrument's names come from its profile, as the demo writes them.
    bool writeProfileNames(const QString& profilesFile, const QString& type,
                           const QString& plantFile)
    {
        const ReadPlant plant = PlantFile::read(plantFile);
        if (!plant.plant) {
            shot.failure = plantFile + QStringLiteral(": ") + plant.error;
            return false;
        }
        QStringList lines{u'[' + type + u']'};
        for (const auto& [number, channel] : plant.plant->channels) {
            if (channel.name)
                lines << QStringLiteral("ch%1=%2").arg(number).arg(*channel.name);
            if (channel.unit)
                lines << QStringLiteral("u%1=%2").arg(number).arg(*channel.unit);
        }
        if (const QString error = TextFiles::writeLines1250(profilesFile, lines);
            !error.isEmpty()) {
            shot.failure = error;
            return false;
        }
        return true;
    }

    ShotRun& shot;
    EventLog log;
    std::unique_ptr<TDeviceNet> link;
    std::unique_ptr<PanelModel> model;
    std::unique_ptr<PanelView> view;
};

ConnectionSettings overTransport(int engine)
{
    ConnectionSettings profile;
    profile.engine = engine;
    profile.ip = QStringLiteral("127.0.0.1");
    profile.adrModbus = 1;
    profile.baud = 19200;
    return profile;
}

} // namespace

DELVO_SHOT_SCENE("demo_hub")
{
    PlantPanel panel(shot);
    return panel.show(QStringLiteral("DT416T"), {QStringLiteral("--tcp-port"), QStringLiteral("0")},
                      overTransport(2), QStringLiteral("demo_hub"));
}

DELVO_SHOT_SCENE("demo_module")
{
    PlantPanel panel(shot);
    return panel.show(QStringLiteral("DA404E"), {QStringLiteral("--udp-port"), QStringLiteral("0")},
                      overTransport(1), QStringLiteral("demo_module"));
}

DELVO_SHOT_SCENE("demo_recorder")
{
    PlantPanel panel(shot);
    return panel.show(QStringLiteral("DT408"), {QStringLiteral("--pty")}, overTransport(0),
                      QStringLiteral("demo_recorder"));
}
