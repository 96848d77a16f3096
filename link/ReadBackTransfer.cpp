// The read-back check's transfer (state chParRead): after a configuration
// write the written parameters are read again, one parameter per request,
// then over a network engine the channel names list and over Modbus TCP
// the group names. Nothing read is stored in the parameters: the words and
// lists go to whoever compares them (link/ReadBackCheck) with
// readBackEnded, so a value the instrument did not take never overwrites
// the one the user asked for.
//
// Steps: parameters[0] .. parameters[n-1], channel names, group names (the
// last two only when planned). A refused read, or one given up after the
// retries, leaves its step out of the data and the check goes on; no answer
// at all ends the check at once, incomplete. A configuration write started
// meanwhile takes over at the next answer, and the check ends incomplete.
#include "link/TDeviceNet.h"

#include "comm/ModbusTcpEngine.h"
#include "comm/UdpEngine.h"

namespace {

// The instruments want a short pause after a names answer before the next
// request (as after the names read at connection).
constexpr int kPauseAfterNamesMs = 50;

enum class Step { Parameter, ChannelNames, GroupNames, Done };

Step StepAt(const ReadBackPlan& plan, int step)
{
    if (step < plan.parameters.size())
        return Step::Parameter;
    int extra = step - int(plan.parameters.size());
    if (plan.channelNames) {
        if (extra == 0)
            return Step::ChannelNames;
        --extra;
    }
    if (plan.groupNames && extra == 0)
        return Step::GroupNames;
    return Step::Done;
}

} // namespace

bool TDeviceNet::StartReadBack(const ReadBackPlan& plan)
{
    TChannel& c = channel(edCh);
    if (!Engine_ || plan.Empty())
        return false;
    // A check cut off by a disconnect left its flag behind.
    if (readBack_.running && c.state != ChState::chParRead && c.break_ != ChBreak::chBrReadBack)
        readBack_.running = false;
    const bool idle =
        c.state == ChState::chWait || c.state == ChState::chMeas || c.state == ChState::chRecord;
    if (!idle || readBack_.running || c.break_ != ChBreak::chBrNo)
        return false;
    for (const int index : plan.parameters) {
        if (index < 0 || index >= c.NrOfPar())
            return false;
    }
    readBack_ = {};
    readBack_.running = true;
    readBack_.plan = plan;
    // A plan over the wrong engine asks only what the engine can answer.
    if (!qobject_cast<TUDPengine*>(Engine_.get()) &&
        !qobject_cast<TModbusTCPengine*>(Engine_.get()))
        readBack_.plan.channelNames = false;
    if (!qobject_cast<TModbusTCPengine*>(Engine_.get()))
        readBack_.plan.groupNames = false;
    if (readBack_.plan.Empty()) {
        readBack_.running = false;
        return false;
    }
    const bool sweepAnswerPending = Engine_->RequestOutstanding() &&
                                    (c.state == ChState::chMeas || c.state == ChState::chRecord);
    if (sweepAnswerPending) {
        c.break_ = ChBreak::chBrReadBack;
        return true;
    }
    c.state = ChState::chParRead;
    c.NoReplay = 0;
    if (!Engine_->RequestOutstanding())
        Engine_->Busy = false;
    ordNext();
    return true;
}

void TDeviceNet::sendReadBackRequest(TChannel& c)
{
    switch (StepAt(readBack_.plan, readBack_.step)) {
    case Step::Parameter:
        c.akp = readBack_.plan.parameters[readBack_.step];
        if (const TParametr* p = c.akpar())
            sendRead(c, p, p->NrOfRej());
        else
            Engine_->Busy = false;
        return;
    case Step::ChannelNames:
        sendChannelNamesRead();
        return;
    case Step::GroupNames:
        if (auto* tcp = qobject_cast<TModbusTCPengine*>(Engine_.get()))
            tcp->ReadGroupNames();
        ++requestsSent;
        return;
    case Step::Done:
        endReadBack(c, true);
        releaseAndNext();
        return;
    }
}

void TDeviceNet::ordReadBack()
{
    TChannel& c = channel(ActCh);
    const Step step = StepAt(readBack_.plan, readBack_.step);
    if (c.lastAnswer == AnswerKind::ansOk) {
        switch (step) {
        case Step::Parameter:
            readBack_.data.words.insert(readBack_.plan.parameters[readBack_.step], answerWords());
            break;
        case Step::ChannelNames:
            // An empty list is what the engines give for names they could not collect.
            if (!Engine_->FrameStrList.isEmpty())
                readBack_.data.channelNames = Engine_->FrameStrList;
            break;
        case Step::GroupNames:
            if (!Engine_->FrameStrList.isEmpty())
                readBack_.data.groupNames = Engine_->FrameStrList;
            break;
        case Step::Done:
            break;
        }
    }
    advanceReadBack(c);
    if (step == Step::ChannelNames || step == Step::GroupNames)
        releaseAndNextAfter(kPauseAfterNamesMs);
    else
        releaseAndNext();
}

void TDeviceNet::advanceReadBack(TChannel& c)
{
    // A configuration write waiting for this answer takes the engine now.
    if (c.break_ == ChBreak::chBrReadCfg) {
        endReadBack(c, false);
        handOverToTransfer(c);
        return;
    }
    ++readBack_.step;
    if (StepAt(readBack_.plan, readBack_.step) == Step::Done)
        endReadBack(c, true);
}

void TDeviceNet::AbandonReadBack()
{
    endReadBack(channel(edCh), false);
}

void TDeviceNet::endReadBack(TChannel& c, bool complete)
{
    if (!readBack_.running)
        return;
    readBack_.running = false;
    readBack_.data.complete = complete;
    if (c.state == ChState::chParRead)
        c.state = ChState::chWait;
    const ReadBackData data = std::move(readBack_.data);
    readBack_ = {};
    emit readBackEnded(data);
}
