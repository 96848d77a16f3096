// The connection doctor: a plain answer to "why does it not connect", for a
// connection profile, without blocking anything (every step waits for an
// event: a look-up, a connect, an answer, a time-out).
//
//   serial:  port named? -> device present? -> may the user open it (else:
//            the device file's group) -> opens? -> scan
//            scan: the profile's address and speed first, then for every
//            address (the profile's first, then 1..247) every speed of the
//            catalogue entry (the profile's first); one identification read
//            each, stopping at the first answer
//   Modbus TCP: host name resolves? -> connection refused / no answer /
//            accepted -> identification read: answer with a known type,
//            an unknown type code, or none
//   UDP:     host name resolves? -> identification read: answer from the
//            instrument, from another sender, or none
//
// An answer names the type from the identification table. The report's
// lines are for people (translated); its verdict and finding are for code.
#pragma once

#include "app/ConnectionProfiles.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QTcpSocket;
class QUdpSocket;
class QTimer;
class TEngine;
class TinifilePlus;

enum class DoctorVerdict {
    Found,       // a known instrument answered
    UnknownType, // something answered with a type code the table lacks
    Exception,   // an instrument answered the identification read with an exception
    OtherSender, // UDP: an answer came from another address or port
    NothingAnswered,
    PortMissing,
    PortDenied,
    PortInUse,
    PortFailed,
    NameUnresolved,
    Refused,
    ConnectTimeout,
    Cancelled,
};

// Whether anything answered at all (the CLI's exit code).
bool SomethingAnswered(DoctorVerdict verdict);

struct DoctorFinding
{
    int address = 0;
    int baud = 0; // serial only
    int typeCode = 0;
    QString typeName; // empty when the table does not know the code
};

struct DoctorReport
{
    DoctorVerdict verdict = DoctorVerdict::NothingAnswered;
    QStringList lines;
    std::optional<DoctorFinding> found;
    // A serial finding that differs from the profile: the profile may be corrected.
    bool profileCorrectable = false;
};

struct DoctorOptions
{
    int probeReplyMs = 0; // serial: 0 chooses by speed (two frame times and a margin)
    int connectMs = 1500; // Modbus TCP connect
    int answerMs = 1000;  // Modbus TCP and UDP identification answer
    quint16 udpLocalPort = 8080;
};

// The speeds a serial scan tries: the catalogue entry's of the profile's
// type (the standard list when it has none), the profile's own first.
QList<int> DoctorBaudRates(const QString& catalogueFile, const ConnectionSettings& profile);

class ConnectionDoctor : public QObject
{
    Q_OBJECT
public:
    // deviceCfgFolder holds the identification table dv_id.cfg.
    ConnectionDoctor(ConnectionSettings profile, QString deviceCfgFolder, QList<int> baudRates,
                     DoctorOptions options = {}, QObject* parent = nullptr);
    ~ConnectionDoctor() override;

    void Start();
    // Ends a check under way with the verdict Cancelled.
    void Cancel();
    bool Running() const { return running_; }

signals:
    void progress(int done, int total);
    // One line of the report as it is found.
    void lineAdded(const QString& line);
    void finished(const DoctorReport& report);

private:
    struct Probe
    {
        int address;
        int baud;
    };

    void addLine(const QString& line);
    void finish(DoctorVerdict verdict);
    void startSerial();
    void probeNext();
    void onProbeAnswer(int outcome);
    void startNetwork();
    void onHostResolved(const QList<QHostAddress>& addresses, const QString& error);
    void startTcpConnect();
    void startUdpRead();
    void onUdpDatagrams();
    void onIdentified(int typeCode, int address, int baud);
    void closeTransports();
    int probeTimeoutMs(int baud) const;

    ConnectionSettings profile_;
    QString deviceCfgFolder_;
    QList<int> baudRates_;
    DoctorOptions options_;
    DoctorReport report_;
    bool running_ = false;

    std::vector<Probe> probes_;
    std::size_t nextProbe_ = 0;
    QString portName_;
    QPointer<TEngine> engine_;
    int engineBaud_ = 0;

    QHostAddress target_;
    QTcpSocket* tcp_ = nullptr;
    QUdpSocket* udp_ = nullptr;
    QTimer* timer_ = nullptr;
    int lookupId_ = -1;
};

// The group that owns a device file (who may open a serial port besides its
// owner); empty when the file is not there.
QString DeviceFileGroup(const QString& path);

// Writes the doctor's serial finding (Modbus address and speed) into the
// profile's section in one replacement of the profiles file. An empty text
// on success, else the message to show.
QString CorrectProfile(TinifilePlus& profiles, const QString& section, const DoctorFinding& found);
