// The full parameter read of a 1,000-parameter instrument through the link,
// from one delvo-sim serving Modbus TCP, UDP and Modbus RTU on a
// pseudo-terminal, beside a reference client reading the same 1,000
// registers from the same simulator one request each:
//   Modbus TCP and RTU: a libmodbus client;
//   UDP: a blocking POSIX client (libmodbus has no UDP transport).
// Link and reference take turns, round by round, so load from other
// programs falls on both alike; medians are printed.
//
// Also printed: the time the link itself spends between an answer and the
// next request (from the engine's outcome to the next request handed to the
// engine), i.e. the order machine, the handler, the progress notification
// and ordNext.
//
// Usage: bench_link_fullread [rounds]   (default 5)
#include "GeneratedInstrument.h"
#include "app/ConnectionProfiles.h"
#include "comm/ModbusFrames.h"
#include "comm/UdpFrames.h"
#include "link/LinkConnection.h"
#include "link/TDeviceNet.h"
#include "support/SimProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <modbus/modbus.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Each generated parameter takes one register; the reference clients read kParameters consecutive
// registers from kFirstRegister, the same count main writes into the generated instrument.
constexpr int kParameters = 1000;
constexpr int kFirstRegister = GeneratedLayout::kFirstParameterRegister;
const QString kTypeName = QStringLiteral("BENCH1000");
// Bounds each RunUntil wait, both the wait for the first measurement step and the wait for the
// full read; a step that takes longer ends the loop and fails its round.
constexpr int kStepDeadlineMs = 60000;

// --- the link -------------------------------------------------------------------------

struct Round
{
    // Wall time of the whole read divided by the request count; for the link the count comes from
    // repaintRequested emissions.
    double nsPerRequest = 0;
    // Mean over the gaps actually measured; stays zero when no outcome was followed by a request.
    double linkNsPerAnswer = 0; // outcome to the next request; link only
    int requests = 0;
    bool ok = false;
};

// Runs the loop until `done` says so or the deadline passes.
bool RunUntil(QEventLoop& loop, const bool& done)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(kStepDeadlineMs);
    // quit() called before exec() does not end a later exec(), so a flag already set by a signal
    // emitted during PlugIn or StartFullRead must be checked first, or the loop would wait out the
    // whole deadline.
    if (!done)
        loop.exec();
    // False when the deadline or another quit (UM_NoDevice, UM_ParReadBreak) ended the loop
    // without the flag being set.
    return done;
}

// One full read by the link: plug in, wait for the first measurement step as the sign of a live
// connection, then time StartFullRead to UM_ParReadEnd; PlugOut runs on every path that has
// plugged in.
Round RunLink(const ConnectionSettings& profile, const QString& deviceFolder)
{
    Round round;
    EngineOptions options;
    options.udpLocalPort = 0;
    TDeviceNet link(1, nullptr, 1000, 10000, 1, 2400, deviceFolder, {}, options);
    link.channel().lang = QStringLiteral("pl");
    QEventLoop loop;
    bool ready = false;
    bool readEnded = false;
    QObject::connect(&link, &TDeviceNet::UM_MeasStep, &loop, [&] {
        ready = true;
        loop.quit();
    });
    QObject::connect(&link, &TDeviceNet::UM_NoDevice, &loop, &QEventLoop::quit);
    // A failed plug-in or a missing measurement step returns the round with ok false, which Bench
    // counts as a failed round.
    if (!PlugIn(link, profile, QString(), 1000) || !RunUntil(loop, ready)) {
        PlugOut(link);
        return round;
    }

    QElapsedTimer clock;
    qint64 lastOutcome = -1;
    qint64 linkTime = 0;
    int measuredGaps = 0;
    // The engine's outcome callback is wrapped so every outcome is stamped before AnswerReceive
    // handles it; the gap to the next repaintRequested is then the link's own handling time.
    link.Engine()->Order = [&](AnswerKind answer) {
        lastOutcome = clock.nsecsElapsed();
        link.AnswerReceive(answer);
    };
    // Each emission counts one request; lastOutcome goes back to -1 so an emission without a fresh
    // outcome is not measured against an old stamp.
    QObject::connect(&link, &TDeviceNet::repaintRequested, &loop, [&] {
        ++round.requests;
        if (lastOutcome >= 0) {
            linkTime += clock.nsecsElapsed() - lastOutcome;
            ++measuredGaps;
            lastOutcome = -1;
        }
    });
    // Only UM_ParReadEnd sets readEnded; UM_ParReadBreak quits with it still false, so the round
    // is not ok.
    QObject::connect(&link, &TDeviceNet::UM_ParReadEnd, &loop, [&] {
        readEnded = true;
        loop.quit();
    });
    QObject::connect(&link, &TDeviceNet::UM_ParReadBreak, &loop, &QEventLoop::quit);

    // Counting starts from zero here so only requests of the full read are included.
    round.requests = 0;
    clock.start();
    link.StartFullRead();
    round.ok = RunUntil(loop, readEnded);
    // Taken before PlugOut so disconnecting is not in the read time.
    const qint64 elapsed = clock.nsecsElapsed();
    PlugOut(link);
    // Figures only for a completed read with requests; e.g. 1,000 requests in 500 ms give 500,000
    // ns per request.
    if (round.ok && round.requests > 0) {
        round.nsPerRequest = double(elapsed) / round.requests;
        round.linkNsPerAnswer = measuredGaps ? double(linkTime) / measuredGaps : 0;
    }
    return round;
}

