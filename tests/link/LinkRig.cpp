/*
 * Builds the integration-test harness around a simulator child process and a TDeviceNet. The
 * constructor wires each of the link's signals to a counter or list in the rig. startSim launches
 * the simulator with options for the chosen transport, and profile turns the simulator's pty path
 * or port into connection settings, so startSim must come before profile or connect. connect and
 * disconnect plug the link in and out. The wait helpers run the event loop until the counters
 * advance, and failure, simWrites and logCount read back what was collected.
 */
#include "LinkRig.h"

#include <QRegularExpression>
#include <QTest>

EngineOptions ShortTestTimeouts()
{
    EngineOptions options;
    options.rtuReplyMs = 250;
    options.tcp.connectMs = 500;
    options.tcp.replyMs = 400;
    options.tcp.namesCycleMs = 400;
    options.tcp.namesSendPauseMs = 20;
    options.udp.replyMs = 300;
    options.udp.writeReplyMs = 300;
    options.udp.namesMs = 400;
    options.udpLocalPort = 0;
    return options;
}

LinkRig::LinkRig()
{
    // Every line the link logs is appended to log, which logCount searches and failure quotes the
    // tail of.
    link = std::make_unique<TDeviceNet>(
        1, nullptr, 300, 10000, 1, 19200, QStringLiteral(DELVO_DATA_DIR "/devicecfg/"),
        [this](const QString& line) { log.append(line); }, ShortTestTimeouts());
    // These lambdas have no context object, so each connection lasts as long as the link; the
    // destructor resets link before the counters they touch are destroyed.
    QObject::connect(link.get(), &TDeviceNet::UM_MeasStep, [this] { ++measSteps; });
    QObject::connect(link.get(), &TDeviceNet::UM_ParReadStep, [this] { ++parReadSteps; });
    QObject::connect(link.get(), &TDeviceNet::UM_ParReadEnd, [this] { ++parReadEnds; });
    QObject::connect(link.get(), &TDeviceNet::UM_ParReadBreak, [this] { ++parReadBreaks; });
    QObject::connect(link.get(), &TDeviceNet::UM_CfgWriteEnd, [this] { ++cfgWriteEnds; });
    QObject::connect(link.get(), &TDeviceNet::UM_NoDevice, [this] { ++noDevice; });
    QObject::connect(link.get(), &TDeviceNet::deviceAnswered, [this] { ++devicesAnswered; });
    QObject::connect(link.get(), &TDeviceNet::transportLost,
                     [this](const QString& reason) { transportsLost.append(reason); });
}

LinkRig::~LinkRig()
{
    // The order matters: unplug while the link still exists, destroy the link so no further signal
    // reaches the counters, and only then stop the simulator the link was talking to.
    disconnect();
    link.reset();
    sim.stop();
}

bool LinkRig::startSim(const QString& simType, Transport via, const QStringList& extra)
{
    type = simType;
    transport = via;
    QStringList arguments{QStringLiteral("--data"), QStringLiteral(DELVO_DATA_DIR),
                          QStringLiteral("--type"), simType, QStringLiteral("--log")};
    switch (via) {
    case Transport::Rtu: arguments << QStringLiteral("--pty"); break;
    // Port 0 is passed for both network transports; profile later reads the real port back through
    // sim.tcpPort or sim.udpPort.
    case Transport::Tcp: arguments << QStringLiteral("--tcp-port") << QStringLiteral("0"); break;
    case Transport::Udp: arguments << QStringLiteral("--udp-port") << QStringLiteral("0"); break;
    }
    arguments << extra;
    return sim.start(arguments);
}

ConnectionSettings LinkRig::profile(const QString& section) const
{
    ConnectionSettings s;
    s.section = section;
    s.type = type;
    s.adrModbus = 1;
    // DR102 profiles get idRej 200 and every other type gets 1.
    s.idRej = type == QLatin1String("DR102") ? 200 : 1;
    switch (transport) {
    // Engine numbers follow this switch: 0 for RTU, 2 for TCP and 1 for UDP. The RTU port is given
    // as the simulator's pty path inside the brackets of comText.
    case Transport::Rtu:
        s.engine = 0;
        s.comText = QStringLiteral("Symulator (%1)").arg(sim.rtuPath());
        s.baud = 19200;
        break;
    case Transport::Tcp:
        s.engine = 2;
        s.ip = QStringLiteral("127.0.0.1");
        s.port = QString::number(sim.tcpPort());
        break;
    case Transport::Udp:
        s.engine = 1;
        s.ip = QStringLiteral("127.0.0.1");
        s.port = QString::number(sim.udpPort());
        break;
    }
    return s;
}

bool LinkRig::connect(const ConnectionSettings& settings)
{
    // The profile file lives in the rig's temporary directory. 300 is the monitoring period, which
    // is the smallest value the monitoring timer keeps (see monitoringPeriod in
    // tst_link_connection).
    return PlugIn(*link, settings, dir.filePath(QStringLiteral("device.ini")), 300);
}

void LinkRig::disconnect()
{
    // The null check lets the destructor call this and also lets a test call it more than once.
    if (link)
        PlugOut(*link);
}

bool LinkRig::startConnected(const QString& simType, Transport via, const QStringList& extra)
{
    // The && chain short-circuits. A failed start skips the connect, and failure() then reports
    // the simulator's own error.
    return startSim(simType, via, extra) && connect() && waitForMeasSteps(1);
}

QString LinkRig::failure() const
{
    // A simulator error is reported alone, ahead of the counters and log.
    if (!sim.error().isEmpty())
        return sim.error();
    // Otherwise the report holds the step count, every recorded message joined by '|', and the
    // last 20 log lines.
    return QStringLiteral("%1 measurement steps; messages: %2; log:\n%3")
        .arg(measSteps)
        .arg(messages.messages.join(QLatin1Char('|')), log.mid(log.size() - 20).join(u'\n'));
}

bool LinkRig::waitForMeasSteps(int n, int timeoutMs)
{
    // qWaitFor processes events while it polls, so the signal lambdas can raise measSteps during
    // the wait. It returns false when timeoutMs passes first.
    return QTest::qWaitFor([&] { return measSteps >= n; }, timeoutMs);
}

bool LinkRig::waitForSweep(int timeoutMs)
{
    // The target is the current count plus one step per data item of the channel, plus one more.
    // For example, 12 steps so far and 8 items means waiting until 21.
    return waitForMeasSteps(measSteps + channel().NrOfData() + 1, timeoutMs);
}

QVector<QPair<int, int>> LinkRig::simWrites()
{
    // Capture 1 is the written value and capture 2 the register, so each pair is stored in swapped
    // order as (register, value).
    static const QRegularExpression write(QStringLiteral("zapis wartości (\\d+) do rejestru (\\d+)"));
    QVector<QPair<int, int>> writes;
    auto it = write.globalMatch(sim.output());
    while (it.hasNext()) {
        const auto m = it.next();
        writes.append({m.captured(2).toInt(), m.captured(1).toInt()});
    }
    return writes;
}

int LinkRig::logCount(const QString& text) const
{
    int n = 0;
    for (const QString& line : log)
        n += line.contains(text) ? 1 : 0;
    return n;
}
