/*
 * Runs the link's order machine over the engine it owns. ordNext decides whether there is work and
 * starts the timers; QueryService1 picks the next monitored channel and sends one request for its
 * state. Each outcome comes back through the engine's Order callback into AnswerReceive, which
 * logs it, counts failures and calls the handler for the channel's state. Handlers release the
 * engine, or send the next request themselves. Engine_->Busy, requestsSent, ActCh and blAsync are
 * the state these paths share: Busy is set before a request is built and cleared only once no
 * request is outstanding.
 */
#include "link/TDeviceNet.h"

#include "comm/ModbusRtuEngine.h"
#include "link/LinkLog.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

namespace {
// Consecutive failures after which a request is given up.
constexpr int kMaxNoReplay = 3;

// Carriage return that splits the user messages below into lines.
const QChar kCR(13);
} // namespace

TDeviceNet::TDeviceNet(int _NrOfCh, QObject* _AOwner, int MonitInterval, int RecordInterval,
                       int _Port, int _Baud, const QString& _fcfgpath, procAddLog _AddLog,
                       EngineOptions engineOptions)
    : QObject(_AOwner), options(engineOptions)
{
    // Channels must exist before ChangeEngine, which sets chNamesSource on each one.
    init(_NrOfCh, MonitInterval, RecordInterval, _fcfgpath, std::move(_AddLog));
    ChangeEngine(_Port, _Baud);
}

TDeviceNet::TDeviceNet(int _NrOfCh, QObject* _AOwner, int MonitInterval, int RecordInterval,
                       const QString& _UDPTCP, const QString& _IP, const QString& _fcfgpath,
                       procAddLog _AddLog, tEngineType et, EngineOptions engineOptions)
    : QObject(_AOwner), options(engineOptions)
{
    init(_NrOfCh, MonitInterval, RecordInterval, _fcfgpath, std::move(_AddLog));
    // Every engine type other than etUDP2 gives a Modbus TCP engine.
    ChangeEngine(et == tEngineType::etUDP2 ? tEngineType::etUDP2 : tEngineType::etTCP, _UDPTCP,
                 _IP);
}

void TDeviceNet::init(int _NrOfCh, int MonitInterval, int RecordInterval,
                      const QString& _fcfgpath, procAddLog _AddLog)
{
    // A count below one still gives one channel, so channel(0) always exists.
    NrOfCh = std::max(1, _NrOfCh);
    for (int i = 0; i < NrOfCh; ++i)
        ch.push_back(std::make_unique<TChannel>(i));
    IdRej = 1;
    CFGpath = _fcfgpath;
    Add_Log = std::move(_AddLog);

    TmrM = new QTimer(this);
    // For example, a MonitInterval of 100 gives a 300 ms period.
    TmrM->setInterval(std::max(MonitInterval, kMinMonitIntervalMs));
    connect(TmrM, &QTimer::timeout, this, &TDeviceNet::TmrMTimer);
    TmrR = new QTimer(this);
    // The record period is never shorter than the monitoring period: with RecordInterval 200 and a
    // 300 ms monitoring period it becomes 300.
    TmrR->setInterval(std::max(RecordInterval, TmrM->interval()));
    connect(TmrR, &QTimer::timeout, this, &TDeviceNet::TmrRTimer);
}

TDeviceNet::~TDeviceNet()
{
    if (Engine_) {
        // The Order lambda captures this, so it is cleared before an outcome can reach a link
        // being destroyed.
        Engine_->Order = {};
        if (Engine_->RdOpenEng()) {
            try {
                // Closing may throw, and the exception is logged here rather than leaving the
                // destructor.
                Engine_->WrOpenEng(false);
            } catch (const std::exception&) {
                log(Tr("Błąd zamknięcia portu"));
            }
        }
    }
}

// --- engines -------------------------------------------------------------------

