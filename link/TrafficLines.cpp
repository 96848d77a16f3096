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
        return record.outcome == AnswerKind::ansNoPort ? Tr("Błąd komunikacji")
                                                       : Tr("Błędna odpowiedź");
    case TrafficClass::Ignored:
        return Tr("pominięte");
    case TrafficClass::None:
        break;
    }
    return {};
}

TrafficColumns ColumnsOf(const TrafficRecord& record)
{
    TrafficColumns c;
    c.time = record.at.toString(QStringLiteral("HH:mm:ss.zzz"));
    const bool out = record.kind == TrafficRecord::Kind::Request ||
                     record.kind == TrafficRecord::Kind::Unanswered;
    c.direction = out ? QStringLiteral("->") : QStringLiteral("<-");
    c.hex = HexBytes(record.bytes);
    switch (record.kind) {
    case TrafficRecord::Kind::Request:
    case TrafficRecord::Kind::Unanswered:
        c.meaning = DescribeRequestBytes(record.transport, record.bytes);
        break;
    case TrafficRecord::Kind::Reply:
        c.meaning = DescribeReplyBytes(record.transport, record.bytes, record.request);
        c.roundTrip = QLocale().toString(double(record.roundTripUs) / 1000.0, 'f', 1) +
                      QStringLiteral(" ms");
        break;
    case TrafficRecord::Kind::Ignored:
        c.meaning = Tr("bajty poza zapytaniem");
        break;
    }
    c.outcome = OutcomeText(record);
    return c;
}

QString TrafficLineText(const TrafficRecord& record)
{
    const TrafficColumns c = ColumnsOf(record);
    return QStringList{c.time, c.direction, c.hex, c.meaning, c.outcome, c.roundTrip}.join(u'\t');
}
