// Follows the link's engine through its traffic tap (TEngine::bytesSent,
// bytesReceived, requestEnded) and hands on every exchange as one record:
// the request when it goes out, and at its outcome the reply bytes the
// engine collected for it, the outcome and the round trip. Bytes the engine
// dropped (late answers, other senders) and bytes sent outside a request
// (names writes) come as records of their own.
//
// A record holds a copy of exactly its bytes and a time stamp; what is
// made of it (hex, decoded words, lines) is its listeners' business, so the
// panel's counters cost a few additions per request and the monitor's lines
// are formatted only while its window shows them.
#pragma once

#include "comm/EngineTypes.h"
#include "link/LinkTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class TDeviceNet;
class TEngine;

struct TrafficRecord
{
    enum class Kind {
        Request,    // bytes went out as a request
        Reply,      // a request ended: bytes are what came back for it (maybe none)
        Ignored,    // bytes arrived that the engine did not take for a request
        Unanswered, // bytes went out outside a request (a names write)
    };
    Kind kind = Kind::Request;
    quint64 exchange = 0; // the request's number; 0 for records outside a request
    tEngineType transport = tEngineType::etCOM;
    QDateTime at;
    QByteArray bytes;
    QByteArray request;                     // Reply: what was sent, to decode the reply by
    AnswerKind outcome = AnswerKind::ansOk; // Reply only
    qint64 roundTripUs = 0;                 // Reply only: until the last byte came, or the outcome
    std::optional<quint8> exceptionCode;    // Reply only: the reply is a Modbus exception answer
};

class TrafficTap : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // clock stamps the records (the computer's local time by default).
    explicit TrafficTap(TDeviceNet& link, QObject* parent = nullptr, Clock clock = {});
    ~TrafficTap() override;

signals:
    void record(const TrafficRecord& record);

private:
    void follow(TEngine* engine);
    void onBegun();
    void onSent(const QByteArray& bytes);
    void onReceived(const QByteArray& bytes, bool forRequest);
    void onEnded(AnswerKind outcome, qint64 roundTripUs);
    TrafficRecord stamped(TrafficRecord::Kind kind, const QByteArray& bytes) const;

    TDeviceNet& link_;
    Clock clock_;
    QPointer<TEngine> engine_;
    tEngineType transport_ = tEngineType::etCOM;
    quint64 exchange_ = 0;
    bool inRequest_ = false;
    bool requestSent_ = false;
    QByteArray request_;
    QByteArray reply_;
    QElapsedTimer sinceBegun_;
    qint64 lastArrivalUs_ = -1;
};
