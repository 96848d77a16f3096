// Single-register reads (function 4) per second through each engine against
// a loopback peer, beside a reference client doing the same requests against
// the same peer in the same run:
//   Modbus TCP: libmodbus TCP server; reference: libmodbus client.
//   Modbus RTU: libmodbus RTU slave on a pseudo-terminal; reference: libmodbus client.
//   UDP:        a minimal responder thread; reference: a blocking POSIX client
//               (libmodbus has no UDP transport).
// Usage: bench_comm_engines [requests per round (3000)] [rounds (7)]
#include "comm/ModbusRtuEngine.h"
#include "comm/ModbusTcpEngine.h"
#include "comm/UdpEngine.h"
#include "comm/UdpFrames.h"
#include "LibmodbusPeers.h"
#include "PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>

#include <modbus/modbus.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// These requests run before each timed part and are not counted, in both RunEngine and
// RunReference.
constexpr int kWarmUpRequests = 200;

struct Run
{
    // Mean wall time per timed request, in nanoseconds.
    double nsPerRequest = 0;
    int failures = 0;
};

// Reads one register per request, the next request started from the outcome
// handler as the link does.
Run RunEngine(TEngine& engine, int requests)
{
    Run run;
    int done = 0;
    int total = 0;
    QEventLoop loop;
    // The outcome handler orders the next read itself, so one request is outstanding at a time and
    // the timing includes the engine's event-loop round trip.
    engine.Order = [&](AnswerKind answer) {
        engine.Busy = false;
        if (answer != AnswerKind::ansOk)
            ++run.failures;
        if (++done == total)
            loop.quit();
        else
            engine.OrderAccept(1, 4, uint16_t(done % 100), 1);
    };
    const auto measure = [&](int count) {
        // done and total are reset on each call, so the same handler serves both the warm-up and
        // the timed run. The first read, at address 0, is ordered here, and the loop runs until
        // the handler quits it.
        done = 0;
        total = count;
        QElapsedTimer clock;
        clock.start();
        engine.OrderAccept(1, 4, 0, 1);
        loop.exec();
        // Example: 3000 requests in 150 ms give 50,000 ns per request.
        return double(clock.nsecsElapsed()) / count;
    };
    measure(kWarmUpRequests);
    // Warm-up failures are dropped, so only the timed requests count.
    run.failures = 0;
    run.nsPerRequest = measure(requests);
    // The handler captures locals of this function, so it is removed before they go out of scope.
    engine.Order = nullptr;
    return run;
}

Run RunReference(const std::function<bool(int)>& request, int requests)
{
    Run run;
    for (int i = 0; i < kWarmUpRequests; ++i)
        request(i);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < requests; ++i)
        if (!request(i))
            ++run.failures;
    run.nsPerRequest = double(clock.nsecsElapsed()) / requests;
    return run;
}

Run RunLibmodbus(modbus_t* ctx, int requests)
{
    uint16_t word = 0;
    // modbus_read_input_registers returns the number of registers read, so 1 means success. The
    // value read into word is not used.
    return RunReference(
        [&](int i) { return modbus_read_input_registers(ctx, i % 100, 1, &word) == 1; }, requests);
}

// Engine and reference take turns, round by round, so load from other
// programs falls on both alike; the medians are compared.
struct Sides
{
    std::vector<double> engine;
    std::vector<double> reference;
    int engineFailures = 0;
    int referenceFailures = 0;
};

Sides Alternate(int rounds, const std::function<Run()>& engineRound, const std::function<Run()>& referenceRound)
{
    Sides sides;
    for (int round = 0; round < rounds; ++round) {
        // Within each round the engine runs first, then the reference.
        const Run engine = engineRound();
        const Run reference = referenceRound();
        sides.engine.push_back(engine.nsPerRequest);
        sides.reference.push_back(reference.nsPerRequest);
        sides.engineFailures += engine.failures;
        sides.referenceFailures += reference.failures;
    }
    return sides;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Takes the upper middle element; with 7 rounds it is the 4th smallest. main keeps rounds at
    // least 1, so the vector is never empty here.
    return values[values.size() / 2];
}

void Print(const char* transport, const char* reference, const Sides& sides, bool target)
{
    const double engine = Median(sides.engine);
    const double other = Median(sides.reference);
    // A ratio above 1 means the engine is slower than the reference. req/s is 1e9 divided by ns:
    // 50,000 ns is 20,000 req/s, or 50.0 us/req.
    const double ratio = engine / other;
    std::printf("%-10s engine %8.0f req/s %7.1f us/req | %-12s %8.0f req/s %7.1f us/req | ratio %.2f%s",
                transport, 1e9 / engine, engine / 1000, reference, 1e9 / other, other / 1000, ratio,
                target ? (ratio <= 1.5 ? " (target <= 1.5: met)" : " (target <= 1.5: MISSED)") : "");
    if (sides.engineFailures || sides.referenceFailures)
        std::printf("  failures: engine %d, reference %d", sides.engineFailures, sides.referenceFailures);
    std::printf("\n");
    std::fflush(stdout);
}

