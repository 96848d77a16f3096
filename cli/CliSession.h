// One connection of the command-line tool to the instrument of a profile:
// the link (TDeviceNet) driven through its notifications, exactly as the
// main window drives it, with each step written as a call that runs the
// event loop until the link reports the step's end.
//
// A step ends with the first of: its own notification (identification done,
// sweep complete, UM_ParReadEnd, UM_CfgWriteEnd), a failure notification
// (UM_NoDevice, UM_ParReadBreak, an unknown instrument type, the transport
// lost under the link), the link
// stopping by itself (a missing description or identification table), a
// write given up without its notification, the link sending nothing for
// longer than any exchange can take, or SIGINT/SIGTERM.
#pragma once

#include "app/ConnectionProfiles.h"
#include "cli/ExitCodes.h"
#include "link/TDeviceNet.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class CliLogFile;
class QEventLoop;
class CliMessages;
struct CliEnvironment;

struct CliSessionOptions
{
    EngineOptions engine;
    int monitIntervalMs = 1000;
    bool progress = false; // a progress line on stderr during the full read
};

class CliSession : public QObject
{
    Q_OBJECT

public:
    CliSession(const CliEnvironment& environment, const ConnectionSettings& profile,
               const CliSessionOptions& options, CliMessages& messages, CliLogFile& log);
    ~CliSession() override;

    // Opens the transport and waits until the instrument is identified, its
    // description loaded and the initial parameters read.
    ExitCode Connect();
    // As "Parametry" does before a read: a protected instrument needs its
    // password, compared with the one the link read, unless DelvoCFG.ini
    // holds the service value.
    ExitCode CheckPassword(const std::optional<QString>& pin);
    // Whether CheckPassword needs a password: the instrument protects its
    // parameters and DelvoCFG.ini holds no service value.
    bool PasswordNeeded() const;
    // The full parameter read, then the text parameters from the instrument's
    // names source, as the main window fills them.
    ExitCode ReadAllParameters();
    // Writes every changed register-kind parameter and, as the main window
    // does when the write ends, clears every changed flag. Ok also when there
    // was nothing to write.
    ExitCode WriteChangedParameters();
    // Calls onSweep after each complete measurement sweep; `count` sweeps, or
    // until interrupted (then Interrupted).
    ExitCode RunSweeps(std::optional<int> count, const std::function<void()>& onSweep);
    void Disconnect();

    TDeviceNet& Link() { return *link_; }
    TChannel& Channel() { return link_->channel(); }
    // The identification word as a signed type code, once identified.
    std::optional<int> TypeCode() const { return typeCode_; }

private:
    enum class Goal { None, Ready, Sweeps, FullRead, CfgWrite };

    void begin(Goal goal);
    ExitCode wait();
    // Ends the step with its outcome.
    void finish(ExitCode code);
    // Ends the step, and every later one, with a failure.
    void fail(ExitCode code);
    void scheduleStateCheck();
    void checkState();
    // The write ended before its last register: says why and fails the step.
    void writeStopped();
    void restartWatchdog();
    void onWatchdog();

    void onMeasStep();
    void onParReadStep();
    void onParReadEnd();
    void onParReadBreak();
    void onCfgWriteEnd();
    void onNoDevice();
    void onTransportLost(const QString& reason);
    void onRowsChanged();

    const CliEnvironment& environment_;
    ConnectionSettings profile_;
    CliSessionOptions options_;
    CliMessages& messages_;
    CliLogFile& log_;
    std::unique_ptr<TDeviceNet> link_;
    bool connected_ = false;

    Goal goal_ = Goal::None;
    std::optional<ExitCode> result_;
    std::optional<ExitCode> failure_;
    QEventLoop* loop_ = nullptr;
    bool checkScheduled_ = false;
    QTimer watchdog_;
    QTimer interruptPoll_;

    std::optional<int> typeCode_;
    std::function<void()> onSweep_;
    std::optional<int> sweepsWanted_;
    int sweepsDone_ = 0;
    bool progressShown_ = false;
};