// --- the reference clients ------------------------------------------------------------

Round RunLibmodbus(modbus_t* ctx)
{
    // A null context, or a failure to set the slave or to connect, gives a round with ok false.
    Round round;
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0)
        return round;
    modbus_set_response_timeout(ctx, 1, 0);
    uint16_t word = 0;
    QElapsedTimer clock;
    clock.start();
    int failures = 0;
    // Every register is read even after a failure, so the time always covers kParameters requests;
    // one failure marks the round not ok.
    for (int i = 0; i < kParameters; ++i) {
        if (modbus_read_input_registers(ctx, kFirstRegister + i, 1, &word) != 1)
            ++failures;
    }
    round.nsPerRequest = double(clock.nsecsElapsed()) / kParameters;
    round.requests = kParameters;
    round.ok = failures == 0;
    modbus_close(ctx);
    modbus_free(ctx);
    return round;
}

// The datagram socket is connected to the loopback simulator port, so send and recv need no
// address and take only that peer's datagrams.
Round RunPosixUdp(int port)
{
    Round round;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    peer.sin_port = htons(uint16_t(port));
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0)
        return round;
    int failures = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kParameters; ++i) {
        const QByteArray request =
            UdpRequestDatagram(MakeFrameOut(1, 4, uint16_t(kFirstRegister + i), 1));
        char answer[64];
        pollfd waiting{fd, POLLIN, 0};
        // A request fails on a short send, no answer within 1,000 ms, or an answer of any size but
        // 14 bytes.
        if (send(fd, request.constData(), size_t(request.size()), 0) != request.size() ||
            poll(&waiting, 1, 1000) != 1 || recv(fd, answer, sizeof answer, 0) != 14)
            ++failures;
    }
    round.nsPerRequest = double(clock.nsecsElapsed()) / kParameters;
    round.requests = kParameters;
    round.ok = failures == 0;
    close(fd);
    return round;
}

// --- rounds and figures ---------------------------------------------------------------