void TDeviceNet::installEngine(std::unique_ptr<TEngine> engine)
{
    // When ChangeEngine passes Engine_ itself, moving it into the parameter has already emptied
    // Engine_. The teardown is then skipped and the same object is installed again.
    if (Engine_ && Engine_.get() != engine.get()) {
        // The old engine may be the one whose outcome is being handled right
        // now: let the event loop free it.
        Engine_->Order = {};
        Engine_->disconnect(this); // a loss it still announces is no longer the link's
        Engine_->WrOpenEng(false);
        // Released rather than reset, so the object is not deleted while one of its own calls may
        // still be on the stack.
        Engine_.release()->deleteLater();
    }
    Engine_ = std::move(engine);
    // Every outcome of every request enters the machine through this callback.
    Engine_->Order = [this](AnswerKind ans) { AnswerReceive(ans); };
    emit engineChanged();
    // An engine kept across ChangeEngine is connected already.
    connect(Engine_.get(), &TEngine::transportLost, this, &TDeviceNet::onTransportLost,
            Qt::UniqueConnection);
}

void TDeviceNet::onTransportLost(const QString& reason)
{
    // Announced from the event loop: a connect begun meanwhile owns the engine.
    if (Engine_->RdOpenEng())
        return;
    // Timers stop and the link pauses first, so any outcome still queued is dropped by
    // AnswerReceive.
    TmrM->stop();
    TmrR->stop();
    setBlAsync(false);
    for (auto& c : ch)
        c->Stop();
    // The channels are already chStop, so endReadBack leaves their state alone and only reports
    // the check as incomplete.
    AbandonReadBack();
    log(reason);
    emit transportLost(reason);
}

void TDeviceNet::ChangeEngine(tEngineType et, const QString& _Port, const QString& _IP)
{
    const bool udp = et == tEngineType::etUDP2;
    if (udp) {
        if (auto* engine = qobject_cast<TUDPengine*>(Engine_.get())) {
            engine->domena = _IP;
            // When PortNumberFromText gives 0 for the text, port 1 is used.
            engine->WrPort(PortNumberFromText(_Port) ? PortNumberFromText(_Port) : 1);
            installEngine(std::move(Engine_));
        } else {
            installEngine(std::make_unique<TUDPengine>(nullptr, _Port, _IP, options.udp,
                                                       options.udpLocalPort));
        }
    } else {
        if (auto* engine = qobject_cast<TModbusTCPengine*>(Engine_.get())) {
            engine->domena = _IP;
            engine->WrPort(PortNumberFromText(_Port) ? PortNumberFromText(_Port) : 1);
            installEngine(std::move(Engine_));
        } else {
            installEngine(std::make_unique<TModbusTCPengine>(nullptr, _Port, _IP, options.tcp));
        }
    }
    for (auto& c : ch)
        c->chNamesSource = udp ? chNamesSourceType::nsUDP : chNamesSourceType::nsTCP;
}

void TDeviceNet::ChangeEngine(int _Port, int _Baud)
{
    // An existing serial engine is reconfigured in place, which keeps its traffic observers and
    // connections.
    if (auto* engine = qobject_cast<TModbus*>(Engine_.get())) {
        engine->WrPort(_Port);
        engine->WrBaud(_Baud);
        installEngine(std::move(Engine_));
    } else {
        installEngine(std::make_unique<TModbus>(nullptr, _Port, _Baud, options.rtuReplyMs));
    }
    for (auto& c : ch)
        c->chNamesSource = chNamesSourceType::nsRS;
}

void TDeviceNet::ChangeEngine(const QString& portName, int _Baud)
{
    if (auto* engine = qobject_cast<TModbus*>(Engine_.get())) {
        engine->WrPortName(portName);
        engine->WrBaud(_Baud);
        installEngine(std::move(Engine_));
    } else {
        installEngine(std::make_unique<TModbus>(nullptr, portName, _Baud, options.rtuReplyMs));
    }
    for (auto& c : ch)
        c->chNamesSource = chNamesSourceType::nsRS;
}

tEngineType TDeviceNet::fEngineType() const
{
    if (qobject_cast<TModbus*>(Engine_.get()))
        return tEngineType::etCOM;
    if (qobject_cast<TModbusTCPengine*>(Engine_.get()))
        return tEngineType::etTCP;
    // Any engine that is neither serial nor Modbus TCP, and no engine at all, reports etUDP2.
    return tEngineType::etUDP2;
}

