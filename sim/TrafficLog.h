// The --log output: every request and answer as one line with a time
// stamp, the transport, the bytes in hex and what they mean; plus notes on
// what the instrument did instead of answering (faults, ignored frames).
#pragma once

#include "sim/ModbusTypes.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TrafficLog
{
public:
    using Sink = std::function<void(const QString& line)>;

    // A log that is not enabled writes nothing. The default sink is stdout.
    explicit TrafficLog(bool enabled = false, Sink sink = {});

    bool enabled() const { return enabled_; }
    void received(const QString& transport, const QByteArray& bytes, const QString& meaning) const;
    void sent(const QString& transport, const QByteArray& bytes, const QString& meaning) const;
    void note(const QString& transport, const QString& text) const;

private:
    void write(const QString& transport, const QString& text) const;

    bool enabled_;
    Sink sink_;
};

// What a register request and its answer mean, for the log.
QString describeRequest(const RegisterRequest& request);
QString describeReply(const RegisterRequest& request, const RegisterReply& reply);
