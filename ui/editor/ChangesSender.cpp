#include "ui/editor/ChangesSender.h"

#include "link/NamesWriter.h"
#include "link/TDeviceNet.h"
#include "ui/editor/ParamEditRules.h"

ChangesSender::Outcome ChangesSender::Send(bool clockFromComputer)
{
    TChannel& device = link_.channel(link_.edCh);
    if (link_.Engine())
        link_.Engine()->RTCSynchro = clockFromComputer;
    if (ParamEditRules::NamesNeedWriting(device)) {
        writingNames_ = true;
        const NamesWriteResult names = ZapiszNazwy(link_);
        writingNames_ = false;
        // A failed names write ends the press before any register is
        // written; what was not written stays marked.
        if (names == NamesWriteResult::Failed)
            return Outcome::NamesFailed;
    }
    const bool writing = link_.StartCfgWrite(clockFromComputer);
    book_.Begin(device, writing);
    return writing ? Outcome::Writing : Outcome::NothingToWrite;
}

QVector<TParametr*> ChangesSender::WriteEnded()
{
    if (!book_.WriteRunning())
        return {};
    const CfgWriteOutcome& outcome = link_.LastCfgWrite();
    QVector<TParametr*> unsent = book_.Finish(outcome.complete, outcome.stoppedAt);
    // A parameter the write skipped, or the instrument refused, did not
    // reach it either.
    TChannel& device = link_.channel(link_.edCh);
    for (const int index : outcome.skipped + outcome.refused) {
        TParametr* p = device.par[std::size_t(index)].get();
        p->changed = true;
        if (!unsent.contains(p))
            unsent.append(p);
    }
    return unsent;
}
