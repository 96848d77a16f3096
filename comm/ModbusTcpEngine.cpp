/*
 * Runs Modbus TCP exchanges as a phase machine on one QTcpSocket. SendFrame and StartNamesRead
 * store the request ADU and connect when needed, and WriteRequest sends it once the connection
 * stands. OnReadyRead routes incoming bytes by phase, while TmrStop and OnSocketError end
 * exchanges that stall or break. Every end of an exchange passes through Finish, which sets the
 * phase back to Idle, so bytes arriving afterwards are dropped. WrOpenEng and SendText wait with
 * the event loop running, and flags guard both against being entered again.
 */
#include "comm/ModbusTcpEngine.h"

#include "comm/CommLog.h"
#include "comm/EventWait.h"
#include "comm/ModbusTcpFrames.h"
#include "comm/NamesText.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QScopedValueRollback>
#include <QTcpSocket>
#include <QTimer>

namespace {

QString ConnectionFailureText()
{
    // Character 13 separates the lines of the message text.
    const QChar cr(13);
    return Tr("Błąd połączenia") + QLatin1Char('.') + cr +
           Tr("Sprawdź poprawność podłączenia urządzenia oraz konfiguracji komunikacji") +
           QLatin1Char(':') + cr + Tr("adres IP, numer portu TCP") + QLatin1Char(' ') +
           Tr("oraz inne ustawienia") + QLatin1Char('.');
}

bool IsConnecting(QAbstractSocket::SocketState state)
{
    // Host lookup counts as connecting, so the waits and the "already connecting" checks cover
    // both stages.
    return state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState;
}

} // namespace

TModbusTCPengine::TModbusTCPengine(QObject* AOwner, const QString& _Port, const QString& _IP,
                                   TcpTimeouts timeouts)
    : TEngine(AOwner, timeouts.replyMs), TCPport(PortNumberFromText(_Port)), domena(_IP),
      IdTCPClient(new QTcpSocket(this)), timeouts(timeouts)
{
    connect(IdTCPClient, &QTcpSocket::connected, this, &TModbusTCPengine::OnConnected);
    connect(IdTCPClient, &QTcpSocket::readyRead, this, &TModbusTCPengine::OnReadyRead);
    connect(IdTCPClient, &QTcpSocket::errorOccurred, this, &TModbusTCPengine::OnSocketError);
}

TModbusTCPengine::~TModbusTCPengine()
{
    // Signals are cut before abort so that no handler runs on an engine that is being destroyed.
    IdTCPClient->disconnect(this);
    IdTCPClient->abort();
}

void TModbusTCPengine::WrOpenEng(bool Enable)
{
    if (!Enable) {
        // disconnectFromHost on a socket still connecting would let the
        // connect complete (and a waiting request go out) before it closes.
        if (IdTCPClient->state() == QAbstractSocket::ConnectedState)
            IdTCPClient->disconnectFromHost();
        // The abort also runs after disconnectFromHost, so the socket is unconnected at once
        // whatever state it was in.
        IdTCPClient->abort();
        phase = Phase::Idle;
        // openingConnection is true only when this close runs inside WrOpenEng(true)'s wait; that
        // wait then skips its failure message.
        closedWhileOpening = openingConnection;
        EndRequestAtClose();
        return;
    }
    // A connection to a stale target is dropped first, so the check below does not take it as
    // already open.
    DropConnectionToOldTarget();
    if (openingConnection || IdTCPClient->state() == QAbstractSocket::ConnectedState)
        return;
    // The rollback clears openingConnection on every return path, including the early ones below.
    const QScopedValueRollback guard(openingConnection, true);
    closedWhileOpening = false;
    // A request may already be connecting; its connection is the one to wait for.
    if (IsConnecting(IdTCPClient->state()) || StartConnecting())
        WaitProcessingEvents([this] { return !IsConnecting(IdTCPClient->state()); },
                             timeouts.connectMs);
    // Closed during the wait (the user disconnected): no failure to tell.
    if (closedWhileOpening)
        return;
    // A connect still under way when the time-out expires is aborted here, so it cannot complete
    // later behind the user's back.
    if (IdTCPClient->state() != QAbstractSocket::ConnectedState) {
        IdTCPClient->abort();
        userMessages().ShowMessage(ConnectionFailureText());
    }
}