void BenchTcp(int rounds, int requests)
{
    LibmodbusTcpServer peer;
    if (!peer.isListening()) {
        std::printf("Modbus TCP: libmodbus server could not listen\n");
        return;
    }
    // The libmodbus server serves one connection at a time: each side
    // connects for its round and leaves.
    const auto engineRound = [&] {
        // A new engine each round: WrOpenEng(true) and WrOpenEng(false) bracket its round, so the
        // server is free again for the reference.
        TModbusTCPengine engine(nullptr, QString::number(peer.port()), QStringLiteral("127.0.0.1"));
        engine.WrOpenEng(true);
        const Run run = RunEngine(engine, requests);
        engine.WrOpenEng(false);
        return run;
    };
    const auto referenceRound = [&] {
        // Likewise, a new libmodbus context each round, closed and freed before the engine's next
        // turn.
        modbus_t* ctx = modbus_new_tcp("127.0.0.1", peer.port());
        modbus_connect(ctx);
        const Run run = RunLibmodbus(ctx, requests);
        modbus_close(ctx);
        modbus_free(ctx);
        return run;
    };
    Print("Modbus TCP", "libmodbus", Alternate(rounds, engineRound, referenceRound), true);
}

void BenchRtu(int rounds, int requests)
{
    PtyPair pty;
    // The peer sits on the pseudo-terminal's master side; both clients open the slave path at
    // 115200 baud.
    LibmodbusRtuSlave peer(pty.master(), 1);
    // One side at a time holds the line, or each would read the other's replies.
    const auto engineRound = [&] {
        TModbus engine(nullptr, pty.slavePath(), 115200);
        engine.WrOpenEng(true);
        const Run run = RunEngine(engine, requests);
        engine.WrOpenEng(false);
        return run;
    };
    const auto referenceRound = [&] {
        modbus_t* ctx = modbus_new_rtu(pty.slavePath().toLocal8Bit().constData(), 115200, 'N', 8, 1);
        modbus_set_slave(ctx, 1);
        modbus_connect(ctx);
        const Run run = RunLibmodbus(ctx, requests);
        modbus_close(ctx);
        modbus_free(ctx);
        return run;
    };
    Print("Modbus RTU", "libmodbus", Alternate(rounds, engineRound, referenceRound), true);
}

// Answers every "ParamRd" for one register with a "Parametr" record.
class UdpResponder
{
public:
    UdpResponder()
    {
        // Binding to loopback with port 0 lets the system pick a free port, which getsockname
        // reads back. The thread starts only after port is known.
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { serve(); });
    }
    ~UdpResponder()
    {
        // serve sees the flag within one 50 ms poll timeout, and the socket is closed only after
        // the thread has ended.
        stopping = true;
        thread.join();
        close(fd);
    }
    int port = 0;

private:
    void serve()
    {
        char request[64];
        while (!stopping) {
            pollfd waiting{fd, POLLIN, 0};
            // The 50 ms timeout lets the loop recheck stopping while no request arrives.
            if (poll(&waiting, 1, 50) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = recvfrom(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &length);
            // Only datagrams of the request length get an answer; others are dropped.
            if (got != kUdpRequestLength)
                continue;
            // A 14-byte answer that echoes request bytes 7 and 8; RunPosixUdp accepts exactly 14
            // bytes.
            const char answer[] = {'P', 'a', 'r', 'a', 'm', 'e', 't', 'r', request[7], request[8], 2, 0, 0x12, 0x34};
            sendto(fd, answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    int fd = -1;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

Run RunPosixUdp(int port, int requests)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    peer.sin_port = htons(uint16_t(port));
    // Connecting the UDP socket fixes the peer, so send and recv need no address.
    connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    const Run run = RunReference(
        [fd](int i) {
            const RModbusFrameOut frame = MakeFrameOut(1, 4, uint16_t(i % 100), 1);
            const QByteArray request = UdpRequestDatagram(frame);
            char answer[64];
            if (send(fd, request.constData(), size_t(request.size()), 0) != request.size())
                return false;
            pollfd waiting{fd, POLLIN, 0};
            // Success needs the whole datagram sent and a 14-byte reply within 1000 ms.
            return poll(&waiting, 1, 1000) == 1 && recv(fd, answer, sizeof answer, 0) == 14;
        },
        requests);
    close(fd);
    return run;
}

void BenchUdp(int rounds, int requests)
{
    UdpResponder peer;
    const auto engineRound = [&] {
        TUDPengine engine(nullptr, QString::number(peer.port), QStringLiteral("127.0.0.1"), {}, 0);
        engine.WrOpenEng(true);
        return RunEngine(engine, requests);
    };
    Print("UDP", "POSIX client", Alternate(rounds, engineRound, [&] { return RunPosixUdp(peer.port, requests); }),
          false);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Debug output of the delvo.comm category is switched off, so its messages are not written
    // during the timed runs.
    QLoggingCategory::setFilterRules(QStringLiteral("delvo.comm.debug=false"));
    // atoi gives 0 for non-numeric text, so such an argument, like zero or a negative count,
    // becomes 1.
    const int requests = argc > 1 ? qMax(1, std::atoi(argv[1])) : 3000;
    const int rounds = argc > 2 ? qMax(1, std::atoi(argv[2])) : 7;
    std::printf("Single-register reads: %d rounds of %d requests per side, sides taking turns; medians\n",
                rounds, requests);
    BenchTcp(rounds, requests);
    BenchRtu(rounds, requests);
    BenchUdp(rounds, requests);
    return 0;
}
