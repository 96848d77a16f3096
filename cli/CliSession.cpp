/*
 * Drives the link through blocking steps for one command: Connect, then CheckPassword,
 * ReadAllParameters, WriteChangedParameters or RunSweeps as the command needs, and Disconnect.
 * Each step sets a goal with begin and starts the link. wait then spins a local event loop until a
 * link notification, a state check, the watchdog or the interrupt poll calls finish or fail. fail
 * also keeps the first failure in failure_, which begin copies into result_. Log lines and shown
 * messages schedule a deferred state check, because some outcomes arrive without their own
 * notification.
 */
#include "cli/CliSession.h"

#include "cli/CliEnvironment.h"
#include "cli/CliLogFile.h"
#include "cli/CliMessages.h"
#include "cli/Interrupt.h"
#include "link/LinkConnection.h"
#include "link/ParameterTexts.h"
#include "link/PasswordCheck.h"
#include "model/DeviceCatalogue.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QEventLoop>

#include <cstdio>

namespace {

// The link sends a request at least once per monitoring period and waits at
// most a few reply time-outs for each (connecting, retries); silence longer
// than this means it has stopped.
constexpr int kWatchdogSlackMs = 3000;
// The watchdog time is the polling period plus 4 reply intervals plus 3000 ms. For example, a 1000
// ms period and a 500 ms query interval give 1000 + 2000 + 3000 = 6000 ms.
constexpr int kWatchdogReplies = 4;
// An interrupt is noticed within this many milliseconds while a step waits.
constexpr int kInterruptPollMs = 100;

} // namespace

CliSession::CliSession(const CliEnvironment& environment, const ConnectionSettings& profile,
                       const CliSessionOptions& options, CliMessages& messages, CliLogFile& log)
    : environment_(environment), profile_(profile), options_(options), messages_(messages),
      log_(log)
{
    // Every log line goes to the log file and also schedules a state check, since the link's state
    // may have changed with it.
    link_ = CreateProgramLink(
        nullptr, options_.monitIntervalMs, environment_.folders.DeviceCfgFolder,
        [this](const QString& line) {
            log_.AddLog(line);
            scheduleStateCheck();
        },
        environment_.language, options_.engine);
    // The destructor clears this listener, because the messages object may outlive the session.
    messages_.SetListener([this] { scheduleStateCheck(); });

    connect(link_.get(), &TDeviceNet::UM_MeasStep, this, &CliSession::onMeasStep);
    connect(link_.get(), &TDeviceNet::UM_ParReadStep, this, &CliSession::onParReadStep);
    connect(link_.get(), &TDeviceNet::UM_ParReadEnd, this, &CliSession::onParReadEnd);
    connect(link_.get(), &TDeviceNet::UM_ParReadBreak, this, &CliSession::onParReadBreak);
    connect(link_.get(), &TDeviceNet::UM_CfgWriteEnd, this, &CliSession::onCfgWriteEnd);
    connect(link_.get(), &TDeviceNet::UM_NoDevice, this, &CliSession::onNoDevice);
    connect(link_.get(), &TDeviceNet::measurementRowsChanged, this, &CliSession::onRowsChanged);
    // A request to close the program ends the current step, and any later one, as a failure.
    connect(link_.get(), &TDeviceNet::closeProgramRequested, this,
            [this] { fail(ExitCode::Failure); });
    connect(link_.get(), &TDeviceNet::transportLost, this, &CliSession::onTransportLost);
    // Each repaint the link asks for counts as a sign of life and restarts the watchdog.
    connect(link_.get(), &TDeviceNet::repaintRequested, this, &CliSession::restartWatchdog);

    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, &CliSession::onWatchdog);
    interruptPoll_.setInterval(kInterruptPollMs);
    connect(&interruptPoll_, &QTimer::timeout, this, [this] {
        if (InterruptRequested())
            fail(ExitCode::Interrupted);
    });
}

CliSession::~CliSession()
{
    Disconnect();
    messages_.SetListener(nullptr);
}

// --- steps -------------------------------------------------------------------------

