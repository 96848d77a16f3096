// Scenes of the trend, the traffic monitor and the connection doctor, each
// against a virtual instrument: the trend of the hub's named channels with a
// stretch where the instrument fell silent (the line breaks) while
// recording; the traffic of a serial recorder whose answers are sometimes
// lost or refused; the doctor finding an instrument at another address and
// speed than its profile says, and naming a TCP port nobody listens on.
#include "ShotRun.h"
#include "link/LinkConnection.h"
#include "link/TrafficCounters.h"
#include "link/TrafficTap.h"
#include "ui/monitor/DoctorDialog.h"
#include "ui/monitor/TrafficWindow.h"
#include "ui/monitor/TrendWindow.h"
#include "util/TinifilePlus.h"

#include <QTcpServer>

namespace {

// The same demo plant folder as the main window scenes, ending in a slash.
const QString kPlantFolder = QStringLiteral(DELVO_DATA_DIR "/../sim/demo/");

// Every link made with Link() shares these reply and connect limits and a udpLocalPort of 0.
EngineOptions QuickOptions()
{
    EngineOptions options;
    options.udpLocalPort = 0;
    options.rtuReplyMs = 300;
    options.tcp.replyMs = 400;
    options.tcp.connectMs = 500;
    return options;
}

// The link's log lines are discarded; 300 is passed the same way as in PlugIn below.
std::unique_ptr<TDeviceNet> Link(ShotRun& shot)
{
    return CreateProgramLink(
        nullptr, 300, shot.dataFolder() + QStringLiteral("devicecfg/"), [](const QString&) {},
        shot.lang(), QuickOptions());
}

// Returns 1 only when the channel is in chWait at that step, so summing it over UM_MeasStep counts
// steps that end in chWait, not every step.
int CompleteSweeps(TDeviceNet& link)
{
    return link.channel().state == ChState::chWait ? 1 : 0;
}

} // namespace

DELVO_SHOT_SCENE("monitor-trend")
{
    shot.makeProgramFolder();
    SimProcess* sim =
        shot.startSim({QStringLiteral("--type"), QStringLiteral("DT416T"),
                       QStringLiteral("--plant"), kPlantFolder + QStringLiteral("DT416T.ini"),
                       QStringLiteral("--tcp-port"), QStringLiteral("0")});
    if (!sim)
        return false;
    auto link = Link(shot);
    ConnectionSettings profile;
    // Section and type both become "DT416T" through the chained assignment.
    profile.section = profile.type = QStringLiteral("DT416T");
    profile.engine = 2;
    profile.adrModbus = 1;
    profile.ip = QStringLiteral("127.0.0.1");
    profile.port = QString::number(sim->tcpPort());
    int sweeps = 0;
    // The lambda holds sweeps and link by reference; both are locals that live until the scene
    // returns.
    QObject::connect(link.get(), &TDeviceNet::UM_MeasStep,
                     [&] { sweeps += CompleteSweeps(*link); });
    TrendWindow window(*link, nullptr);
    window.resize(1000, 600);
    window.show();
    if (!PlugIn(*link, profile, shot.dataFolder() + QStringLiteral("device.ini"), 300)) {
        shot.failure = QStringLiteral("connect to DT416T");
        return false;
    }
    // The result is kept but recording starts even if 25 sweeps never came; the failure is
    // reported only at the end.
    bool ok = shot.waitFor([&] { return sweeps >= 25; }, 30000);
    if (!window.StartRecording(shot.dataFolder() + QStringLiteral("trend.csv"))) {
        shot.failure = QStringLiteral("recording could not start");
        return false;
    }
    // The instrument falls silent for a while: the line breaks there.
    sim->freeze();
    shot.settle(7000);
    sim->thaw();
    // Counting starts after the thaw: with 31 sweeps at that point the wait is for 51.
    const int before = sweeps;
    ok = ok && shot.waitFor([&] { return sweeps >= before + 20; }, 30000);
    shot.settle(300);
    // The picture is saved only if both waits succeeded; PlugOut runs either way, and failure is
    // set here only for too few sweeps.
    const bool saved = ok && shot.save(&window, QStringLiteral("monitor-trend"));
    PlugOut(*link);
    if (!ok)
        shot.failure = QStringLiteral("too few sweeps from DT416T");
    return saved;
}

