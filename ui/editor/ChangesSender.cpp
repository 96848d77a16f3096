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
    // The write stopped short when registers of the parameter at akp were
    // still to go (no answer, a request that could not be built).
    const bool complete = !link_.Engine() || link_.Engine()->DataToSend <= 0;
    return book_.Finish(complete, link_.channel(link_.edCh).akp);
}
