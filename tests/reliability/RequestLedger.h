// Holds an engine to its promise that every request ends in exactly one
// outcome: counts the requests it begins against the outcomes it delivers
// through Order and notes every break of the promise (a request begun while
// another still waits for its outcome, an outcome with none waiting).
#pragma once

#include "comm/Engine.h"

#include <QStringList>

#include <array>

class RequestLedger
{
public:
    // Counts the requests of the engine from now on.
    void watchRequests(TEngine& engine);
    // Counts the outcomes; call after whoever installs Order has done so.
    void watchOutcomes(TEngine& engine);

    quint64 begun() const { return begun_; }
    quint64 delivered() const { return delivered_; }
    bool waiting() const { return begun_ > delivered_; }
    quint64 outcomes(AnswerKind kind) const { return byKind_[std::size_t(kind)]; }
    // The outcomes by name with their counts, e.g. "ansOk 812, ansNoAns 95".
    QString outcomeSummary() const;
    const QStringList& breaks() const { return breaks_; }

private:
    quint64 begun_ = 0;
    quint64 delivered_ = 0;
    std::array<quint64, 8> byKind_{};
    QStringList breaks_;
};