DELVO_SHOT_SCENE("monitor-traffic")
{
    shot.makeProgramFolder();
    SimProcess* sim = shot.startSim(
        {QStringLiteral("--type"), QStringLiteral("DT408"), QStringLiteral("--pty"),
         QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--drop"),
         QStringLiteral("0.05"), QStringLiteral("--exception-at"), QStringLiteral("103")});
    if (!sim)
        return false;
    auto link = Link(shot);
    // Each TrafficRecord the tap emits is counted, and the window shows both the tap and the
    // counters.
    TrafficTap tap(*link);
    TrafficCounters counters;
    QObject::connect(&tap, &TrafficTap::record, [&](const TrafficRecord& r) { counters.Count(r); });
    TrafficWindow window(tap, counters);
    window.resize(1000, 560);
    window.show();
    ConnectionSettings profile;
    profile.section = profile.type = QStringLiteral("DT408");
    profile.adrModbus = 1;
    profile.baud = 19200;
    // The pseudo-terminal's path goes in parentheses, as in the COM= lines of device.ini profiles.
    profile.comText = QStringLiteral("Port dodatkowy (%1)").arg(sim->rtuPath());
    if (!PlugIn(*link, profile, shot.dataFolder() + QStringLiteral("device.ini"), 300)) {
        shot.failure = QStringLiteral("connect to DT408");
        return false;
    }
    // The picture waits for 60 counted requests, within 30000.
    const bool ok = shot.waitFor([&] { return counters.requests >= 60; }, 30000);
    shot.settle(300);
    const bool saved = ok && shot.save(&window, QStringLiteral("monitor-traffic"));
    PlugOut(*link);
    if (!ok)
        shot.failure = QStringLiteral("too few requests to DT408");
    return saved;
}

DELVO_SHOT_SCENE("monitor-doctor")
{
    shot.makeProgramFolder();
    SimProcess* sim =
        shot.startSim({QStringLiteral("--type"), QStringLiteral("DT408"), QStringLiteral("--pty"),
                       QStringLiteral("--address"), QStringLiteral("3"), QStringLiteral("--baud"),
                       QStringLiteral("9600"), QStringLiteral("--strict-baud")});
    if (!sim)
        return false;
    const QString profilesFile = shot.dataFolder() + QStringLiteral("device.ini");
    // The profile says address 1 at 19200 baud, while the simulator answers at address 3 at 9600
    // with strict baud; the doctor has to find that gap.
    shot.appendDataFile(QStringLiteral("device.ini"),
                        QStringLiteral("[Piec 2]\r\nType=DT408\r\nEngine=0\r\nRejID=1\r\nCOM=Port "
                                       "dodatkowy (%1)\r\nBaud=19200\r\nadrModbus=1\r\n")
                            .arg(sim->rtuPath())
                            .toLatin1());
    TinifilePlus profiles(profilesFile);
    // The profile is read back from the file just written, so the dialog gets it as the program
    // parses it.
    const auto profile = ReadConnectionSettings(profiles, QStringLiteral("Piec 2"));
    DoctorOptions options;
    // Probe replies are limited to 60, and the serial scan as a whole gets 60000 to finish.
    options.probeReplyMs = 60;
    DoctorDialog serial(*profile, profiles, shot.dataFolder() + QStringLiteral("devicecfg/"),
                        shot.dataFolder() + QStringLiteral("devices.xml"), options);
    serial.show();
    serial.Start();
    if (!shot.waitFor([&] { return serial.Finished(); }, 60000)) {
        shot.failure = QStringLiteral("the serial scan did not end");
        return false;
    }
    shot.settle(300);
    if (!shot.save(&serial, QStringLiteral("monitor-doctor")))
        return false;
    // The serial dialog is hidden before the TCP check opens.
    serial.hide();

    // A server listens on a local port and is destroyed at the end of the block, so the port was
    // free a moment ago and now nobody listens on it.
    quint16 port = 0;
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        port = server.serverPort();
    }
    ConnectionSettings tcp;
    tcp.section = QStringLiteral("Koncentrator");
    tcp.type = QStringLiteral("DT416T");
    tcp.engine = 2;
    tcp.ip = QStringLiteral("127.0.0.1");
    tcp.port = QString::number(port);
    DoctorDialog refused(tcp, profiles, shot.dataFolder() + QStringLiteral("devicecfg/"),
                         shot.dataFolder() + QStringLiteral("devices.xml"), options);
    refused.show();
    refused.Start();
    // The refused TCP check gets 10000 to finish, far less than the serial scan.
    if (!shot.waitFor([&] { return refused.Finished(); }, 10000)) {
        shot.failure = QStringLiteral("the TCP check did not end");
        return false;
    }
    shot.settle(300);
    return shot.save(&refused, QStringLiteral("monitor-doctor-refused"));
}
