/*
 * Text forms of link values for the log: a short tag per order-machine state and a timer interval
 * scaled to milliseconds, seconds or minutes.
 */
#include "link/LinkTypes.h"

#include <cmath>

QString StateTag(ChState state)
{
    switch (state) {
    case ChState::chStart: return QStringLiteral("Start");
    case ChState::chStop: return QStringLiteral("Stop");
    case ChState::chInitRd: return QStringLiteral("DotR");
    // This tag begins with a space, and the log shows it that way.
    case ChState::chMeas: return QStringLiteral(" Meas");
    case ChState::chWait: return QStringLiteral("Wait");
    case ChState::chRecord: return QStringLiteral("Rec");
    case ChState::chParRead: return QStringLiteral("PrRd");
    case ChState::chParWrite: return QStringLiteral("PrWr");
    case ChState::chCfgWrite: return QStringLiteral("CfWr");
    case ChState::chReadCfg: return QStringLiteral("RdCf");
    case ChState::chChNames: return QStringLiteral("Names");
    case ChState::chPassRd: return QStringLiteral("PassR");
    case ChState::chPassProtRd: return QStringLiteral("ProtR");
    // chInpRd, like any value outside the enum, gives "?".
    case ChState::chInpRd: break;
    }
    return QStringLiteral("?");
}

QString IntervalText(int milliseconds)
{
    // Minutes are rounded from the already rounded seconds. In the default rounding mode 2500
    // gives 2s and 3500 gives 4s, 59500 rounds to 60 s and so gives 1min, and 150000 gives 150 s,
    // then 2.5, then 2min.
    if (milliseconds < 1000)
        return QString::number(milliseconds) + QStringLiteral("ms");
    // halves to even, as the rest of the program rounds
    auto roundEven = [](double x) { return std::nearbyint(x); };
    long n = long(roundEven(milliseconds / 1000.0));
    if (n < 60)
        return QString::number(n) + QStringLiteral("s");
    n = long(roundEven(double(n) / 60.0));
    return QString::number(n) + QStringLiteral("min");
}
