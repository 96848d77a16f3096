// The two bulk transfers between the instrument and the parameter table:
// the full parameter read (one parameter per request) and the configuration
// write (one register per request, every changed parameter from its highest
// register down to its address).
#include "link/TDeviceNet.h"

#include "link/ChangeReview.h"

#include "model/ParType.h"
#include "util/Translate.h"

#include <QDateTime>

namespace {

bool isRegisterKind(const TParametr& p)
{
    return ParKinds::Register.contains(p.typ);
}

// What the configuration write sends: changed register parameters the
// instrument lets one change. A read-only parameter marked changed (by a
// configuration file that lists it) would only be refused.
bool isToWrite(const TParametr& p)
{
    return p.changed && !p.readonly && isRegisterKind(p);
}

} // namespace

void TDeviceNet::StartFullRead()
{
    Engine_->WaitUntilBusy();
    configstart = true;
    edCh = 0;
    TChannel& c = channel(edCh);
    // A read-back check still reading hands over like a sweep.
    const bool sweepAnswerPending =
        Engine_->RequestOutstanding() &&
        (c.state == ChState::chMeas || c.state == ChState::chRecord ||
         c.state == ChState::chParRead);
    if (sweepAnswerPending) {
        // The measured value still on its way must not be taken for the
        // first parameter: the sweep hands over when it arrives.
        c.breakPar = 0;
        c.break_ = ChBreak::chBrWriteCfg;
        return;
    }
    c.akp = 0;
    c.break_ = ChBreak::chBrNo;
    c.state = ChState::chReadCfg;
    ordNext();
}

bool TDeviceNet::CancelFullRead()
{
    TChannel& c = channel(edCh);
    if (c.state == ChState::chReadCfg) {
        c.break_ = ChBreak::chBrParREadCancel;
        return true;
    }
    // A read still waiting for the sweep to hand over never starts; nothing
    // is left pending for a later read.
    if (c.break_ == ChBreak::chBrWriteCfg)
        c.break_ = ChBreak::chBrNo;
    return false;
}

bool TDeviceNet::StartCfgWrite(bool rtcSynchro)
{
    TChannel& c = channel(edCh);
    int first = -1;
    for (int j = 0; j < c.NrOfPar(); ++j) {
        if (isToWrite(*c.par[std::size_t(j)])) {
            first = j;
            break;
        }
    }
    if (first < 0)
        return false;
    Engine_->RTCSynchro = rtcSynchro;
    Engine_->DataToSend = c.par[std::size_t(first)]->NrOfRej();
    lastCfgWrite_ = {};
    // A read-back check still reading hands over like a sweep: its answer
    // on the way must not be taken for the first write's.
    if (c.state != ChState::chMeas && c.state != ChState::chRecord &&
        c.state != ChState::chParRead) {
        c.akp = first;
        c.state = ChState::chCfgWrite;
    } else {
        c.breakPar = first;
        c.break_ = ChBreak::chBrReadCfg;
    }
    if (!Engine_->RequestOutstanding())
        Engine_->Busy = false;
    ordNext();
    return true;
}

void TDeviceNet::ordReadAllModbusPar()
{
    TChannel& c = channel(ActCh);
    if (TParametr* p = c.akpar()) {
        const auto words = answerWords();
        p->Read(std::span<const quint16>(words.constData(), std::size_t(words.size())));
        c.NoReplay = 0;
        p->changed = false;
        if (p->typ == ParType::ptAssig)
            c.SetAssig();
    }
    emit UM_ParReadStep();
    do {
        ++c.akp;
    } while (c.akp < c.NrOfPar() && !isRegisterKind(*c.par[std::size_t(c.akp)]));

    if (c.break_ == ChBreak::chBrParREadCancel)
        finishFullRead(c, true);
    else if (c.akp >= c.NrOfPar())
        finishFullRead(c, false);
    releaseAndNext();
}

void TDeviceNet::finishFullRead(TChannel& c, bool cancelled)
{
    c.break_ = ChBreak::chBrNo;
    c.state = ChState::chWait;
    if (cancelled) {
        log(c.name + QLatin1Char(' ') + Tr("odczyt konfiguracji urządzenia przerwany"));
        emit UM_ParReadBreak();
    } else {
        log(c.name + QLatin1Char(' ') + Tr("koniec odczytu konfiguracji urządzenia"));
        emit UM_ParReadEnd();
    }
    setBusyCursor(false);
}

void TDeviceNet::sendCfgWriteRequest(TChannel& c)
{
    TParametr* p = c.akpar();
    bool built = p != nullptr;
    uint16_t address = 0;
    uint16_t value = 0;
    if (built) {
        try {
            if (p->typ == ParType::ptRTC && Engine_->RTCSynchro)
                p->Date2Val(QDateTime::currentDateTime());
            const int k = Engine_->DataToSend - 1;
            const int registerAddress = int(p->adr) + k;
            built = k >= 0 && k < 4 && registerAddress <= 0xFFFF && p->factor != 0;
            if (built) {
                address = uint16_t(registerAddress);
                value = uint16_t(quint32(p->tval.wr[std::size_t(k)]) / quint32(p->factor));
            }
        } catch (const std::exception&) {
            built = false;
        }
    }
    if (built) {
        Engine_->OrderAccept(uint8_t(c.adrModbus), 6, address, value);
        ++requestsSent;
        return;
    }
    // A request that cannot be built is never tried again: the parameter
    // is skipped and the write goes on with the next changed one.
    if (p) {
        log(Tr("Pominięto zapis parametru") + QLatin1Char(' ') + p->Name);
        lastCfgWrite_.skipped.append(c.akp);
    }
    if (!advanceToNextChanged(c))
        endCfgWrite(c);
    releaseAndNext();
}

bool TDeviceNet::advanceToNextChanged(TChannel& c)
{
    for (int j = c.akp + 1; j < c.NrOfPar(); ++j) {
        const TParametr& p = *c.par[std::size_t(j)];
        if (isToWrite(p)) {
            c.akp = j;
            Engine_->DataToSend = p.NrOfRej();
            setBusyCursor(true);
            return true;
        }
    }
    return false;
}

void TDeviceNet::endCfgWrite(TChannel& c, int stoppedAt)
{
    lastCfgWrite_.complete = stoppedAt < 0;
    lastCfgWrite_.stoppedAt = stoppedAt;
    c.state = ChState::chWait;
    c.break_ = ChBreak::chBrNo;
    setBusyCursor(false);
    emit UM_CfgWriteEnd();
}

void TDeviceNet::ordCfgWriteToDev()
{
    TChannel& c = channel(ActCh);
    c.NoReplay = 0;
    --Engine_->DataToSend;
    if (Engine_->DataToSend <= 0) {
        if (TParametr* p = c.akpar()) {
            const QString head = Tr("Zmiana") + QLatin1Char(' ') + c.name + QLatin1Char(' ') + p->Name;
            if (p->typ == ParType::ptDateTime || p->typ == ParType::ptRTC)
                log(head + QStringLiteral(" zatwierdzona"));
            else
                log(head + QLatin1Char('=') +
                    (IsSecretParameter(*p) ? QStringLiteral("****") : p->vals()));
            if (p->typ == ParType::ptAssig)
                c.SetAssig();
        }
        if (!advanceToNextChanged(c))
            endCfgWrite(c);
    }
    releaseAndNext();
}
