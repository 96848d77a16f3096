/*
 * Joins the fault injector, the instrument and the traffic log into three steps that a transport
 * calls in order. admit counts the request and yields its fault decision, answer produces the
 * reply, and deliver damages, delays or drops that reply before sending it. The pipeline holds
 * only references, so the instrument, injector and log must outlive it.
 */
#include "sim/RequestPipeline.h"

#include "util/Translate.h"

#include <QPointer>
#include <QTimer>

RequestPipeline::RequestPipeline(SimInstrument& instrument, FaultInjector& faults, const TrafficLog& log)
    : instrument_(instrument)
    , faults_(faults)
    , log_(log)
{
}

std::optional<FaultDecision> RequestPipeline::admit(const QString& transport)
{
    auto decision = faults_.nextRequest();
    // No decision means the instrument is silent; the note quotes the silentAfter setting.
    if (!decision)
        log_.note(transport, Tr("urządzenie milczy (po %1 zapytaniach)").arg(faults_.settings().silentAfter));
    return decision;
}

RegisterReply RequestPipeline::answer(const RegisterRequest& request)
{
    if (const auto forced = faults_.forcedException(request))
        return RegisterReply::refused(*forced);
    // instrument_.handle is skipped here, so the register is never touched, yet the master still
    // gets the echo of an accepted write.
    if (faults_.keepsWord(request)) {
        // Answered as a write that was taken; the register keeps its word.
        RegisterReply echo;
        echo.words = {request.value};
        return echo;
    }
    return instrument_.handle(request);
}

bool RequestPipeline::deliver(const QString& transport, QByteArray answer, const QString& meaning,
                              const FaultDecision& decision, bool hasCrc, QObject* context,
                              std::function<void(const QByteArray&)> send)
{
    QString notes = meaning;
    // Inverting every bit of the first CRC byte (the second-to-last byte of the frame) makes the
    // CRC mismatch for certain. This is done before the surplus byte is appended, so the appended
    // byte is not the one altered.
    if (decision.corruptCrc && hasCrc && answer.size() >= 2) {
        answer[answer.size() - 2] = char(answer[answer.size() - 2] ^ 0xFF);
        notes += QStringLiteral("; ") + Tr("uszkodzona suma CRC");
    }
    if (decision.surplusByte) {
        answer.append(FaultInjector::kSurplusByte);
        notes += QStringLiteral("; ") + Tr("nadmiarowy bajt");
    }
    // The notes are built even for a dropped answer, so the log shows what would have been sent.
    if (decision.drop) {
        log_.note(transport, Tr("odpowiedź pominięta") + QStringLiteral(": ") + notes);
        return false;
    }
    if (decision.delayMs <= 0) {
        log_.sent(transport, answer, notes);
        send(answer);
        return true;
    }
    notes += QStringLiteral("; ") + Tr("opóźnienie %1 ms").arg(decision.delayMs);
    // The answer, notes and send are captured by value for the delayed call. The timer is tied to
    // `context`, and the guard also skips sending once `context` is gone. `this` is captured too,
    // so the pipeline must outlive the delay.
    QPointer<QObject> guard(context);
    QTimer::singleShot(decision.delayMs, context, [this, guard, transport, answer, notes, send] {
        if (!guard)
            return;
        log_.sent(transport, answer, notes);
        send(answer);
    });
    return true;
}