double Median(std::vector<double> values)
{
    // Sorts a copy and returns the upper middle for an even count: four values give index 2; no
    // values give 0.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Link and reference run in turn each round; a round where either side fails is dropped from both,
// so the medians come from the same rounds. The request count printed is that of the last good
// link round.
void Bench(const char* transport, const char* referenceName, int rounds, bool ratioTarget,
           const std::function<Round()>& linkRound, const std::function<Round()>& referenceRound)
{
    std::vector<double> link, reference, handling;
    int failedRounds = 0;
    int requests = 0;
    for (int r = 0; r < rounds; ++r) {
        const Round l = linkRound();
        const Round ref = referenceRound();
        if (!l.ok || !ref.ok) {
            ++failedRounds;
            continue;
        }
        link.push_back(l.nsPerRequest);
        reference.push_back(ref.nsPerRequest);
        handling.push_back(l.linkNsPerAnswer);
        requests = l.requests;
    }
    if (link.empty()) {
        std::printf("%-10s no complete round (%d failed)\n", transport, failedRounds);
        return;
    }
    const double l = Median(link), ref = Median(reference), h = Median(handling);
    // E.g. 600 us per link request against 500 us per reference request gives 1.2, which meets the
    // 1.5 target when ratioTarget is set.
    const double ratio = l / ref;
    // l * requests / 1e6 turns nanoseconds per request into milliseconds per full read; the
    // handling target of 1 ms is 1e6 ns.
    std::printf("%-10s link: %4d requests, %7.1f ms per full read, %6.1f us/request | %-12s %6.1f "
                "us/request"
                " | ratio %.2f%s | link between answer and next request %5.1f us%s",
                transport, requests, l * requests / 1e6, l / 1000, referenceName, ref / 1000, ratio,
                ratioTarget ? (ratio <= 1.5 ? " (target <= 1.5: met)" : " (target <= 1.5: MISSED)")
                            : "",
                h / 1000, h < 1e6 ? " (target < 1 ms: met)" : " (target < 1 ms: MISSED)");
    if (failedRounds)
        std::printf("  [%d rounds failed]", failedRounds);
    std::printf("\n");
    std::fflush(stdout);
}

// The section and the type are both the generated type name and the address is always loopback;
// main passes 2 for its Modbus TCP bench, 0 for RTU and 1 for UDP, with a port for the network
// ones and comText for RTU.
ConnectionSettings Profile(int engine, const QString& port, const QString& comText)
{
    ConnectionSettings profile;
    profile.section = kTypeName;
    profile.type = kTypeName;
    profile.engine = engine;
    profile.adrModbus = 1;
    profile.ip = QStringLiteral("127.0.0.1");
    profile.port = port;
    profile.comText = comText;
    profile.baud = 115200;
    return profile;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("delvo.*.debug=false"));
    // At least one round; a non-numeric argument makes atoi return 0, which becomes 1.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir data;
    GeneratedInstrument instrument;
    instrument.typeName = kTypeName;
    instrument.parameters = kParameters;
    if (!data.isValid() || !writeGeneratedInstrument(data.path(), instrument).isEmpty()) {
        std::printf("cannot write the instrument description\n");
        return 1;
    }
    SimProcess sim;
    // Ports 0 for TCP and UDP; the ports in use are read back through tcpPort and udpPort, and the
    // RTU side through rtuPath, at the same 115200 baud the profiles and libmodbus use.
    if (!sim.start({"--data", data.path(), "--type", kTypeName, "--pty", "--baud", "115200",
                    "--tcp-port", "0", "--udp-port", "0", "--seed", "1"})) {
        std::printf("delvo-sim did not start: %s\n", qPrintable(sim.error()));
        return 1;
    }
    const QString deviceFolder = data.path() + "/devicecfg/";
    const QString tcpPort = QString::number(sim.tcpPort());
    const QString pty = sim.rtuPath();
    std::printf("Full parameter read of %d one-register parameters from delvo-sim; %d rounds per "
                "side, sides taking turns; medians\n",
                kParameters, rounds);

    Bench(
        "Modbus TCP", "libmodbus", rounds, true,
        [&] { return RunLink(Profile(2, tcpPort, {}), deviceFolder); },
        [&] { return RunLibmodbus(modbus_new_tcp("127.0.0.1", sim.tcpPort())); });
    Bench(
        "Modbus RTU", "libmodbus", rounds, true,
        [&] { return RunLink(Profile(0, {}, "Symulator (" + pty + ")"), deviceFolder); },
        [&] {
            // Each reference round gets a new context, which RunLibmodbus closes and frees after a
            // successful connect.
            return RunLibmodbus(modbus_new_rtu(pty.toLocal8Bit().constData(), 115200, 'N', 8, 1));
        });
    // UDP prints its ratio without a target, since its reference is a plain POSIX client.
    Bench(
        "UDP", "POSIX client", rounds, false,
        [&] { return RunLink(Profile(1, QString::number(sim.udpPort()), {}), deviceFolder); },
        [&] { return RunPosixUdp(sim.udpPort()); });
    return 0;
}
