/*
 * Builds and searches the device's two owned tables and keeps the link's cursors inside them.
 * appendTo gives each new entry its table index and the device as parent. FindPar and IndexOfPar
 * search the parameter table by exact name, and akpar and currentData fall back to the first entry
 * when a cursor is out of range.
 */
#include "model/TDevice.h"

#include <algorithm>

TDevice::TDevice() = default;

TDevice::~TDevice() = default;

void TDevice::Clear()
{
    par.clear();
    data.clear();
    gr.clear();
    tabParInit.clear();
}

TParametr* TDevice::appendTo(TParArray& table, ParType typ)
{
    // The index is taken before the push, so the first entry gets index 0 and name "p0".
    const int index = static_cast<int>(table.size());
    table.push_back(std::make_unique<TParametr>(index, this, typ));
    return table.back().get();
}

TParametr* TDevice::AppendParameter(ParType typ)
{
    return appendTo(par, typ);
}

TParametr* TDevice::AppendDataEntry(ParType typ)
{
    return appendTo(data, typ);
}

int TDevice::IndexOfPar(const QString& name) const
{
    const auto found =
        std::find_if(par.cbegin(), par.cend(), [&name](const auto& p) { return p->Name == name; });
    // With duplicate names, the first one in table order wins.
    return found == par.cend() ? -1 : static_cast<int>(found - par.cbegin());
}

TParametr* TDevice::FindPar(const QString& name) const
{
    const int index = IndexOfPar(name);
    return index < 0 ? nullptr : par[static_cast<std::size_t>(index)].get();
}

int TDevice::NrOfRej(const QString& s)
{
    const std::optional<ParType> kind = ParTypeByName(s);
    // A text that names no kind counts as one register.
    return kind ? ::NrOfRej(*kind) : 1;
}

int TDevice::NrOfMeas() const
{
    return static_cast<int>(std::count_if(data.cbegin(), data.cend(), [](const auto& p) {
        return ParKinds::Measurement.contains(p->typ);
    }));
}

int TDevice::NrOfINI() const
{
    return static_cast<int>(std::count_if(
        par.cbegin(), par.cend(), [](const auto& p) { return ParKinds::Ini.contains(p->typ); }));
}

TParametr* TDevice::akpar()
{
    // akpar writes the reset back into akp. currentData is const and leaves an out-of-range akm as
    // it is.
    if (akp < 0 || akp >= NrOfPar())
        akp = 0;
    return par.empty() ? nullptr : par[static_cast<std::size_t>(akp)].get();
}

TParametr* TDevice::currentData() const
{
    if (data.empty())
        return nullptr;
    const bool inRange = akm >= 0 && akm < NrOfData();
    return data[inRange ? static_cast<std::size_t>(akm) : 0].get();
}

void TDevice::SetAssig()
{
    TParametr* current = akpar();
    if (!current)
        return;
    // Example: dotptrname "Dot" and val 0 look up "Dot1". When no such parameter exists, dotptr
    // keeps its previous link.
    if (TParametr* source = FindPar(current->dotptrname + QString::number(current->val() + 1)))
        current->dotptr = source;
}
