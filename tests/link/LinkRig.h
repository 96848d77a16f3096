// A link wired to a running virtual instrument for integration tests: the
// simulator child process, a TDeviceNet with short time-outs, the event log
// lines and counters of the link's notifications and signals.
#pragma once

#include "link/LinkConnection.h"
#include "link/TDeviceNet.h"
#include "support/RecordingMessages.h"
#include "support/SimProcess.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

enum class Transport { Rtu, Tcp, Udp };

// The engines' time-outs shortened for tests against the simulator on this
// machine, and the UDP answer port left to the system.
EngineOptions ShortTestTimeouts();

class LinkRig
{
public:
    LinkRig();
    ~LinkRig();

    // Starts delvo-sim for the type on the transport (plus extra options).
    bool startSim(const QString& type, Transport transport, const QStringList& extra = {});
    // The profile that reaches the simulator.
    ConnectionSettings profile(const QString& section = QStringLiteral("Sim")) const;
    bool connect(const ConnectionSettings& settings);
    bool connect() { return connect(profile()); }
    void disconnect();
    // Starts the simulator, connects to it and waits for the first measured
    // value; failure() says what went wrong.
    bool startConnected(const QString& type, Transport transport, const QStringList& extra = {});
    // Why the last start, connect or wait failed, for a test's message.
    QString failure() const;

    // Lets events run until the count of UM_MeasStep reaches n.
    bool waitForMeasSteps(int n, int timeoutMs = 15000);
    // Waits for one complete sweep after the current moment.
    bool waitForSweep(int timeoutMs = 15000);
    // Lines of the simulator's traffic log that write a register, as
    // (register, value) in the order they were received.
    QVector<QPair<int, int>> simWrites();
    int logCount(const QString& text) const;

    TChannel& channel() { return link->channel(); }

    QTemporaryDir dir;
    SimProcess sim;
    Transport transport = Transport::Rtu;
    QString type;
    RecordingMessages messages;
    QStringList log;
    std::unique_ptr<TDeviceNet> link;
    int measSteps = 0;
    int parReadSteps = 0;
    int parReadEnds = 0;
    int parReadBreaks = 0;
    int cfgWriteEnds = 0;
    int noDevice = 0;
    int devicesAnswered = 0;
    QStringList transportsLost; // the reasons, in order
};