// --- helpers -------------------------------------------------------------------

void TDeviceNet::log(const QString& line)
{
    if (Add_Log)
        Add_Log(line);
}

void TDeviceNet::setBusyCursor(bool busy)
{
    // The cursor is a state: repeating a call changes nothing.
    if (busy)
        userMessages().SetBusyCursor();
    else
        userMessages().SetNormalCursor();
}

void TDeviceNet::releaseAndNext()
{
    Engine_->Busy = false;
    ordNext();
}

void TDeviceNet::releaseAndNextAfter(int milliseconds)
{
    // The instrument gets a short pause before the next request; the engine
    // stays marked busy meanwhile so nothing else is sent.
    QTimer::singleShot(milliseconds, this, [this] {
        // A request sent during the pause owns the engine, so the timer then does nothing.
        if (Engine_ && !Engine_->RequestOutstanding())
            releaseAndNext();
    });
}

QString TDeviceNet::sInterval(char c) const
{
    // 'r' gives the record period; any other character gives the monitoring period.
    return IntervalText(c == 'r' ? TmrR->interval() : TmrM->interval());
}

void TDeviceNet::logMonitoringPeriod()
{
    log(Tr("Monitorowanie okres=") + sInterval('m'));
}

QVector<quint16> TDeviceNet::answerWords() const
{
    QVector<quint16> words;
    // The words keep the order of RejIn, one quint16 per register.
    words.reserve(Engine_->RejIn.size());
    for (const Rwrd& w : Engine_->RejIn)
        words.append(w.w);
    return words;
}

void TDeviceNet::setBlAsync(bool on)
{
    blAsync = on;
    if (on && Engine_ && !Engine_->RequestOutstanding())
        Engine_->Busy = false; // an outcome dropped while paused left it set
}

void TDeviceNet::ResumePolling()
{
    // With configstart clear, TmrMTimer may wake waiting channels again.
    configstart = false;
    TChannel& c = channel(edCh);
    if (c.state == ChState::chWait)
        c.state = ChState::chMeas;
}

// --- order machine -----------------------------------------------------------------

void TDeviceNet::ordNext()
{
    bool monit = false;
    bool record = false;
    bool pending = false;
    // A channel has work only when it is active and neither waiting nor stopped.
    for (auto& c : ch) {
        monit = monit || c->activeMonit;
        record = record || c->activeRecord;
        if (c->state != ChState::chWait && c->state != ChState::chStop &&
            (c->activeMonit || c->activeRecord))
            pending = true;
    }
    // QTimer::start on a running timer restarts it, so starting only an inactive timer keeps each
    // tick on its period.
    if (monit && !TmrM->isActive())
        TmrM->start();
    else if (!monit)
        TmrM->stop();
    if (record && !TmrR->isActive())
        TmrR->start();
    else if (!record)
        TmrR->stop();

    for (auto& c : ch) {
        // Configuration is allowed only in an idle or measuring state with no run of failures in
        // progress.
        c->ConfigEnabled = (c->state == ChState::chMeas || c->state == ChState::chWait ||
                            c->state == ChState::chRecord) &&
                           c->NoReplay == 0;
    }
    if (blAsync && pending && Engine_ && !Engine_->Busy) {
        // Busy is set before QueryService1 runs: each branch either leaves it for the outcome or
        // clears it when nothing is sent.
        Engine_->Busy = true;
        QueryService1();
    }
}

