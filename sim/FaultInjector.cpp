/*
 * Decides per request, from the seeded generator, whether an answer is dropped, gets a wrong CRC,
 * gets an extra byte or is delayed. It also decides which requests are refused and which writes
 * are kept.
 */
#include "sim/FaultInjector.h"

#include <cmath>

FaultInjector::FaultInjector(const FaultSettings& settings)
    : settings_(settings)
    , generator_(settings.seed)
{
}

double FaultInjector::draw()
{
    // Dividing a 32-bit draw by 2^32 gives [0, 1): the largest draw, 4294967295, gives just below
    // 1.
    return double(generator_()) / 4294967296.0;
}

std::optional<FaultDecision> FaultInjector::nextRequest()
{
    // Counted before the silence test. With silentAfter 3, requests 1 to 3 are answered and none
    // from the fourth on, and no values are drawn for them.
    ++requests_;
    if (settings_.silentAfter >= 0 && requests_ > settings_.silentAfter)
        return std::nullopt;
    const double dropDraw = draw();
    const double corruptDraw = draw();
    const double surplusDraw = draw();
    const double delayDraw = draw();

    FaultDecision decision;
    decision.drop = dropDraw < settings_.dropFraction;
    decision.corruptCrc = corruptDraw < settings_.corruptCrcFraction;
    decision.surplusByte = surplusDraw < settings_.surplusByteFraction;
    const int spread = settings_.delayMaxMs - settings_.delayMinMs;
    // Whole milliseconds from min to max inclusive: min 10 and max 20 give floor(draw × 11) from 0
    // to 10, so 10 to 20.
    decision.delayMs = settings_.delayMinMs + int(std::floor(delayDraw * (spread + 1)));
    return decision;
}

std::optional<uint8_t> FaultInjector::forcedException(const RegisterRequest& request) const
{
    if (settings_.exceptionAddresses.empty())
        return std::nullopt;
    int count = 1;
    // Only input-register reads span several addresses, their value giving the count; any other
    // request touches its address alone.
    if (request.function == ModbusFunction::ReadInputRegisters)
        count = request.value;
    // Finds the first listed address at or above the start; the request is refused if that address
    // is below start + count. With list {105}, a read of 10 registers at 100 is refused.
    const auto first = settings_.exceptionAddresses.lower_bound(request.address);
    if (first != settings_.exceptionAddresses.end() && int(*first) < int(request.address) + count)
        return settings_.exceptionCode;
    return std::nullopt;
}

bool FaultInjector::keepsWord(const RegisterRequest& request) const
{
    return request.function == ModbusFunction::WriteSingleRegister &&
           settings_.keepAddresses.count(request.address) > 0;
}
