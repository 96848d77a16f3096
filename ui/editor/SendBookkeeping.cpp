/*
 * Takes stock at each send of which changed parameters the configuration write carries and which
 * nothing carries, gathers edits made while the write runs, and at the write's end marks again as
 * changed whatever did not reach the instrument. Begin comes first; Finish empties all three
 * collections and clears the running flag, so the next Begin starts from nothing.
 */
#include "ui/editor/SendBookkeeping.h"

#include "model/TDevice.h"

namespace {

// The configuration write's choice: changed register parameters the
// instrument lets one change.
bool IsWrittenByTheLink(const TParametr& p)
{
    return p.changed && !p.readonly && ParKinds::Register.contains(p.typ);
}

} // namespace

void SendBookkeeping::Begin(const TDevice& device, bool writing)
{
    running_ = writing;
    written_.clear();
    notHandedOver_.clear();
    editedMeanwhile_.clear();
    for (int i = 0; i < device.NrOfPar(); ++i) {
        TParametr* p = device.par[std::size_t(i)].get();
        // Without a started write, every changed writable parameter goes to notHandedOver_ and is
        // marked again by Finish.
        if (writing && IsWrittenByTheLink(*p))
            written_.append({p, i});
        else if (p->changed && !p->readonly) // a read-only one is never sent by anything
            notHandedOver_.insert(p);
    }
    for (const auto& d : device.data) {
        if (d->changed)
            notHandedOver_.insert(d.get());
    }
}

bool SendBookkeeping::HandedOver(const TParametr* p) const
{
    return !notHandedOver_.contains(const_cast<TParametr*>(p));
}

void SendBookkeeping::NoteEdited(TParametr* p)
{
    if (running_ && p)
        editedMeanwhile_.insert(p);
}

QVector<TParametr*> SendBookkeeping::Finish(bool complete, int stoppedAt)
{
    QSet<TParametr*> unsent = notHandedOver_ + editedMeanwhile_;
    if (!complete) {
        // Example: written_ holds indices 3, 7 and 9 and stoppedAt is 7, so 7 and 9 go back into
        // unsent while 3 counts as written.
        for (const Pending& pending : written_) {
            if (pending.index >= stoppedAt)
                unsent.insert(pending.parameter);
        }
    }
    running_ = false;
    written_.clear();
    notHandedOver_.clear();
    editedMeanwhile_.clear();
    QVector<TParametr*> result(unsent.cbegin(), unsent.cend());
    for (TParametr* p : result)
        p->changed = true;
    return result;
}
