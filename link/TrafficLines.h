// The traffic monitor's lines: what each column shows of a traffic record,
// the outcome class a filter picks by, and the line of the saved text file.
#pragma once

#include "link/TrafficTap.h"

#include <QString>

enum class TrafficClass { Good, Timeout, Checksum, Exception, OtherFailure, Ignored, None };

struct TrafficColumns
{
    QString time;      // hh:mm:ss.zzz
    QString direction; // "->" out, "<-" in
    QString hex;
    QString meaning;
    QString outcome;
    QString roundTrip; // "12.3 ms"
};

// The class of a Reply record (Ignored records: Ignored; the rest: None).
TrafficClass ClassOf(const TrafficRecord& record);
TrafficColumns ColumnsOf(const TrafficRecord& record);
// The columns one at a time, for a view that asks cell by cell.
QString TimeText(const TrafficRecord& record);
QString DirectionText(const TrafficRecord& record);
QString MeaningText(const TrafficRecord& record);
QString RoundTripText(const TrafficRecord& record);
// The columns separated by tabs, for the saved file.
QString TrafficLineText(const TrafficRecord& record);
// The outcome as the monitor names it (translated).
QString OutcomeText(const TrafficRecord& record);