bool TModbusTCPengine::RdOpenEng() const
{
    return IdTCPClient->state() == QAbstractSocket::ConnectedState;
}

void TModbusTCPengine::WrPort(int p)
{
    TCPport = p;
}

int TModbusTCPengine::RdPort() const
{
    return TCPport;
}

void TModbusTCPengine::ReadChNames()
{
    // Channel and group names are read with different budgets, which decide how long an incomplete
    // text is waited for.
    StartNamesRead(kFunReadChNames, NamesReadBudget::ForChannelNames());
}

void TModbusTCPengine::ReadGroupNames()
{
    StartNamesRead(kFunReadGroupNames, NamesReadBudget::ForGroupNames());
}

bool TModbusTCPengine::SendNames(const QByteArray& s)
{
    if (SendText(kFunSendNames, s))
        return true;
    userMessages().ShowMessage(Tr("Błąd przy wysłaniu nazw"));
    return false;
}

bool TModbusTCPengine::SendGroupNames(const QByteArray& s)
{
    if (SendText(kFunSendGroupNames, s))
        return true;
    userMessages().ShowMessage(Tr("Błąd przy wysłaniu nazw grup"));
    return false;
}

ReplyShape TModbusTCPengine::ReplyShapeFor(uint8_t fun, uint16_t count) const
{
    return TcpReplyShape(fun, count);
}

void TModbusTCPengine::SendFrame()
{
    FrameIn.tab.clear();
    // The ADU is built now because it may only be written later, from OnConnected.
    requestAdu = TcpRequestAdu(FrameOut);
    eMsg.clear();
    DropConnectionToOldTarget();
    if (IdTCPClient->state() == QAbstractSocket::ConnectedState) {
        WriteRequest();
        return;
    }
    phase = Phase::Connecting;
    // While connecting, the reply timer runs with the connect time-out; if it fires, TmrStop ends
    // the request with ansErr.
    StartReplyTimer(timeouts.connectMs);
    // A connect already under way, for example one started by WrOpenEng, is reused. An
    // out-of-range port ends the request at once with ansErr.
    if (!IsConnecting(IdTCPClient->state()) && !StartConnecting())
        Finish(AnswerKind::ansErr);
}

void TModbusTCPengine::StartNamesRead(uint8_t fun, NamesReadBudget budget)
{
    const EntryScope entry(*this);
    Busy = true;
    BeginRequest(RequestKind::Names);
    namesBudget = budget;
    requestAdu = TcpNamesReadRequest(FrameOut.adres, fun);
    // Unlike a register request, a names read never connects: without a connection it ends ansOk
    // with an empty list.
    if (IdTCPClient->state() != QAbstractSocket::ConnectedState) {
        FrameStrList.clear();
        Finish(AnswerKind::ansOk);
        return;
    }
    WriteRequest();
}

bool TModbusTCPengine::StartConnecting()
{
    // Example: a port of 0 or 70000 gives false and no connect attempt.
    if (TCPport <= 0 || TCPport > 0xFFFF)
        return false;
    IdTCPClient->abort();
    // The target is recorded so that DropConnectionToOldTarget can later tell whether domena or
    // TCPport has changed.
    connectionHost = domena;
    connectionPort = TCPport;
    IdTCPClient->connectToHost(domena, quint16(TCPport));
    return true;
}

void TModbusTCPengine::DropConnectionToOldTarget()
{
    if (IdTCPClient->state() == QAbstractSocket::UnconnectedState)
        return;
    // Example: if domena changes while connected, the socket is aborted here, and the next open or
    // request connects to the new host.
    if (connectionHost != domena || connectionPort != TCPport) {
        qCDebug(lcComm) << "TCP target changed to" << domena << TCPport;
        IdTCPClient->abort();
    }
}

