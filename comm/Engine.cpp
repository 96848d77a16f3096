/*
 * Bookkeeping that takes each request from begun to exactly one outcome. OrderAccept builds the
 * frame and the expected reply shape, BeginRequest marks the request outstanding and starts its
 * clock, and the transport's SendFrame puts it on the wire. A reply, the single-shot timer or a
 * close ends it through EndRequest, which clears outstanding, stops the timer and calls
 * AnswerService; the base version of that emits requestEnded and calls Order. Inside an EntryScope
 * the outcome is queued instead, and Deliver drops it when a newer request has begun since.
 */
#include "comm/Engine.h"

#include "comm/CommLog.h"
#include "comm/EventWait.h"
#include "util/Translate.h"

#include <QElapsedTimer>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QTimer>

namespace {
// How long WaitUntilBusy lets a link that has its outcome but keeps Busy set
// (paused, or between setting Busy and sending) finish before giving up.
constexpr int kIdleGraceMs = 200;
} // namespace

int PortNumberFromText(const QString& text)
{
    bool ok = false;
    // Surrounding blanks are ignored, while "" or "502x" gives 0.
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : 0;
}

TEngine::TEngine(QObject* AOwner, int replyTimeoutMs)
    : QObject(AOwner), Tmr(new QTimer(this)), replyTimeoutMs(replyTimeoutMs)
{
    Tmr->setSingleShot(true);
    // The reply time-out is the default interval; StartReplyTimer can start the timer with another
    // length.
    Tmr->setInterval(replyTimeoutMs);
    connect(Tmr, &QTimer::timeout, this, &TEngine::TmrStop);
}

TEngine::~TEngine() = default;

void TEngine::OrderAccept(uint8_t _adres, uint8_t _fun, uint16_t _par_adr, int32_t _par_val)
{
    // While this scope lives, an outcome found during SendFrame is queued, so Order never runs
    // inside OrderAccept.
    const EntryScope entry(*this);
    Busy = true;
    // Only 16 bits reach the wire: 70000 (0x11170) is sent as 0x1170, 4464.
    const uint16_t value = uint16_t(_par_val & 0xFFFF);
    FrameOut = MakeFrameOut(_adres, _fun, _par_adr, value);
    ReplyLength = 0;
    const ReplyShape shape = ReplyShapeFor(_fun, value);
    ReplyLengthExp = shape.ReplyLengthExp;
    NrOfRej = shape.NrOfRej;
    // Cleared so bytes of the previous reply cannot mix into this one.
    FrameIn = {};
    BeginRequest(RequestKind::Registers);
    SendFrame();
}

int TEngine::QueryInterval() const
{
    return replyTimeoutMs;
}

bool TEngine::WaitUntilBusy()
{
    // A nested call, for example from Order during a running wait, returns at once instead of
    // stacking event loops.
    if (waitingUntilIdle)
        return false;
    const QScopedValueRollback guard(waitingUntilIdle, true);
    QElapsedTimer idle;
    WaitProcessingEvents(
        [&] {
            if (!Busy)
                return true;
            // While a request is outstanding the grace period is reset; it runs only while Busy is
            // still set but nothing is outstanding.
            if (outstanding) {
                idle.invalidate();
                return false;
            }
            if (!idle.isValid())
                idle.start();
            return idle.elapsed() >= kIdleGraceMs;
        },
        LongestExchangeMs() + kIdleGraceMs);
    return false;
}

// The base engine has no port or baud rate: writes are ignored and reads give -1.
void TEngine::WrPort(int) {}

int TEngine::RdPort() const
{
    return -1;
}

void TEngine::WrBaud(int) {}

int TEngine::RdBaud() const
{
    return -1;
}

void TEngine::TmrStop()
{
    EndRequest(AnswerKind::ansNoAns);
}

void TEngine::AnswerService(AnswerKind _ans)
{
    // Every engine's decoding ends here, so the tap sees the outcome the
    // link gets (a serial checksum is checked only while decoding).
    static const QMetaMethod endedSignal = QMetaMethod::fromSignal(&TEngine::requestEnded);
    if (isSignalConnected(endedSignal))
        emit requestEnded(_ans, roundTripUs);
    if (Order)
        Order(_ans);
}

