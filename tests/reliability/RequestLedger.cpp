/*
 * Counts the requests an engine begins, via its requestBegun signal, against the outcomes it
 * delivers, by wrapping its Order callback, and records a break whenever one begins while another
 * waits or an outcome comes with none waiting.
 */
#include "RequestLedger.h"

void RequestLedger::watchRequests(TEngine& engine)
{
    QObject::connect(&engine, &TEngine::requestBegun, &engine, [this] {
        if (waiting())
            breaks_.append(QStringLiteral("request %1 begun while request %2 had no outcome")
                               .arg(begun_ + 1)
                               .arg(begun_));
        ++begun_;
    });
}

void RequestLedger::watchOutcomes(TEngine& engine)
{
    pOrder inner = engine.Order;
    engine.Order = [this, inner](AnswerKind ans) {
        // Counted before the link sees it: its handler may begin the next request.
        if (!waiting())
            breaks_.append(
                QStringLiteral("outcome %1 with no request waiting").arg(AnswerKindName(ans)));
        else
            ++delivered_;
        // Tallied even for an outcome with no request waiting, so the per-kind counts can add up
        // to more than delivered().
        ++byKind_[std::size_t(ans)];
        if (inner)
            inner(ans);
    };
}

QString RequestLedger::outcomeSummary() const
{
    QStringList parts;
    // Only kinds seen at least once are listed, in enum order; with no outcomes the summary is
    // empty.
    for (std::size_t k = 0; k < byKind_.size(); ++k)
        if (byKind_[k] > 0)
            parts.append(AnswerKindName(AnswerKind(k)) + QLatin1Char(' ') +
                         QString::number(byKind_[k]));
    return parts.join(QStringLiteral(", "));
}
