// Decimal-point resolution: how many decimal places a parameter is shown
// with, and the divisor between its raw value and the shown number. The
// places usually come at run time from the value of another parameter
// (a decimal-point setting, an input type, an assignment); dotstate says
// which, and the links were resolved by name after the description was read.
//
//   mode 0-3  the mode number itself
//   mode 4    dotptr's value               (tenths rule through dotptr)
//   mode 6    assigptr.dotptr's value      (tenths rule through it)
//   mode 8    value of the source found by the assignment search below
//   mode 10   low byte of dotptr's value; its high byte multiplies the divisor
//   mode 11   whatever assigptr resolves to (tenths rule as assigptr)
//   mode 12   dotposition of dotptrtab[val]
//   mode 14   dotposition of the first dotptrtab entry whose chosen link
//             index equals linkIx
//   mode 17   value of dotptrtab[val]      (tenths rule through it)
//   others    0
#include "model/TDevice.h"
#include "model/TParametr.h"

#include <limits>

namespace {

// Links may form a cycle in a faulty description; following more links
// than any description nests counts as a failure (0 places).
constexpr int kMaxLinkDepth = 16;

// More decimals than a number can show is no decimal point setting.
constexpr qint64 kMaxDecimalPlaces = 18;

constexpr int kTenthsDivisor = 10;

qint64 powerOfTen(int places)
{
    qint64 power = 1;
    for (int i = 0; i < places; ++i)
        power *= 10;
    return power;
}

// A divisor that does not fit the 32-bit result counts as a failure: 1.
int divisorOrOne(qint64 divisor)
{
    return divisor >= 1 && divisor <= std::numeric_limits<qint32>::max() ? static_cast<int>(divisor)
                                                                         : 1;
}

} // namespace

// Mode 8: the first assignment (ptAssig, table order) whose shown text
// contains this parameter's group number names the source: the parameter
// called dotptrname followed by the assignment's own group number. The
// substring test is plain, so group 1 is also found in "12".
const TParametr* TParametr::assignedDotSource() const
{
    dotptr = nullptr;
    if (!parent)
        return nullptr;
    const QString group = QString::number(grId);
    for (const auto& assignment : parent->par) {
        if (assignment->typ != ParType::ptAssig || !assignment->vals().contains(group))
            continue;
        dotptr = parent->FindPar(dotptrname + QString::number(assignment->grId));
        if (dotptr)
            break;
    }
    return dotptr;
}

// Modes 12 and 17: the entry of dotptrtab for the current choice, or none.
const TParametr* TParametr::dotSourceOfChoice() const
{
    const qint64 choice = val();
    if (choice < 0 || choice >= dotptrtab.size())
        return nullptr;
    return dotptrtab.at(choice);
}

int TParametr::dotposition() const
{
    return dotpositionAt(0);
}

int TParametr::dotpositionAt(int depth) const
{
    if (depth > kMaxLinkDepth)
        return 0;
    qint64 places = 0;
    switch (dotstate) {
    case 0:
    case 1:
    case 2:
    case 3:
        places = dotstate;
        break;
    case 4:
        places = dotptr ? dotptr->val() : 0;
        break;
    case 6:
        places = assigptr && assigptr->dotptr ? assigptr->dotptr->val() : 0;
        break;
    case 8: {
        const TParametr* source = assignedDotSource();
        places = source ? source->val() : 0;
        break;
    }
    case 10:
        places = dotptr ? dotptr->tval.b(0) : 0;
        break;
    case 11:
        places = assigptr ? assigptr->dotpositionAt(depth + 1) : 0;
        break;
    case 12: {
        const TParametr* source = dotSourceOfChoice();
        places = source ? source->dotpositionAt(depth + 1) : 0;
        break;
    }
    case 14:
        for (const TParametr* candidate : dotptrtab) {
            if (!candidate)
                return 0;
            const qint64 choice = candidate->val();
            if (choice < 0 || choice >= candidate->ixtab.size())
                return 0;
            if (candidate->ixtab.at(choice) == linkIx) {
                places = candidate->dotpositionAt(depth + 1);
                break;
            }
        }
        break;
    case 17: {
        const TParametr* source = dotSourceOfChoice();
        places = source ? source->val() : 0;
        break;
    }
    default:
        break;
    }
    return places >= 0 && places <= kMaxDecimalPlaces ? static_cast<int>(places) : 0;
}

bool TParametr::blTerm10() const
{
    return blTerm10At(0);
}

bool TParametr::blTerm10At(int depth) const
{
    if (depth > kMaxLinkDepth)
        return false;
    const TParametr* governing = nullptr;
    switch (dotstate) {
    case 4:
        governing = dotptr;
        break;
    case 6:
        governing = assigptr ? assigptr->dotptr : nullptr;
        break;
    case 8:
        governing = assignedDotSource();
        break;
    case 11:
        return assigptr && assigptr->blTerm10At(depth + 1);
    case 17:
        governing = dotSourceOfChoice();
        break;
    default:
        return false;
    }
    return governing && governing->InputKind() == InpType::inpTerm && dotpositionAt(depth) == 0;
}

int TParametr::mno() const
{
    const int places = dotposition();
    if (dotstate == 10) {
        const int multiplier = dotptr ? dotptr->tval.b(1) : 0;
        if (multiplier == 0)
            return 1;
        const qint64 power = powerOfTen(places);
        if (power > std::numeric_limits<qint32>::max())
            return 1;
        return divisorOrOne(power * multiplier);
    }
    if (blTerm10())
        return kTenthsDivisor;
    return divisorOrOne(powerOfTen(places));
}
