/*
 * Keeps a TDevice description whose register parameters are copied lazily from the RegisterBank.
 * Every query calls refresh, which copies again only when the bank's settings revision has moved
 * since the last copy. The queries then read the decimal divisors, the input parameters and the
 * analog scale ends from the refreshed description.
 */
#include "sim/SettingsMirror.h"

#include "sim/RegisterBank.h"

namespace {

// A number setting as shown: the codec's val() leaves one word unsigned.
double shownNumber(const TParametr& p)
{
    // ptLong takes both words through tval.i(0). Other types read the first word as signed, so
    // 0xFFFF shows as -1. Example: raw 1234 with mno 10 gives 123.4.
    const qint64 raw =
        p.typ == ParType::ptLong ? qint64(p.tval.i(0)) : qint64(int16_t(p.tval.wr[0]));
    return double(raw) / double(std::max(p.mno(), 1));
}

} // namespace

SettingsMirror::SettingsMirror(const RegisterBank& bank, std::unique_ptr<TDevice> description)
    : bank_(bank), device_(std::move(description))
{
}

SettingsMirror::~SettingsMirror() = default;

void SettingsMirror::refresh() const
{
    // fresh_ forces the first call to copy, whatever the revision is.
    if (fresh_ && seenRevision_ == bank_.settingsRevision())
        return;
    for (const auto& p : device_->par) {
        if (!ParKinds::Register.contains(p->typ))
            continue;
        IntValRec value;
        // Words are taken for the parameter's register count, capped at the size of wr. A register
        // without a slot reads as 0.
        for (int k = 0; k < p->NrOfRej() && k < int(value.wr.size()); ++k)
            value.wr[std::size_t(k)] = bank_.word(uint16_t(p->adr + k)).value_or(0);
        p->tval = value;
    }
    seenRevision_ = bank_.settingsRevision();
    fresh_ = true;
}

const TDevice& SettingsMirror::device() const
{
    refresh();
    return *device_;
}

qint64 SettingsMirror::divisor(int dataIndex) const
{
    refresh();
    if (dataIndex < 0 || dataIndex >= device_->NrOfData())
        return 1;
    // An mno below 1 gives 1, so callers never divide by zero.
    return std::max(device_->data[std::size_t(dataIndex)]->mno(), 1);
}

const TParametr* SettingsMirror::inputOf(int dataIndex) const
{
    refresh();
    if (dataIndex < 0 || dataIndex >= device_->NrOfData())
        return nullptr;
    const TParametr& channel = *device_->data[std::size_t(dataIndex)];
    const TParametr* only = nullptr;
    int inputs = 0;
    for (const auto& p : device_->par) {
        if (p->typ != ParType::ptInput)
            continue;
        ++inputs;
        only = p.get();
        // A match needs an input-group parameter and a channel group of at least 1. Otherwise the
        // loop only counts inputs, and the description's single input is the fallback.
        if (p->gr.grType == ParGruopType::grInput && channel.grId >= 1 && p->grId == channel.grId)
            return p.get();
    }
    return inputs == 1 ? only : nullptr;
}

std::optional<std::pair<double, double>> SettingsMirror::analogScale(int dataIndex) const
{
    const TParametr* input = inputOf(dataIndex);
    if (!input || input->gr.grType != ParGruopType::grInput)
        return std::nullopt;
    const TParametr& channel = *device_->data[std::size_t(dataIndex)];
    if (channel.dotptrname.isEmpty())
        return std::nullopt;
    QVector<const TParametr*> ends;
    for (const auto& p : device_->par) {
        // A candidate must share the input's group repetition and description, and the channel's
        // decimal-point state and pointer. The first two number parameters, in par order, are
        // taken as the ends.
        if (p->grId != input->grId || p->gr.desc != input->gr.desc ||
            p->dotstate != channel.dotstate || p->dotptrname != channel.dotptrname)
            continue;
        if (p->typ == ParType::ptDigit || p->typ == ParType::ptLong)
            ends.append(p.get());
        if (ends.size() == 2)
            return std::pair{shownNumber(*ends[0]), shownNumber(*ends[1])};
    }
    return std::nullopt;
}
