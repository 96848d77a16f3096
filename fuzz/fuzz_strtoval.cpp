// Typed text into a parameter value: any text, for a parameter of any kind
// with any limits and step, its decimal places fixed or taken from a
// decimal-point setting (also under the tenths rule of temperature inputs),
// in several regional settings. A value that was stored as typed must show
// as a text that, typed again, stores the same value.
#include "FuzzInput.h"
#include "FuzzSupport.h"

#include "model/RegionalSettings.h"
#include "model/TDevice.h"

#include <array>

namespace {

const std::array kLocales = {QLocale::C,       QLocale::Polish, QLocale::German,  QLocale::English,
                             QLocale::Swedish, QLocale::Arabic, QLocale::Persian, QLocale::Hindi};

// Kinds shown as the signed first word with their decimal places, and the
// unsigned kinds shown as the plain word.
constexpr ParTypeSet kSignedWordShown{ParType::ptDigit, ParType::ptSupplement, ParType::ptDot,
                                      ParType::ptSuppLong};
constexpr ParTypeSet kUnsignedWordShown{ParType::ptEditHex, ParType::ptHex, ParType::ptIniWord};

struct Rig
{
    TDevice device;
    TParametr* input;
    TParametr* dot;
    TParametr* p;
};

// The value's decimal places: a fixed mode, or a decimal-point setting
// governed by an input whose kind the input says.
void linkDecimalPoint(Rig& rig, FuzzInput& in)
{
    rig.input->inptyp = {InpType::inpTerm, InpType::inpAnalog, InpType::inpOff};
    rig.input->tval.wr[0] = in.byte() % 3;
    rig.dot->inpptr = rig.input;
    rig.dot->tval.wr[0] = in.byte() % 5;
    const int mode = in.byte() % 6;
    rig.p->dotstate = mode < 4 ? mode : 4;
    rig.p->dotptr = rig.dot;
}

// Whether the shown text of a value has no less precision than the value,
// so that typing it in again must give the value back.
bool shownExactly(const TParametr& p, qint64 value)
{
    if (p.min() > p.max() || value < p.min() || value > p.max())
        return false;
    if (kSignedWordShown.contains(p.typ))
        return value >= -0x8000 && value <= 0x7FFF;
    if (kUnsignedWordShown.contains(p.typ))
        return value >= 0 && value <= 0xFFFF && p.mno() == 1;
    if (p.typ == ParType::ptLong) // its high words 31999 and 30999 show as error codes
        return (value >> 16) != 31999 && (value >> 16) != 30999;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzSetUp();
    FuzzInput in(data, size);
    const QLocale locale(kLocales[std::size_t(in.choose(int(kLocales.size())))]);
    const RegionalSettingsOverride regional{locale};
    Rig rig;
    rig.input = rig.device.AppendParameter(ParType::ptInput);
    rig.dot = rig.device.AppendParameter(ParType::ptDot);
    rig.p = rig.device.AppendParameter(ParType(in.choose(kParTypeCount)));
    TParametr& p = *rig.p;
    linkDecimalPoint(rig, in);
    p.tmin.setI(0, in.int32());
    p.tmax.setI(0, in.int32());
    p.tstep = in.flag() ? in.int32() : 1;
    p.size = int(in.byte()) - 16;
    const QString text = QString::fromUtf8(in.rest());

    const bool asTyped = p.StrToVal(text);
    if (ParKinds::Text.contains(p.typ))
        FUZZ_CHECK(!asTyped && p.text == text.left(std::max(p.size, 0)), p.text);
    if (!asTyped)
        return 0;
    // The number as stored; val() reads a one-word kind back unsigned.
    const qint64 number = p.tval.i64();
    if (ParKinds::Numeric.contains(p.typ))
        FUZZ_CHECK(number >= p.min() && number <= p.max(),
                   QStringLiteral("%1 outside %2..%3").arg(number).arg(p.min()).arg(p.max()));
    const bool numberShownExactly = ParKinds::Numeric.contains(p.typ) && shownExactly(p, number);
    if (!numberShownExactly && p.typ != ParType::ptIP)
        return 0;
    const IntValRec stored = p.tval;
    const QString shown = p.vals();
    FUZZ_CHECK(p.StrToVal(shown) && p.tval == stored,
               QStringLiteral("\"%1\" stored %2, shown \"%3\" stores %4")
                   .arg(text)
                   .arg(stored.i64())
                   .arg(shown)
                   .arg(p.tval.i64()));
    return 0;
}