ExitCode CliSession::Connect()
{
    Channel().lang = environment_.language;
    begin(Goal::Ready);
    // When plugging in fails, the goal is cleared so that late notifications are ignored, and
    // NoAnswer is returned without waiting.
    if (!PlugIn(*link_, profile_, environment_.ProfilesFile(), options_.monitIntervalMs,
                environment_.folders.DataFolder + QLatin1String(TDeviceCatalogue::kFileName))) {
        goal_ = Goal::None;
        return ExitCode::NoAnswer;
    }
    connected_ = true;
    // Ends once the channel is measuring or waiting, or at the first measurement step.
    return wait();
}

ExitCode CliSession::CheckPassword(const std::optional<QString>& pin)
{
    if (!PasswordNeeded())
        return ExitCode::Ok;
    const TChannel& c = Channel();
    // A protected device with no password given is a BadInput error, and so is a wrong password.
    if (!pin) {
        userMessages().ShowMessage(Tr("Urządzenie jest chronione hasłem: podaj je opcją") +
                                   QStringLiteral(" --password"));
        return ExitCode::BadInput;
    }
    if (!CheckPass(c, *pin)) {
        userMessages().ShowMessage(Tr("Błędne hasło"));
        return ExitCode::BadInput;
    }
    return ExitCode::Ok;
}

bool CliSession::PasswordNeeded() const
{
    // A command-line run is one connection with one password check.
    return PasswordQuestionNeeded(link_->channel(), environment_.passwordServiceValue, false);
}

ExitCode CliSession::ReadAllParameters()
{
    begin(Goal::FullRead);
    link_->StartFullRead();
    const ExitCode code = wait();
    // The progress line ends in "\r" with no newline, so one is added before anything else is
    // printed.
    if (progressShown_) {
        std::fputc('\n', stderr);
        progressShown_ = false;
    }
    // Text parameters are filled only after a complete read.
    if (code == ExitCode::Ok)
        FillTextParameters(*link_);
    return code;
}

ExitCode CliSession::WriteChangedParameters()
{
    begin(Goal::CfgWrite);
    // When StartCfgWrite returns false, the step succeeds at once without waiting.
    if (!link_->StartCfgWrite(false)) {
        goal_ = Goal::None;
        return ExitCode::Ok;
    }
    const ExitCode code = wait();
    // What the main window does when the link reports the end of a write.
    Channel().ClearChanged();
    return code;
}

ExitCode CliSession::RunSweeps(std::optional<int> count, const std::function<void()>& onSweep)
{
    onSweep_ = onSweep;
    sweepsWanted_ = count;
    sweepsDone_ = 0;
    begin(Goal::Sweeps);
    const ExitCode code = wait();
    // Cleared so that the callback passed in is not called after this returns.
    onSweep_ = nullptr;
    return code;
}

void CliSession::Disconnect()
{
    if (!connected_)
        return;
    connected_ = false;
    PlugOut(*link_);
}

// --- waiting -------------------------------------------------------------------------

void CliSession::begin(Goal goal)
{
    goal_ = goal;
    // Carries any stored failure into the new step, so wait returns it without running the loop.
    result_ = failure_; // a failure between steps ends the next one at once
}

ExitCode CliSession::wait()
{
    // Checks first, because the goal may already be reached or a failure already stored; then no
    // loop runs.
    checkState();
    if (!result_) {
        QEventLoop loop;
        loop_ = &loop;
        restartWatchdog();
        interruptPoll_.start();
        loop.exec();
        loop_ = nullptr;
        watchdog_.stop();
        interruptPoll_.stop();
    }
    goal_ = Goal::None;
    // Failure when the loop ended without a result.
    return result_.value_or(ExitCode::Failure);
}

void CliSession::finish(ExitCode code)
{
    // Calls between steps and after a step's first result are ignored, so only the first outcome
    // of a step counts.
    if (goal_ == Goal::None || result_)
        return;
    result_ = code;
    if (loop_)
        loop_->quit();
}

void CliSession::fail(ExitCode code)
{
    // failure_ keeps only the session's first failure code.
    if (!failure_)
        failure_ = code;
    finish(code);
}

void CliSession::scheduleStateCheck()
{
    // Repeated requests before the check runs are merged into one.
    if (checkScheduled_)
        return;
    checkScheduled_ = true;
    // After the link's handler has finished: its state is then settled.
    QTimer::singleShot(0, this, [this] {
        checkScheduled_ = false;
        checkState();
    });
}

