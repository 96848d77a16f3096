// The road every request takes through the simulator, whatever the
// transport: it is counted (and meets silence once the instrument has
// fallen silent), answered by the instrument or by a forced exception, and
// its answer may be damaged, delayed or lost as the fault settings decide.
#pragma once

#include "sim/FaultInjector.h"
#include "sim/SimInstrument.h"
#include "sim/TrafficLog.h"

#include <QObject>
#include <functional>

class RequestPipeline
{
public:
    RequestPipeline(SimInstrument& instrument, FaultInjector& faults, const TrafficLog& log);

    SimInstrument& instrument() { return instrument_; }
    const TrafficLog& log() const { return log_; }
    int closeAfter() const { return faults_.closeAfter(); }

    // Counts one request; nullopt (and a log note) once the instrument is silent.
    std::optional<FaultDecision> admit(const QString& transport);
    // The instrument's answer, or the forced exception for a listed address.
    RegisterReply answer(const RegisterRequest& request);

    // Sends `answer` through `send` after the decided delay, with a
    // corrupted CRC (when `hasCrc`) and a surplus byte as decided; a dropped
    // answer is only noted. Nothing is sent once `context` is gone.
    // Returns false when the answer was dropped.
    bool deliver(const QString& transport, QByteArray answer, const QString& meaning,
                 const FaultDecision& decision, bool hasCrc, QObject* context,
                 std::function<void(const QByteArray&)> send);

private:
    SimInstrument& instrument_;
    FaultInjector& faults_;
    const TrafficLog& log_;
};
