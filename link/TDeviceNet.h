// TDeviceNet: the link, the one object that drives the connected instrument.
// It owns the channel (the instrument's description and link state), one
// engine and the monitoring and record timers, and runs the order machine.
//
// Order machine (per channel; every request is one engine exchange whose
// single outcome comes back through AnswerReceive):
//
//   connect -> chStart --identified--+--PProt register--> chPassProtRd --on--> chPassRd
//                 |                  |                          | off            |
//                 | 4 failures       +--------------------------+----------------+
//                 v                  v
//              chStop           chInitRd (one read per tabParInit entry)
//          (+UM_NoDevice)            |  last entry: UDP/TCP names   other names source
//                                    +-----------> chChNames ------+-------> chMeas
//                                                                            |
//                  TmrM tick (not configstart)   +---------------------------+
//        chWait <------------------------------> chMeas / chRecord (one read per value)
//          |  ^     last value stored                 | value stored while break = chBrReadCfg
//          |  |                                       v
//          |  +------- last changed register ---- chCfgWrite (one register per request,
//          |           written / no answer            highest register first)
//          +--main window--> chReadCfg ---last parameter / cancel / 4 failures--> chWait
//          +--read-back check--> chParRead ---last step / no answer / write taking over--> chWait
//
//   disconnect from any state -> chStop. Four failures in a row in any other
//   state -> chWait.
//
//   transport lost under the link (serial port gone) -> chStop, paused,
//   transportLost announced; the front end disconnects (PlugOut).
//
// Guards: the engine's Busy marks an outstanding request; ordNext starts a
// request only when Busy is clear, blAsync is set and there is work, and a
// request is never sent while the engine still has one outstanding. An
// outcome that arrives while blAsync is clear is dropped but releases the
// engine, so a paused link resumes with the next tick.
#pragma once

#include "comm/Engine.h"
#include "comm/ModbusTcpEngine.h"
#include "comm/UdpEngine.h"
#include "link/LinkTypes.h"
#include "link/TChannel.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

// Reply time-outs and the UDP answer port of the engines the link creates;
// the defaults are the instrument family's, tests shorten them.
struct EngineOptions
{
    int rtuReplyMs = 1000;
    TcpTimeouts tcp;
    UdpTimeouts udp;
    quint16 udpLocalPort = kUdpLocalPort;
};

// How the last configuration write ended. complete: it got to its end
// (stoppedAt -1); otherwise it stopped at table index stoppedAt (no answer,
// or four failures), leaving that parameter and the later changed ones
// unwritten. skipped: parameters whose request could not be built; refused:
// parameters the instrument answered with an exception. The write goes on
// after both, so they stay unwritten while the write still completes.
struct CfgWriteOutcome
{
    bool complete = true;
    int stoppedAt = -1;
    QVector<int> skipped;
    QVector<int> refused;
};

// What a read-back check reads again: parameters of the register kinds (by
// table index, each in one request), then over a network engine the channel
// names list and, over Modbus TCP, the group names (the text parameters).
struct ReadBackPlan
{
    QVector<int> parameters;
    bool channelNames = false;
    bool groupNames = false;

    bool Empty() const { return parameters.isEmpty() && !channelNames && !groupNames; }
};

// What it read. A parameter, or a names list, that gave no good answer
// (refused, or given up after the retries) is missing. complete: every step
// was tried; false when the instrument stopped answering or a
// configuration write took over.
struct ReadBackData
{
    QHash<int, QVector<quint16>> words;
    std::optional<QStringList> channelNames;
    std::optional<QStringList> groupNames;
    bool complete = true;
};

class TDeviceNet : public QObject
{
    Q_OBJECT

public:
    // The monitoring period is never shorter than this.
    static constexpr int kMinMonitIntervalMs = 300;

    // Serial form: a TModbus on COM port _Port.
    TDeviceNet(int _NrOfCh, QObject* _AOwner, int MonitInterval, int RecordInterval, int _Port,
               int _Baud, const QString& _fcfgpath, procAddLog _AddLog,
               EngineOptions options = {});
    // Network form: TUDPengine for etUDP2, otherwise TModbusTCPengine.
    TDeviceNet(int _NrOfCh, QObject* _AOwner, int MonitInterval, int RecordInterval,
               const QString& _UDPTCP, const QString& _IP, const QString& _fcfgpath,
               procAddLog _AddLog, tEngineType et, EngineOptions options = {});
    ~TDeviceNet() override;

    // --- engines ------------------------------------------------------------
    void ChangeEngine(tEngineType et, const QString& _Port, const QString& _IP);
    void ChangeEngine(int _Port, int _Baud);
    // The serial form with a port named as the system names it (a device
    // name such as ttyUSB0 or an absolute path such as a simulator's pty).
    void ChangeEngine(const QString& portName, int _Baud);
    tEngineType EngineType1() const { return fEngineType(); }
    TEngine* Engine() const { return Engine_.get(); }

    // --- order machine --------------------------------------------------------
    void ordNext();
    void QueryService1();
    void AnswerReceive(AnswerKind ans);
    void TmrMTimer();
    void TmrRTimer();
    QString sInterval(char c) const;