int TEngine::LongestExchangeMs() const
{
    return replyTimeoutMs;
}

void TEngine::BeginRequest(RequestKind kind)
{
    // The replaced request gets no outcome of its own: outstanding now stands for the new one, and
    // a delivery queued under the old sequence number is dropped by Deliver.
    if (outstanding)
        qCWarning(lcComm) << "a new request replaces one still outstanding";
    outstanding = true;
    ++requestSeq;
    requestKind = kind;
    requestClock.start();
    emit requestBegun();
}

void TEngine::EndRequest(AnswerKind outcome)
{
    // A stale time-out, a late reply or a second error ends here, which keeps every request to one
    // outcome.
    if (!outstanding)
        return;
    outstanding = false;
    Tmr->stop();
    qCDebug(lcComm) << "outcome" << AnswerKindName(outcome);
    roundTripUs = requestClock.nsecsElapsed() / 1000;
    // The sequence number is captured so that Deliver can tell whether this request still owns the
    // engine when the queued call runs.
    if (entryDepth > 0) {
        const quint64 seq = requestSeq;
        QMetaObject::invokeMethod(
            this, [this, seq, outcome] { Deliver(seq, outcome); }, Qt::QueuedConnection);
        return;
    }
    AnswerService(outcome);
}

void TEngine::Deliver(quint64 seq, AnswerKind outcome)
{
    // A request begun since then owns the engine now; its own outcome will come.
    if (seq == requestSeq && !outstanding)
        AnswerService(outcome);
}

void TEngine::StartReplyTimer(int ms)
{
    Tmr->start(ms);
}

void TEngine::EndRequestAtClose()
{
    if (!outstanding)
        return;
    // Set before the outcome so the handler can read why the request failed.
    eMsg = Tr("Port zamknięty");
    EndRequest(AnswerKind::ansNoPort);
}

void TEngine::AnnounceTransportLost(const QString& reason)
{
    // Queued so listeners run after the current call has unwound.
    QMetaObject::invokeMethod(
        this, [this, reason] { emit transportLost(reason); }, Qt::QueuedConnection);
}

void TEngine::TapSent(const QByteArray& bytes)
{
    static const QMetaMethod sentSignal = QMetaMethod::fromSignal(&TEngine::bytesSent);
    if (isSignalConnected(sentSignal))
        emit bytesSent(bytes);
}

void TEngine::TapReceived(const QByteArray& bytes, bool forRequest)
{
    static const QMetaMethod receivedSignal = QMetaMethod::fromSignal(&TEngine::bytesReceived);
    if (isSignalConnected(receivedSignal))
        emit bytesReceived(bytes, forRequest);
}

void TEngine::AnswerNetworkReply(AnswerKind _ans, QVector<Rwrd> (*decode)(const QByteArray&, int))
{
    if (_ans != AnswerKind::ansOk) {
        // The qualified call reaches the base version, not a subclass override. Failures other
        // than the three passed through, such as ansBadCRC, arrive as ansErr.
        TEngine::AnswerService(PassedThrough(_ans));
        return;
    }
    if (CurrentRequestKind() == RequestKind::Registers) {
        // A network reply carries no checksum, so the checksum fields are zeroed.
        FrameIn.crcl = 0;
        FrameIn.crch = 0;
        // The function byte is the reply's second byte; a reply shorter than two bytes records 0.
        FrameIn.fun = FrameIn.tab.size() > 1 ? uint8_t(FrameIn.tab[1]) : 0;
        // Only register requests decode words; a names read goes straight to ansOk.
        RejIn = decode(FrameIn.tab, NrOfRej);
    }
    TEngine::AnswerService(AnswerKind::ansOk);
}

AnswerKind TEngine::PassedThrough(AnswerKind _ans)
{
    switch (_ans) {
    case AnswerKind::ansErr:
    case AnswerKind::ansNoAns:
    case AnswerKind::ansNoPort:
        // Exception outcomes such as ansBadPar or ansBadFun fall to the default and become ansErr.
        return _ans;
    default:
        return AnswerKind::ansErr;
    }
}
