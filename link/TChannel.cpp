#include "link/TChannel.h"

#include "model/ParType.h"

TChannel::TChannel(int number) : nr(number) {}

void TChannel::Stop()
{
    akp = 0;
    akm = 0;
    state = ChState::chStop;
}

void TChannel::ResetForConnect()
{
    akp = 0;
    akm = 0;
    InpRead = 0;
    DotRead = 0;
    ixParInit = 0;
    NoReplay = 0;
    break_ = ChBreak::chBrNo;
    name.clear();
    sReplay1.clear();
    lastAnswer = AnswerKind::ansOk;
    // What the last instrument said of itself must not pass for the next
    // one's: a description without a protection register keeps passProt,
    // and an instrument without a names answer keeps NetBiosName.
    passProt = false;
    pass.clear();
    NetBiosName.clear();
    activeMonit = true;
    activeRecord = false;
}

bool TChannel::ReadCfgFromXMLFile(const QString& path)
{
    try {
        return ReadDeviceFromXML(path, ParTypeSet::all());
    } catch (const std::exception&) {
        return false;
    }
}

void TChannel::ClearChanged()
{
    for (auto* table : {&par, &data})
        for (const auto& p : *table)
            p->changed = false;
}