    // --- transfers started from outside ----------------------------------------
    // Starts the full parameter read after the engine is idle.
    void StartFullRead();
    // The user's "Anuluj". True when the read is running: the link ends it
    // at its next answer with UM_ParReadBreak. False when it is not (it has
    // ended already, or a sweep has not handed over to it yet and now never
    // will): no UM_ParReadBreak follows, the caller ends the read itself.
    bool CancelFullRead();
    // Starts writing every changed register-kind parameter; false when there
    // is none (nothing is sent).
    bool StartCfgWrite(bool rtcSynchro);
    // How the last configuration write ended; read it at UM_CfgWriteEnd.
    const CfgWriteOutcome& LastCfgWrite() const { return lastCfgWrite_; }

    // Reads the plan's parameters and texts again without storing anything
    // in the parameters, and reports them with readBackEnded. Started from
    // a waiting or measuring channel (a sweep hands over at its next
    // answer), also from within UM_CfgWriteEnd; false, and nothing started,
    // while another transfer runs or for an empty plan. A configuration
    // write started meanwhile takes over at the next answer.
    bool StartReadBack(const ReadBackPlan& plan);
    bool ReadBackRunning() const { return readBack_.running; }
    // The link stops (a disconnect, the transport lost): a read-back check
    // still running ends now, incomplete, so nobody waits for it.
    void AbandonReadBack();

    // Pausing the machine; resuming clears a Busy left by a dropped outcome.
    void setBlAsync(bool on);

    // After a full parameter read has ended or was broken off (UM_ParReadEnd
    // once its follow-up is done, UM_ParReadBreak): measuring resumes with the
    // next monitoring tick. A channel that is not waiting (disconnected
    // meanwhile) stays as it is.
    void ResumePolling();

    // --- fields -----------------------------------------------------------------
    std::vector<std::unique_ptr<TChannel>> ch;
    int NrOfCh = 1;
    int ActCh = 0;
    int edCh = 0;
    bool blAsync = false;
    int IdRej = 1;
    QTimer* TmrM;
    QTimer* TmrR;
    procAddLog Add_Log;
    QString CFGpath;
    QString inidevname;
    bool configstart = false;
    bool monitstart = false;

    TChannel& channel(int i = 0) { return *ch[std::size_t(i)]; }

signals:
    void UM_ParReadEnd();
    void UM_CfgWriteEnd();
    void UM_MeasStep();
    void UM_ParReadStep();
    void UM_NoDevice();
    void UM_ParReadBreak();
    // The read-back check has ended (the channel waits again).
    void readBackEnded(const ReadBackData& data);
    // The measurement rows of a channel were rebuilt (a description was loaded).
    void measurementRowsChanged(int channelIndex);
    // The caption of a channel's panel row changed.
    void channelCaptionChanged(int channelIndex, const QString& caption);
    // The panel should redraw: a request was sent.
    void repaintRequested();
    // The instrument is of a type this program does not know: the program ends.
    void closeProgramRequested();
    // The instrument answered its identification and its description is
    // loaded ("Odpowiedź urzadzenia" is logged): its parameters may be read.
    void deviceAnswered();
    // The engine's transport failed under the link (a serial adapter pulled
    // out): the link has stopped and paused itself and logged reason. The
    // front end disconnects (PlugOut) and shows reason once.
    void transportLost(const QString& reason);
    // ChangeEngine has installed Engine() (another object when the transport
    // changed, the same one re-configured otherwise): observers of the
    // engine's traffic follow it.
    void engineChanged();

private:
    void init(int _NrOfCh, int MonitInterval, int RecordInterval, const QString& _fcfgpath,
              procAddLog _AddLog);
    void installEngine(std::unique_ptr<TEngine> engine);
    tEngineType fEngineType() const;
    void log(const QString& line);
    void setBusyCursor(bool busy);
    void onTransportLost(const QString& reason);
    // The closing action of most handlers: release the engine, go on.
    void releaseAndNext();
    void releaseAndNextAfter(int milliseconds);
    void startMonitoringLog();
    void logMonitoringPeriod();

    // requests
    void sendRead(TChannel& c, const TParametr* p, int registers);
    // Asks an engine that keeps channel names (UDP, TCP) for them; false,
    // with nothing sent, for any other engine.
    bool sendChannelNamesRead();
    void sendCfgWriteRequest(TChannel& c);
    bool advanceToNextChanged(TChannel& c);
    // stoppedAt: -1 when the write got to its end.
    void endCfgWrite(TChannel& c, int stoppedAt = -1);
    void sendReadBackRequest(TChannel& c);
    void ordReadBack();
    void advanceReadBack(TChannel& c);
    void endReadBack(TChannel& c, bool complete);
    void finishFullRead(TChannel& c, bool cancelled);

    // handlers of good answers
    void ordCheck();
    void ReadCustomChannelsnames();
    void ordPassProtRead();
    void ordPassRead();
    void ordInitRead();
    void ordChNames();
    void ordMeasure();
    // A transfer started during a sweep (break_) takes over from the sweep:
    // the channel goes to chCfgWrite or chReadCfg. False when none waits.
    bool handOverToTransfer(TChannel& c);
    void ordReadAllModbusPar();
    void ordCfgWriteToDev();
    void afterInitialReads(TChannel& c);

    QVector<quint16> answerWords() const;

    std::unique_ptr<TEngine> Engine_;
    EngineOptions options;
    quint64 requestsSent = 0;
    CfgWriteOutcome lastCfgWrite_;

    struct ReadBackRun
    {
        bool running = false;
        ReadBackPlan plan;
        int step = 0; // parameters first, then the names lists
        ReadBackData data;
    };
    ReadBackRun readBack_;
};
