/*
 * Builds the traffic monitor's columns and the saved-file line from one TrafficRecord. ClassOf
 * reduces a record to a TrafficClass with the same precedence as TrafficCounters::Count: the
 * exception code first, then the engine's outcome. This keeps filter picks and counter totals in
 * step. Each column has its own function so a view can ask cell by cell; ColumnsOf gathers them,
 * and TrafficLineText joins them with tabs.
 */
#include "link/TrafficLines.h"

#include "link/TrafficDecoder.h"
#include "util/Translate.h"

#include <QLocale>
#include <QStringList>

TrafficClass ClassOf(const TrafficRecord& record)
{
    switch (record.kind) {
    case TrafficRecord::Kind::Ignored:
        return TrafficClass::Ignored;
    case TrafficRecord::Kind::Request:
    case TrafficRecord::Kind::Unanswered:
        // Outgoing bytes have no outcome yet, so their outcome text is empty.
        return TrafficClass::None;
    case TrafficRecord::Kind::Reply:
        break;
    }
    if (record.exceptionCode)
        return TrafficClass::Exception;
    switch (record.outcome) {
    case AnswerKind::ansOk:
        return TrafficClass::Good;
    case AnswerKind::ansNoAns:
        return TrafficClass::Timeout;
    case AnswerKind::ansBadCRC:
        return TrafficClass::Checksum;
    case AnswerKind::ansBadPar:
    case AnswerKind::ansBadval:
    case AnswerKind::ansBadFun:
        return TrafficClass::Exception;
    case AnswerKind::ansErr:
    case AnswerKind::ansNoPort:
        return TrafficClass::OtherFailure;
    }
    // Reached only for an outcome value outside the cases above.
    return TrafficClass::OtherFailure;
}

QString OutcomeText(const TrafficRecord& record)
{
    switch (ClassOf(record)) {
    case TrafficClass::Good:
        return Tr("dobra odpowiedź");
    case TrafficClass::Timeout:
        return Tr("Brak odpowiedzi");
    case TrafficClass::Checksum:
        return Tr("Błąd CRC");
    case TrafficClass::Exception:
        return Tr("wyjątek");
    case TrafficClass::OtherFailure:
        // ansNoPort is told apart as a communication failure; ansErr is a wrong answer.
        return record.outcome == AnswerKind::ansNoPort ? Tr("Błąd komunikacji")
                                                       : Tr("Błędna odpowiedź");
    case TrafficClass::Ignored:
        return Tr("pominięte");
    case TrafficClass::None:
        break;
    }
    return {};
}

QString TimeText(const TrafficRecord& record)
{
    // The record's stamp to the millisecond, e.g. 09:05:02.007.
    return record.at.toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString DirectionText(const TrafficRecord& record)
{
    // Requests and names writes go out; replies and ignored bytes come in.
    const bool out = record.kind == TrafficRecord::Kind::Request ||
                     record.kind == TrafficRecord::Kind::Unanswered;
    return out ? QStringLiteral("->") : QStringLiteral("<-");
}

QString MeaningText(const TrafficRecord& record)
{
    switch (record.kind) {
    case TrafficRecord::Kind::Request:
    case TrafficRecord::Kind::Unanswered:
        return DescribeRequestBytes(record.transport, record.bytes);
    case TrafficRecord::Kind::Reply:
        // The request bytes let a read reply be told from a write reply.
        return DescribeReplyBytes(record.transport, record.bytes, record.request);
    case TrafficRecord::Kind::Ignored:
        return Tr("bajty poza zapytaniem");
    }
    return {};
}

QString RoundTripText(const TrafficRecord& record)
{
    // Only replies have a round trip.
    if (record.kind != TrafficRecord::Kind::Reply)
        return {};
    // 12345 µs shows as 12.3 ms, with the locale's decimal mark.
    return QLocale().toString(double(record.roundTripUs) / 1000.0, 'f', 1) + QStringLiteral(" ms");
}

TrafficColumns ColumnsOf(const TrafficRecord& record)
{
    return {TimeText(record),    DirectionText(record), HexBytes(record.bytes),
            MeaningText(record), OutcomeText(record),   RoundTripText(record)};
}

QString TrafficLineText(const TrafficRecord& record)
{
    const TrafficColumns c = ColumnsOf(record);
    // Empty columns still keep their tab, so the fields of every line stay in the same positions.
    return QStringList{c.time, c.direction, c.hex, c.meaning, c.outcome, c.roundTrip}.join(u'\t');
}
