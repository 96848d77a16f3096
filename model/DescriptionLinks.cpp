#include "model/DescriptionLinks.h"

#include "model/TDevice.h"

#include <QHash>

namespace {

// First parameter of each name, so a lookup costs the same for a table of
// ten parameters and one of thousands.
class ParameterIndex
{
public:
    explicit ParameterIndex(const TParArray& par)
    {
        byName_.reserve(static_cast<qsizetype>(par.size()));
        for (const auto& p : par) {
            if (!byName_.contains(p->Name))
                byName_.insert(p->Name, p.get());
        }
    }
    TParametr* find(const QString& name) const { return byName_.value(name, nullptr); }

private:
    QHash<QString, TParametr*> byName_;
};

// Mode 14: every parameter whose name contains one of the fragments, once
// per fragment it contains, in table order.
QVector<TParametr*> parametersNamedLike(const TParArray& par, const QString& fragmentList)
{
    const QStringList fragments = fragmentList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVector<TParametr*> found;
    for (const auto& candidate : par) {
        for (const QString& fragment : fragments) {
            if (candidate->Name.contains(fragment))
                found.append(candidate.get());
        }
    }
    return found;
}

} // namespace

void ResolveDescriptionLinks(TDevice& device)
{
    const ParameterIndex index(device.par);
    device.passIndex = -1;
    device.passProtIndex = -1;
    device.tabParInit.clear();

    for (int i = 0; i < device.NrOfPar(); ++i) {
        TParametr& p = *device.par[static_cast<std::size_t>(i)];
        if (p.dotstate == 4 || p.dotstate == 10)
            p.dotptr = index.find(p.dotptrname);
        if (p.dotstate == 6 || p.dotstate == 11)
            p.assigptr = index.find(p.assigname);
        if (p.typ == ParType::ptDot)
            p.inpptr = index.find(p.inpptrname);
        if (ParKinds::Initial.contains(p.typ))
            device.tabParInit.append(i);
        if (p.Name == QLatin1String("Pass"))
            device.passIndex = i;
        if (p.Name == QLatin1String("PProt"))
            device.passProtIndex = i;
    }

    // A monitored value takes its decimal point from a setting.
    for (const auto& d : device.data) {
        if (d->dotstate == 4 || d->dotstate == 10)
            d->dotptr = index.find(d->dotptrname);
    }

    // A repeated element carries the same fragment list in every
    // repetition; the table is scanned once per list.
    QHash<QString, QVector<TParametr*>> namedLike;
    for (const auto& p : device.par) {
        if (p->dotstate == 12 || p->dotstate == 17) {
            p->dotptrtab.resize(p->ixtab.size());
            for (int l = 0; l < p->ixtab.size(); ++l)
                p->dotptrtab[l] = index.find(p->dotptrname + QString::number(p->ixtab.at(l)));
        } else if (p->dotstate == 14) {
            auto found = namedLike.find(p->dotptrname);
            if (found == namedLike.end())
                found =
                    namedLike.insert(p->dotptrname, parametersNamedLike(device.par, p->dotptrname));
            p->dotptrtab = *found;
        }
    }

    // Protection without a password register protects nothing.
    if (device.passIndex == -1) {
        device.passProtIndex = -1;
        device.passProt = false;
    }
}
