/*
 * Builds the log lines. write prefixes each one with a local time stamp in milliseconds and the
 * transport name. received, sent and note then add a direction mark (>>, << or --) followed by the
 * hex bytes and their meaning, or by free text. A disabled log returns in write before anything is
 * formatted. describeRequest and describeReply produce the meaning text that the servers pass in.
 */
#include "sim/TrafficLog.h"

#include "sim/WireBytes.h"
#include "util/Translate.h"

#include <QDateTime>
#include <QStringList>
#include <cstdio>

namespace {

void writeToStdout(const QString& line)
{
    // Flushing after every line makes each entry appear at once, even when stdout is a pipe or
    // file.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QString exceptionName(uint8_t code)
{
    // Codes other than these three fall through to the catch-all text after the switch.
    switch (ExceptionCode(code)) {
    case ExceptionCode::BadRegister:
        return Tr("nieznany lub niezapisywalny rejestr");
    case ExceptionCode::BadValue:
        return Tr("wartość poza zakresem");
    case ExceptionCode::BadFunction:
        return Tr("nieobsługiwana funkcja");
    }
    return Tr("kod spoza rodziny urządzeń");
}

} // namespace

TrafficLog::TrafficLog(bool enabled, Sink sink)
    : enabled_(enabled)
    , sink_(sink ? std::move(sink) : Sink(writeToStdout))
{
}

void TrafficLog::write(const QString& transport, const QString& text) const
{
    if (!enabled_)
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    sink_(stamp + QLatin1Char(' ') + transport + QLatin1Char(' ') + text);
}

void TrafficLog::received(const QString& transport, const QByteArray& bytes, const QString& meaning) const
{
    write(transport, QStringLiteral(">> ") + WireBytes::hex(bytes) + QStringLiteral("  ") + meaning);
}

void TrafficLog::sent(const QString& transport, const QByteArray& bytes, const QString& meaning) const
{
    write(transport, QStringLiteral("<< ") + WireBytes::hex(bytes) + QStringLiteral("  ") + meaning);
}

void TrafficLog::note(const QString& transport, const QString& text) const
{
    write(transport, QStringLiteral("-- ") + text);
}

QString describeRequest(const RegisterRequest& request)
{
    switch (request.function) {
    case ModbusFunction::ReadInputRegisters:
        return Tr("odczyt %1 rejestrów od adresu %2, urządzenie %3")
            .arg(request.value).arg(request.address).arg(request.unit);
    case ModbusFunction::WriteSingleRegister:
        return Tr("zapis wartości %1 do rejestru %2, urządzenie %3")
            .arg(request.value).arg(request.address).arg(request.unit);
    default:
        return Tr("funkcja %1, urządzenie %2").arg(request.function).arg(request.unit);
    }
}

QString describeReply(const RegisterRequest& request, const RegisterReply& reply)
{
    if (reply.exception)
        return Tr("wyjątek %1: %2").arg(*reply.exception).arg(exceptionName(*reply.exception));
    // A write answer echoes the stored value; value(0) gives 0 if the reply has no words.
    if (request.function == ModbusFunction::WriteSingleRegister)
        return Tr("zapisano %1 w rejestrze %2").arg(reply.words.value(0)).arg(request.address);
    // A read answer lists the words in decimal separated by blanks, for example words {1, 300}
    // give "1 300".
    QStringList words;
    for (const uint16_t word : reply.words)
        words << QString::number(word);
    return Tr("wartości: %1").arg(words.join(QLatin1Char(' ')));
}
