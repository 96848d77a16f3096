// Runs the virtual instrument (delvo-sim) as a child process for a test and
// reads the endpoints it announces: "RTU <path>", "TCP <host:port>",
// "UDP <host:port>", then "READY". The child dies with the test process.
#pragma once

#include <QProcess>
#include <QStringList>

class SimProcess
{
public:
    SimProcess();
    ~SimProcess();

    // Starts delvo-sim with the arguments; true once it has said READY
    // within the deadline. On failure error() says why.
    bool start(const QStringList& arguments, int deadlineMs = 10000);
    void stop();

    QString rtuPath() const { return rtu; }
    quint16 tcpPort() const { return tcp; }
    quint16 udpPort() const { return udp; }
    QString error() const { return failure; }
    // Everything the simulator printed so far.
    QString output();
    // Freezes and thaws the process (SIGSTOP/SIGCONT): an instrument that
    // stops answering without closing anything.
    void freeze();
    void thaw();

    static QString executable();

private:
    QProcess process;
    QString rtu;
    quint16 tcp = 0;
    quint16 udp = 0;
    QString failure;
    QByteArray printed;
};
