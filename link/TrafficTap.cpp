#include "link/TrafficTap.h"

#include "link/TDeviceNet.h"
#include "link/TrafficDecoder.h"

TrafficTap::TrafficTap(TDeviceNet& link, QObject* parent, Clock clock)
    : QObject(parent), link_(link),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    connect(&link_, &TDeviceNet::engineChanged, this, [this] { follow(link_.Engine()); });
    follow(link_.Engine());
}

TrafficTap::~TrafficTap()
{
    follow(nullptr);
}

void TrafficTap::follow(TEngine* engine)
{
    if (engine_)
        engine_->disconnect(this);
    engine_ = engine;
    inRequest_ = false;
    if (!engine)
        return;
    transport_ = link_.EngineType1();
    connect(engine, &TEngine::requestBegun, this, &TrafficTap::onBegun);
    connect(engine, &TEngine::bytesSent, this, &TrafficTap::onSent);
    connect(engine, &TEngine::bytesReceived, this, &TrafficTap::onReceived);
    connect(engine, &TEngine::requestEnded, this, &TrafficTap::onEnded);
}

namespace {

// A copy of exactly the bytes: what a socket's readAll() returns shares a
// buffer of many kilobytes, which a record kept for long must not hold.
QByteArray Compact(const QByteArray& bytes)
{
    return QByteArray(bytes.constData(), bytes.size());
}

} // namespace

TrafficRecord TrafficTap::stamped(TrafficRecord::Kind kind, const QByteArray& bytes) const
{
    TrafficRecord r;
    r.kind = kind;
    r.transport = transport_;
    r.at = clock_();
    r.bytes = Compact(bytes);
    return r;
}

void TrafficTap::onBegun()
{
    ++exchange_;
    inRequest_ = true;
    requestSent_ = false;
    request_.clear();
    reply_.clear();
    lastArrivalUs_ = -1;
    sinceBegun_.start();
}

void TrafficTap::onSent(const QByteArray& bytes)
{
    // The first bytes of a request are the request; anything else sent is a
    // names write, which waits for no answer.
    if (inRequest_ && !requestSent_) {
        requestSent_ = true;
        TrafficRecord r = stamped(TrafficRecord::Kind::Request, bytes);
        request_ = r.bytes;
        r.exchange = exchange_;
        emit record(r);
        return;
    }
    emit record(stamped(TrafficRecord::Kind::Unanswered, bytes));
}

void TrafficTap::onReceived(const QByteArray& bytes, bool forRequest)
{
    if (forRequest && inRequest_) {
        reply_ += bytes;
        lastArrivalUs_ = sinceBegun_.nsecsElapsed() / 1000;
        return;
    }
    emit record(stamped(TrafficRecord::Kind::Ignored, bytes));
}

void TrafficTap::onEnded(AnswerKind outcome, qint64 roundTripUs)
{
    if (!inRequest_)
        return;
    inRequest_ = false;
    TrafficRecord r = stamped(TrafficRecord::Kind::Reply, reply_);
    r.exchange = exchange_;
    r.request = request_;
    r.outcome = outcome;
    // An RTU exception answer is shorter than the reply the engine waits
    // for and ends by time-out: its round trip is when its bytes came.
    r.roundTripUs = lastArrivalUs_ >= 0 ? lastArrivalUs_ : roundTripUs;
    r.exceptionCode = ReplyExceptionCode(transport_, reply_);
    emit record(r);
}