void TDeviceNet::QueryService1()
{
    for (int steps = 0; steps <= NrOfCh; ++steps) {
        // Round robin: with NrOfCh 3 and ActCh 2 the next channel is 0. The loop stops at the
        // first monitored channel.
        ActCh = (ActCh + 1 >= NrOfCh || ActCh + 1 < 0) ? 0 : ActCh + 1;
        if (ch[std::size_t(ActCh)]->activeMonit)
            break;
    }
    TChannel& c = channel(ActCh);
    if (!c.activeMonit)
        return;
    // Busy stays set in this case, and the pending outcome clears it.
    if (Engine_->RequestOutstanding())
        return; // its outcome will move the machine on

    switch (c.state) {
    case ChState::chStart:
        log(Tr("Sprawdzenie obecności urządzenia") + QLatin1Char(' ') + c.name);
        // Modbus function 4 (read input registers) for one register at IdRej. The answer
        // identifies the instrument.
        Engine_->OrderAccept(uint8_t(c.adrModbus), 4, uint16_t(IdRej), 1);
        ++requestsSent;
        break;
    case ChState::chStop:
    case ChState::chWait:
        releaseAndNext();
        return;
    case ChState::chInitRd:
        // An index past the table means every initial read is done.
        if (c.ixParInit < 0 || c.ixParInit >= c.tabParInit.size()) {
            afterInitialReads(c);
            // In chChNames the names request is already outstanding, so the engine stays busy.
            if (c.state != ChState::chChNames)
                releaseAndNext();
            return;
        }
        c.akp = c.tabParInit[c.ixParInit];
        sendRead(c, c.akpar(), 1);
        break;
    case ChState::chMeas:
    case ChState::chRecord:
        // currentData is the value at the sweep position akm; each good answer moves the sweep on.
        if (const TParametr* value = c.currentData()) {
            sendRead(c, value, value->NrOfRej());
        } else {
            // nothing to measure: the sweep is complete at once
            c.state = ChState::chWait;
            releaseAndNext();
            return;
        }
        break;
    case ChState::chCfgWrite:
        sendCfgWriteRequest(c);
        break;
    case ChState::chReadCfg:
        setBusyCursor(true);
        if (const TParametr* p = c.akpar()) {
            sendRead(c, p, p->NrOfRej());
        } else {
            // With no current parameter, the full read ends as not cancelled.
            finishFullRead(c, false);
            releaseAndNext();
            return;
        }
        break;
    case ChState::chChNames:
        // The names request went out with the last initial read; this is a
        // retry after it failed, so ask again rather than wait for nothing.
        if (!sendChannelNamesRead()) {
            c.state = ChState::chMeas;
            releaseAndNext();
            return;
        }
        break;
    case ChState::chPassRd:
        c.akp = c.passIndex;
        sendRead(c, c.akpar(), 1);
        break;
    case ChState::chPassProtRd:
        c.akp = c.passProtIndex;
        sendRead(c, c.akpar(), 1);
        break;
    case ChState::chParRead:
        sendReadBackRequest(c);
        break;
    case ChState::chInpRd:
    case ChState::chParWrite:
        Engine_->Busy = false; // nothing leads here; do not hold the engine
        break;
    }
    // Emitted only on the paths that sent a request or hold the engine; the early returns above
    // skip it.
    emit repaintRequested();
}

void TDeviceNet::sendRead(TChannel& c, const TParametr* p, int registers)
{
    // With no parameter nothing is sent and nothing is counted, so no outcome will come to clear
    // Busy.
    if (!p) {
        Engine_->Busy = false;
        return;
    }
    Engine_->OrderAccept(uint8_t(c.adrModbus), 4, p->adr, registers);
    ++requestsSent;
}

bool TDeviceNet::sendChannelNamesRead()
{
    if (auto* udp = qobject_cast<TUDPengine*>(Engine_.get()))
        udp->ReadChNames();
    else if (auto* tcp = qobject_cast<TModbusTCPengine*>(Engine_.get()))
        tcp->ReadChNames();
    else
        return false;
    ++requestsSent;
    return true;
}