void TModbusTCPengine::WriteRequest()
{
    // Whatever is waiting belongs to an earlier exchange.
    IdTCPClient->readAll();
    // received restarts with each request, so TcpReplyState sees only this exchange's bytes.
    received.clear();
    const bool names = CurrentRequestKind() == RequestKind::Names;
    phase = names ? Phase::AwaitingNames : Phase::AwaitingReply;
    StartReplyTimer(names ? timeouts.namesCycleMs : timeouts.replyMs);
    qCDebug(lcComm) << "TCP >" << requestAdu.toHex(' ');
    TapSent(requestAdu);
    // A short write is treated as a socket error in the phase just set, so it ends with ansNoPort,
    // or with an empty list for a names read.
    if (IdTCPClient->write(requestAdu) != requestAdu.size()) {
        OnSocketError(IdTCPClient->error());
        return;
    }
    IdTCPClient->flush();
}

void TModbusTCPengine::OnConnected()
{
    // Low delay disables packet coalescing, so the small request goes out at once.
    IdTCPClient->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Only a request waiting for this connection is written; a connect started by WrOpenEng alone
    // leaves the phase Idle.
    if (phase == Phase::Connecting)
        WriteRequest();
}

void TModbusTCPengine::OnReadyRead()
{
    switch (phase) {
    case Phase::AwaitingReply:
        TakeReplyBytes();
        break;
    case Phase::AwaitingNames:
    case Phase::CollectingNames:
        TakeNamesBytes();
        break;
    case Phase::Idle:
    // Bytes arriving with no exchange under way are read out and dropped, so they cannot mix into
    // the next reply.
    case Phase::Connecting: {
        const QByteArray dropped = IdTCPClient->readAll();
        qCDebug(lcComm) << "TCP < dropped" << dropped.toHex(' ');
        TapReceived(dropped, false);
        break;
    }
    }
}

void TModbusTCPengine::TakeReplyBytes()
{
    const QByteArray bytes = IdTCPClient->readAll();
    qCDebug(lcComm) << "TCP <" << bytes.toHex(' ');
    // true marks these bytes as belonging to an outstanding request, unlike the dropped bytes
    // above.
    TapReceived(bytes, true);
    received += bytes;
    // Bytes pile up across readyRead events. Example: a read of 2 registers expects a 7-byte
    // record, so it is complete once 6+7 = 13 bytes have arrived.
    switch (TcpReplyState(received, ReplyLengthExp)) {
    case TcpReplyProgress::Complete:
        // The header is cut off and the record is limited to the expected length, which drops any
        // surplus.
        FrameIn.tab = TcpReplyRecord(received, ReplyLengthExp);
        ReplyLength = int(FrameIn.tab.size());
        Finish(AnswerKind::ansOk);
        break;
    case TcpReplyProgress::Exception:
        Finish(AnswerKind::ansErr);
        break;
    case TcpReplyProgress::Incomplete:
        break;
    }
}

void TModbusTCPengine::TakeNamesBytes()
{
    const QByteArray bytes = IdTCPClient->readAll();
    TapReceived(bytes, true);
    received += bytes;
    // The first chunk only moves the phase from AwaitingNames to CollectingNames; each later chunk
    // counts as a data cycle against the budget.
    if (phase == Phase::CollectingNames)
        namesBudget.CountDataCycle();
    phase = Phase::CollectingNames;
    if (const auto text = TcpNamesReplyText(received)) {
        FrameStrList = NamesTextLines(*text);
        Finish(AnswerKind::ansOk);
    } else if (namesBudget.Exhausted()) {
        GiveUpNames();
    } else {
        // The timer restarts after every chunk, so the limit applies to each wait for more text,
        // not to the whole transfer.
        StartReplyTimer(timeouts.namesCycleMs);
    }
}

