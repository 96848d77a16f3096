// The simulator program: loads the instrument the command line names,
// restores its saved state, opens the transports it asks for, prints where
// they are, and keeps the state file and the USB-disk names file in step
// with the instrument until it is told to end.
#pragma once

#include "sim/FaultInjector.h"
#include "sim/InstrumentLoader.h"
#include "sim/RequestPipeline.h"
#include "sim/SimInstrument.h"
#include "sim/SimOptions.h"
#include "sim/TrafficLog.h"

#include <QObject>
#include <QTimer>
#include <memory>

class NamesFileSync;
class RtuSlave;
class TcpServer;
class UdpServer;

class SimApp : public QObject
{
    Q_OBJECT
public:
    explicit SimApp(const SimOptions& options, QObject* parent = nullptr);
    ~SimApp() override;

    // Loads, restores and opens everything; an empty string when the
    // simulator is ready, else the one-line reason it cannot start.
    QString start();
    // The lines that tell a user or a test where the instrument is.
    QStringList readyLines() const;
    // Saves what is pending; called before the program ends.
    void finish();

private:
    QString restoreState();
    QString applyPasswordOptions();
    QString prepareUsbDisk();
    QString openTransports();
    void onRegistersWritten();
    void onTextsChanged();
    void onNamesFileChanged();
    void saveState();
    QString writeState() const;
    void warn(const QString& text) const;

    SimOptions options_;
    InstrumentSetup setup_;
    SimInstrument instrument_;
    std::unique_ptr<FaultInjector> faults_;
    std::unique_ptr<TrafficLog> log_;
    std::unique_ptr<RequestPipeline> pipeline_;
    std::unique_ptr<RtuSlave> rtu_;
    std::unique_ptr<TcpServer> tcp_;
    std::unique_ptr<UdpServer> udp_;
    std::unique_ptr<NamesFileSync> namesFile_;
    QTimer saveTimer_;
    bool applyingNamesFile_ = false;
};