void TDeviceNet::AnswerReceive(AnswerKind ans)
{
    if (!blAsync) {
        // Dropped, but the request is over: a resumed link may send again.
        Engine_->Busy = false;
        return;
    }
    // The outcome belongs to ActCh, the channel QueryService1 last served.
    TChannel& c = channel(ActCh);
    const ChState s = c.state;
    const QString tag = StateTag(s);
    // A stopped channel's late outcome only releases the engine; the machine is not restarted.
    if (s == ChState::chStop) {
        Engine_->Busy = false;
        return;
    }

    // Recorded before the handlers run. ordReadBack stores data only when this is ansOk, so an
    // exception answer advances the read-back without storing its step.
    c.lastAnswer = ans;
    const QString dash = tag + QLatin1Char('-');
    const QString nameSuffix = QLatin1Char(' ') + c.name;
    // Taken before the count rises. Failures one to three are logged, and the fourth, at NoReplay
    // 3, is given up instead.
    const bool logFailure = c.NoReplay < kMaxNoReplay;
    bool callHandler = false;
    switch (ans) {
    case AnswerKind::ansOk:
        // A good answer after failures is logged once as a recovery.
        if (c.NoReplay != 0)
            log(dash + Tr("Odebrano odpowiedź") + nameSuffix);
        c.Replay(QString());
        callHandler = true;
        break;
    case AnswerKind::ansErr:
        if (logFailure) {
            try {
                log(dash + Tr("Błędna odpowiedź") + nameSuffix);
            } catch (const std::exception&) {
                userMessages().ShowMessage(Tr("Błąd obsługi log"));
            }
        }
        c.Replay(Tr("Błędna odpowiedź") + nameSuffix);
        break;
    // No answer at all ends a configuration write or a read-back at once instead of retrying. The
    // give-up branch below checks the state again for this reason.
    case AnswerKind::ansNoAns:
        if (logFailure)
            log(dash + Tr("Brak odpowiedzi") + nameSuffix);
        c.Replay(Tr("Brak odpowiedzi"));
        if (s == ChState::chCfgWrite)
            endCfgWrite(c, c.akp);
        else if (s == ChState::chParRead)
            endReadBack(c, false);
        break;
    case AnswerKind::ansBadCRC:
        if (logFailure)
            log(dash + Tr("Błąd CRC") + nameSuffix);
        c.Replay(Tr("Błąd CRC"));
        break;
    // Exception answers still come from the instrument, so the state's handler runs and the
    // machine moves past the refused parameter.
    case AnswerKind::ansBadPar:
        if (logFailure)
            log(dash + Tr("Niewłaściwy adres parametru") + nameSuffix);
        c.Replay(Tr("Niewłaściwy adres parametru"));
        callHandler = true;
        break;
    case AnswerKind::ansBadval:
        if (logFailure)
            log(dash + Tr("Błędna wartość parametru") + nameSuffix);
        c.Replay(Tr("Błędna wartość parametru"));
        callHandler = true;
        break;
    case AnswerKind::ansBadFun:
        if (logFailure)
            log(dash + Tr("Błąd: niezany numer funkcji") + nameSuffix);
        c.Replay(Tr("Błąd: niezany numer funkcji"));
        callHandler = true;
        break;
    case AnswerKind::ansNoPort:
        if (logFailure)
            log(dash + Tr("Błąd komunikacji"));
        // The engine's own error text is preferred when it has one.
        c.Replay(Engine_->eMsg.isEmpty() ? Tr("Błąd komunikacji") : Engine_->eMsg);
        break;
    }

    // An exception answer to a write: the instrument kept its value.
    if (callHandler && ans != AnswerKind::ansOk && s == ChState::chCfgWrite &&
        !lastCfgWrite_.refused.contains(c.akp))
        lastCfgWrite_.refused.append(c.akp);

    const quint64 sentBefore = requestsSent;
    if (callHandler) {
        // Failures are counted only in a row; any handled answer starts the count again.
        c.NoReplay = 0;
        switch (s) {
        case ChState::chStart: ordCheck(); break;
        case ChState::chInitRd: ordInitRead(); break;
        case ChState::chMeas:
        case ChState::chRecord: ordMeasure(); break;
        case ChState::chCfgWrite: ordCfgWriteToDev(); break;
        case ChState::chReadCfg: ordReadAllModbusPar(); break;
        case ChState::chChNames: ordChNames(); break;
        case ChState::chPassRd: ordPassRead(); break;
        case ChState::chPassProtRd: ordPassProtRead(); break;
        case ChState::chParRead: ordReadBack(); break;
        default:
            log(dash + Tr("nieznany stan") + nameSuffix);
            Engine_->Busy = false;
            break;
        }
    }
    // After a good answer the handler alone decides what follows, including releasing the engine.
    if (ans == AnswerKind::ansOk)
        return;

    // Retried by leaving the state as it is. After Busy is cleared below, ordNext sends the same
    // request again.
    if (c.NoReplay < kMaxNoReplay) {
        ++c.NoReplay;
    } else {
        switch (s) {
        case ChState::chStart:
            // A stopped channel is not restarted by the ordNext call at the end.
            c.state = ChState::chStop;
            userMessages().ShowMessage(
                Tr("Brak odpowiedzi urządzenia") + QLatin1Char('.') + kCR +
                Tr("Sprawdź poprawność podłączenia urządzenia oraz konfiguracji komunikacji") +
                QLatin1Char(':') + kCR +
                // clang-format off
                Tr("nr portu COM, adres rejestru identyfikatora typu urządzenia (200 dla starszych urządzeń)") +
                // clang-format on
                kCR + Tr("oraz inne ustawienia") + QLatin1Char('.'));
            emit UM_NoDevice();
            break;
        case ChState::chReadCfg:
            // The cancel mark is cleared with the read, so a later full read does not start
            // already cancelled.
            c.break_ = ChBreak::chBrNo;
            c.state = ChState::chWait;
            userMessages().ShowMessage(Tr("Brak odpowiedzi urządzenia") + QLatin1Char('.') + kCR +
                                       Tr("Odczyt konfiguracji urządzenia przerwany"));
            log(c.name + QLatin1Char(' ') + Tr("Odczyt konfiguracji urządzenia przerwany"));
            emit UM_ParReadBreak();
            setBusyCursor(false);
            break;
        case ChState::chCfgWrite:
            // The write is over; the front end must hear of it, or its busy
            // cursor and changed marks would stay. A "no answer" has ended
            // it already, and it is told only once.
            if (c.state == ChState::chCfgWrite)
                endCfgWrite(c, c.akp);
            break;
        case ChState::chParRead:
            // The step is given up; the check goes on with the next one.
            if (c.state == ChState::chParRead)
                advanceReadBack(c);
            break;
        case ChState::chMeas:
        case ChState::chRecord:
            // A transfer waiting for this value to hand over takes the
            // engine now: left in chWait, a full read would never start,
            // since the monitoring tick does not wake a channel while
            // configstart is set.
            if (!handOverToTransfer(c)) {
                // The next sweep moves past the given-up value. With NrOfData 5, a value given up
                // at akm 4 wraps the sweep to 0, and one at akm 2 moves it to 3.
                c.state = ChState::chWait;
                // The next sweep goes on after the value given up: started
                // at it again, a value the instrument always refuses would
                // keep every later value from ever being read.
                c.akm = c.akm + 1 < c.NrOfData() ? c.akm + 1 : 0;
            }
            break;
        default:
            c.state = ChState::chWait;
            break;
        }
        // The next request gets its own retries.
        c.NoReplay = 0;
        log(dash + Tr("Koniec próby wysłania żądania ") + c.name);
    }

    // A handler that already sent the next request owns the engine now.
    if (requestsSent != sentBefore || Engine_->RequestOutstanding())
        return;
    // Reached after a retry or a give-up with nothing sent. The engine is freed and the next
    // request is chosen.
    Engine_->Busy = false;
    if (c.state != ChState::chStop)
        ordNext();
}

void TDeviceNet::TmrMTimer()
{
    // While a full read is being set up, waiting channels are not woken for measuring.
    if (!configstart) {
        for (auto& c : ch)
            if (c->state == ChState::chWait && c->activeMonit)
                c->state = ChState::chMeas;
    }
    ordNext();
}

void TDeviceNet::TmrRTimer()
{
    // Record ticks do not check configstart. They promote waiting or measuring channels to
    // chRecord.
    for (auto& c : ch)
        if ((c->state == ChState::chMeas || c->state == ChState::chWait) && c->activeRecord)
            c->state = ChState::chRecord;
    ordNext();
}