void TModbusTCPengine::GiveUpNames()
{
    qCDebug(lcComm) << "names text incomplete:" << received.size() << "bytes";
    FrameStrList.clear();
    Finish(AnswerKind::ansOk);
}

void TModbusTCPengine::TmrStop()
{
    switch (phase) {
    case Phase::Connecting:
    case Phase::AwaitingReply:
        // A time-out aborts the connection, so a late reply cannot be taken as the answer to the
        // next request.
        IdTCPClient->abort();
        Finish(AnswerKind::ansErr);
        break;
    case Phase::AwaitingNames:
        IdTCPClient->abort();
        FrameStrList.clear();
        // No names data within the first wait ends with ansErr, unlike a stall later in the
        // transfer.
        Finish(AnswerKind::ansErr);
        break;
    case Phase::CollectingNames:
        // A quiet cycle while text is arriving counts as empty, and the budget decides whether to
        // keep waiting.
        namesBudget.CountEmptyCycle();
        if (namesBudget.Exhausted())
            GiveUpNames();
        else
            StartReplyTimer(timeouts.namesCycleMs);
        break;
    case Phase::Idle:
        break;
    }
}

void TModbusTCPengine::OnSocketError(QAbstractSocket::SocketError error)
{
    qCDebug(lcComm) << "TCP socket error" << error << IdTCPClient->errorString();
    // The phase is saved before the abort, so the outcome depends on what the error interrupted.
    const Phase failedIn = phase;
    // A broken connection is dropped whatever was going on; the next request
    // connects again.
    IdTCPClient->abort();
    switch (failedIn) {
    case Phase::Connecting:
        Finish(AnswerKind::ansErr);
        break;
    case Phase::AwaitingReply:
        eMsg = Tr("Błąd komunikacji TCP");
        Finish(AnswerKind::ansNoPort);
        break;
    case Phase::AwaitingNames:
    // A broken names read ends ansOk with an empty list, the same outcome as a names read without
    // a connection.
    case Phase::CollectingNames:
        FrameStrList.clear();
        Finish(AnswerKind::ansOk);
        break;
    // An error while Idle only drops the connection; there is no request to end.
    case Phase::Idle:
        break;
    }
}

void TModbusTCPengine::Finish(AnswerKind outcome)
{
    // Idle is set before EndRequest, so a phase set by anything EndRequest leads to is not
    // overwritten afterwards.
    phase = Phase::Idle;
    EndRequest(outcome);
}

void TModbusTCPengine::AnswerService(AnswerKind _ans)
{
    AnswerNetworkReply(_ans, DecodeTcpReply);
}

// Example with the default time-outs: 1500 + max(1500, 4*1500) = 7500 ms.
int TModbusTCPengine::LongestExchangeMs() const
{
    // A connect, then a reply or a names text with its allowed stalls.
    return timeouts.connectMs + qMax(timeouts.replyMs, 4 * timeouts.namesCycleMs);
}

bool TModbusTCPengine::SendText(uint8_t fun, const QByteArray& s)
{
    const auto frame = TcpNamesWriteFrame(FrameOut.adres, fun, s);
    // A text too long for its length field, or no connection, gives false before anything is
    // written.
    if (!frame || IdTCPClient->state() != QAbstractSocket::ConnectedState)
        return false;
    qCDebug(lcComm) << "TCP > names" << frame->size() << "bytes";
    TapSent(*frame);
    if (IdTCPClient->write(*frame) != frame->size())
        return false;
    IdTCPClient->flush();
    // The instrument stores the text before it takes the next frame.
    if (!pausingAfterText) {
        const QScopedValueRollback guard(pausingAfterText, true);
        PauseProcessingEvents(timeouts.namesSendPauseMs);
    }
    // A connection lost during the pause counts as a failed send.
    return IdTCPClient->state() == QAbstractSocket::ConnectedState;
}
