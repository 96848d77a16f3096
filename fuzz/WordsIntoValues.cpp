/*
 * Feeds the register words of a decoded reply through one entry of every parameter kind, as the
 * link hands them to the parameter it asked for. A single device is built on first use and kept
 * for later calls. Each of its entries gets the same list texts, input kinds, factor, index and
 * limits, and points at one shared decimal-point entry. Each entry then reads the words and has
 * its value, date and limits shown.
 */
#include "WordsIntoValues.h"

#include "model/TDevice.h"

#include <vector>

namespace {

TDevice& deviceOfEveryKind()
{
    static TDevice device;
    // Each later call reuses the entries built on the first call. The dot entry is added before
    // the kinds that point to it, so it reads the same words before they are shown with its
    // decimal places.
    if (device.NrOfPar() > 0)
        return device;
    TParametr* dot = device.AppendParameter(ParType::ptDot);
    dot->Name = QStringLiteral("dot");
    for (int k = 0; k < kParTypeCount; ++k) {
        TParametr* p = device.AppendParameter(ParType(k));
        p->vallit = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        p->inptyp = {InpType::inpTerm, InpType::inpAnalog, InpType::inpOff};
        p->dotstate = 4;
        p->dotptr = dot;
        p->inpptr = p->typ == ParType::ptInput ? p : nullptr;
        p->factor = 7;
        p->index = 3;
        p->tmin = IntValRec::fromI64(-30000);
        p->tmax = IntValRec::fromI64(30000);
    }
    return device;
}

} // namespace

void ShowAsEveryKind(const QVector<Rwrd>& words)
{
    std::vector<quint16> raw;
    for (const Rwrd& w : words)
        raw.push_back(w.w);
    for (const auto& p : deviceOfEveryKind().par) {
        p->Read(raw);
        p->DigitVal();
        p->valdt();
        try {
            p->mins();
            p->maxs();
            p->firms();
        } catch (const TCodecError&) {
            // kinds without a text rule say so; that is their contract
        }
    }
}
