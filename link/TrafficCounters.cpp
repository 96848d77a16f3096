/*
 * Tallies the tap's Reply records into outcome counters and round-trip totals, and renders them as
 * three translated lines. An exception code on the record is checked before the engine's outcome.
 * Only replies that brought an answer feed the mean and worst round trip, which print as a dash
 * until there is one.
 */
#include "link/TrafficCounters.h"

#include "util/Translate.h"

#include <QLocale>

namespace {

// Formats with the current locale to one decimal, e.g. 12.345 becomes "12.3 ms" where the decimal
// mark is a point.
QString Milliseconds(std::optional<double> ms)
{
    if (!ms)
        return QStringLiteral("-");
    return QLocale().toString(*ms, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

void TrafficCounters::Count(const TrafficRecord& record)
{
    if (record.kind != TrafficRecord::Kind::Reply)
        return;
    ++requests;
    // A time-out alone is left out of the round-trip figures. ansErr and ansNoPort count as
    // answered only when reply bytes were collected.
    bool gotAnswer = true;
    if (record.exceptionCode) {
        ++exceptions;
    } else {
        switch (record.outcome) {
        case AnswerKind::ansOk:
            ++good;
            break;
        case AnswerKind::ansNoAns:
            ++timeouts;
            gotAnswer = false;
            break;
        case AnswerKind::ansBadCRC:
            ++checksumErrors;
            break;
        case AnswerKind::ansBadPar:
        case AnswerKind::ansBadval:
        case AnswerKind::ansBadFun:
            ++exceptions;
            break;
        case AnswerKind::ansErr:
        case AnswerKind::ansNoPort:
            ++otherFailures;
            gotAnswer = !record.bytes.isEmpty();
            break;
        }
    }
    if (!gotAnswer)
        return;
    ++answered;
    // Summed in microseconds: three answers totalling 45000 µs give a mean of 15.0 ms.
    roundTripSumUs += record.roundTripUs;
    worstRoundTripUs = qMax(worstRoundTripUs, record.roundTripUs);
}

std::optional<double> TrafficCounters::MeanRoundTripMs() const
{
    // With no answers the mean would divide by zero, so it stays empty.
    if (answered == 0)
        return std::nullopt;
    return double(roundTripSumUs) / double(answered) / 1000.0;
}

std::optional<double> TrafficCounters::WorstRoundTripMs() const
{
    if (answered == 0)
        return std::nullopt;
    return double(worstRoundTripUs) / 1000.0;
}

QStringList TrafficCounters::Lines() const
{
    return {Tr("Zapytania: %1, dobre odpowiedzi: %2").arg(requests).arg(good),
            Tr("Brak odpowiedzi: %1, błędy CRC: %2, wyjątki: %3, inne błędy: %4")
                .arg(timeouts)
                .arg(checksumErrors)
                .arg(exceptions)
                .arg(otherFailures),
            Tr("Czas odpowiedzi: średni %1, najdłuższy %2")
                .arg(Milliseconds(MeanRoundTripMs()), Milliseconds(WorstRoundTripMs()))};
}