void CliSession::checkState()
{
    if (goal_ == Goal::None)
        return; // between steps the tool itself may pause the link
    if (!connected_ || result_)
        return;
    const TChannel& c = Channel();
    // The link stops by itself only when it cannot go on (no identification
    // table, no description); it has said why.
    if (!link_->blAsync || c.state == ChState::chStop) {
        fail(ExitCode::Failure);
        return;
    }
    if (goal_ == Goal::Ready && (c.state == ChState::chMeas || c.state == ChState::chWait)) {
        finish(ExitCode::Ok);
    } else if (goal_ == Goal::CfgWrite && c.state == ChState::chWait) {
        // Four failures in a row end a write without its notification.
        writeStopped();
    }
}

void CliSession::writeStopped()
{
    const TChannel& c = Channel();
    // The message shows "no answer" when the last answer was none, and the device's reply text
    // otherwise; the exit code differs the same way.
    const bool noAnswer = c.lastAnswer == AnswerKind::ansNoAns;
    userMessages().ShowMessage(Tr("Zapis konfiguracji urządzenia przerwany") +
                               QStringLiteral(": ") +
                               (noAnswer ? Tr("Brak odpowiedzi urządzenia") : c.sReplay1));
    fail(noAnswer ? ExitCode::NoAnswer : ExitCode::Failure);
}

void CliSession::restartWatchdog()
{
    const TEngine* engine = link_->Engine();
    // Falls back to 1000 ms when there is no engine.
    const int reply = engine ? engine->QueryInterval() : 1000;
    watchdog_.start(link_->TmrM->interval() + kWatchdogReplies * reply + kWatchdogSlackMs);
}

void CliSession::onWatchdog()
{
    // A timeout outside a wait is ignored.
    if (!loop_)
        return;
    userMessages().ShowMessage(Tr("Komunikacja z urządzeniem zatrzymała się"));
    fail(ExitCode::Failure);
}

// --- notifications of the link ---------------------------------------------------------

void CliSession::onRowsChanged()
{
    // The description has just been loaded for the identification answer,
    // whose word is still the engine's last reply.
    const TEngine* engine = link_->Engine();
    if (engine && !engine->RejIn.isEmpty())
        typeCode_ = int(int16_t(engine->RejIn.first().w));
}

void CliSession::onMeasStep()
{
    if (goal_ == Goal::Ready) {
        finish(ExitCode::Ok);
        return;
    }
    // A sweep counts only in chWait during RunSweeps; with sweeps 3, the third counted step ends
    // the step.
    if (goal_ != Goal::Sweeps || Channel().state != ChState::chWait || result_)
        return;
    if (onSweep_)
        onSweep_();
    ++sweepsDone_;
    if (sweepsWanted_ && sweepsDone_ >= *sweepsWanted_)
        finish(ExitCode::Ok);
}

void CliSession::onParReadStep()
{
    if (!options_.progress || goal_ != Goal::FullRead)
        return;
    const TChannel& c = Channel();
    const QString line = QStringLiteral("\r") + Tr("Odczyt parametrów") + QStringLiteral(": ") +
                         QString::number(std::min(c.akp, c.NrOfPar())) + u'/' +
                         QString::number(c.NrOfPar());
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
    progressShown_ = true;
}

void CliSession::onParReadEnd()
{
    if (goal_ == Goal::FullRead)
        finish(ExitCode::Ok);
}

void CliSession::onParReadBreak()
{
    // A broken read ends the step, and any later one, with NoAnswer.
    fail(ExitCode::NoAnswer);
}

void CliSession::onCfgWriteEnd()
{
    if (goal_ != Goal::CfgWrite)
        return;
    // The last answer decides: none at all ends a write early, and so does
    // a request given up.
    if (Channel().lastAnswer != AnswerKind::ansOk) {
        writeStopped();
        return;
    }
    finish(ExitCode::Ok);
}

void CliSession::onNoDevice()
{
    // No device answering ends the step, and any later one, with NoAnswer.
    fail(ExitCode::NoAnswer);
}

void CliSession::onTransportLost(const QString& reason)
{
    // The reason is shown before the session fails with Failure.
    userMessages().ShowMessage(reason);
    fail(ExitCode::Failure);
}
