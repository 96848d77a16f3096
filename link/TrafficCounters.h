// The counters of the exchanges with the instrument: requests, good
// answers, time-outs, checksum errors, exception answers and other failures,
// with the mean and the worst round trip of the requests that were
// answered. Fed with the traffic tap's reply records; shown in the traffic
// monitor and under the panel's "Status" row.
//
// An exception answer counts as one whatever outcome the engine gave it (on
// a serial line it is shorter than any expected reply, so the engine ends it
// by time-out), and not as a time-out.
#pragma once

#include "link/TrafficTap.h"

#include <QStringList>

#include <optional>

struct TrafficCounters
{
    qint64 requests = 0;
    qint64 good = 0;
    qint64 timeouts = 0;
    qint64 checksumErrors = 0;
    qint64 exceptions = 0;
    qint64 otherFailures = 0; // wrong answers, a port or connection that failed
    qint64 answered = 0;      // requests some answer came back for
    qint64 roundTripSumUs = 0;
    qint64 worstRoundTripUs = 0;

    // Counts a Reply record; other records change nothing.
    void Count(const TrafficRecord& record);
    std::optional<double> MeanRoundTripMs() const;
    std::optional<double> WorstRoundTripMs() const;

    // The counters as lines for people, already translated.
    QStringList Lines() const;

    bool operator==(const TrafficCounters&) const = default;
};
