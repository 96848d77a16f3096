/*
 * Sends each register or names request as one datagram to the resolved instrument address. It
 * remembers that address and port as the only accepted sender and starts a reply timer sized to
 * the request. Incoming datagrams are filtered by sender and by whether a request is outstanding,
 * then parsed by reply word, and the request is ended through the TEngine base; TmrStop ends it
 * when the timer runs out. Nothing can be sent until WrOpenEng(true) has bound the socket.
 */
#include "comm/UdpEngine.h"

#include "comm/CommLog.h"
#include "comm/NamesText.h"
#include "comm/UdpFrames.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

TUDPengine::TUDPengine(QObject* AOwner, const QString& _Port, const QString& _IP,
                       UdpTimeouts timeouts, quint16 localPort)
    : TEngine(AOwner, timeouts.replyMs), UDPport(PortNumberFromText(_Port)), domena(_IP),
      IdUDPServer(new QUdpSocket(this)), timeouts(timeouts), localPort(localPort)
{
    connect(IdUDPServer, &QUdpSocket::readyRead, this, &TUDPengine::OnReadyRead);
}

TUDPengine::~TUDPengine()
{
    // Disconnected before closing so the slot cannot run on an engine being destroyed.
    IdUDPServer->disconnect(this);
    IdUDPServer->close();
}

void TUDPengine::OrderAccept(uint8_t _adres, uint8_t _fun, uint16_t _par_adr, int32_t _par_val)
{
    // Cleared first so StrOut never shows the word of a previous order.
    StrOut.clear();
    TEngine::OrderAccept(_adres, _fun, _par_adr, _par_val);
}

void TUDPengine::WrOpenEng(bool Enable)
{
    if (!Enable) {
        IdUDPServer->close();
        EndRequestAtClose();
        return;
    }
    if (RdOpenEng())
        return;
    if (!IdUDPServer->bind(QHostAddress::AnyIPv4, localPort)) {
        const QString reason = IdUDPServer->errorString();
        IdUDPServer->close();
        userMessages().ShowMessage(Tr("Błąd komunikacji UDP") + QStringLiteral(": ") + reason);
    }
}

bool TUDPengine::RdOpenEng() const
{
    return IdUDPServer->state() == QAbstractSocket::BoundState;
}

void TUDPengine::WrPort(int p)
{
    UDPport = p;
}

int TUDPengine::RdPort() const
{
    return UDPport;
}

quint16 TUDPengine::LocalPort() const
{
    // With localPort 0 the system picks a free port; this reports which one.
    return RdOpenEng() ? IdUDPServer->localPort() : 0;
}

void TUDPengine::ReadChNames()
{
    const EntryScope entry(*this);
    Busy = true;
    BeginRequest(RequestKind::Names);
    StrOut = QString::fromLatin1(kUdpNamesReadWord);
    // A failed send ends the names request at once with an empty list and ansNoPort; no timer is
    // started.
    if (!SendRequestDatagram(QByteArray(kUdpNamesReadWord))) {
        eMsg = Tr("Błąd komunikacji UDP");
        FailNames(AnswerKind::ansNoPort);
        return;
    }
    StartReplyTimer(timeouts.namesMs);
    eMsg.clear();
}

bool TUDPengine::SendNames(const QByteArray& s)
{
    // No request is begun and no expected sender set, so OnReadyRead skips any answer to this
    // datagram unless a request is outstanding.
    if (SendDatagram(s))
        return true;
    userMessages().ShowMessage(Tr("Błąd komunikacji UDP"));
    return false;
}

ReplyShape TUDPengine::ReplyShapeFor(uint8_t fun, uint16_t count) const
{
    return UdpReplyShape(fun, count);
}

void TUDPengine::SendFrame()
{
    FrameIn.tab.clear();
    StrOut = QString::fromLatin1(UdpCommandWord(FrameOut.fun));
    if (!SendRequestDatagram(UdpRequestDatagram(FrameOut))) {
        eMsg = Tr("Błąd komunikacji UDP");
        EndRequest(AnswerKind::ansNoPort);
        return;
    }
    // A single-register write waits writeReplyMs (900 ms by default), every other function replyMs
    // (1000 ms).
    StartReplyTimer(FrameOut.fun == kFunWriteSingleRegister ? timeouts.writeReplyMs
                                                            : timeouts.replyMs);
    eMsg.clear();
}

bool TUDPengine::SendRequestDatagram(const QByteArray& datagram)
{
    // Anything still waiting was sent before this request existed.
    DropWaitingDatagrams();
    if (!SendDatagram(datagram))
        return false;
    // Only a successful send reaches here, and SendDatagram succeeds only after InstrumentAddress
    // has filled resolvedAddress.
    expectedSender = *resolvedAddress;
    expectedSenderPort = quint16(UDPport);
    return true;
}

bool TUDPengine::SendDatagram(const QByteArray& datagram)
{
    // Ports outside 1..65535 do not fit a quint16; a short write counts as a failure, the same as
    // -1.
    if (!RdOpenEng() || UDPport <= 0 || UDPport > 0xFFFF)
        return false;
    const auto address = InstrumentAddress();
    if (!address)
        return false;
    qCDebug(lcComm) << "UDP >" << datagram.left(32).toHex(' ');
    TapSent(datagram);
    return IdUDPServer->writeDatagram(datagram, *address, quint16(UDPport)) == datagram.size();
}

std::optional<QHostAddress> TUDPengine::InstrumentAddress()
{
    // The cache is keyed by domena, so changing domena forces a new lookup; a failed lookup leaves
    // no cache and is tried again on the next send.
    if (resolvedAddress && resolvedName == domena)
        return resolvedAddress;
    resolvedName = domena;
    resolvedAddress.reset();
    QHostAddress literal;
    if (literal.setAddress(domena)) {
        resolvedAddress = literal;
    } else {
        // Profiles hold IP addresses; a host name is looked up once (blocking)
        // and kept for as long as domena names it.
        const QHostInfo info = QHostInfo::fromName(domena);
        for (const QHostAddress& address : info.addresses()) {
            // Only IPv4 is taken because the socket is bound to AnyIPv4; a name with only IPv6
            // addresses gives nullopt.
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                resolvedAddress = address;
                break;
            }
        }
    }
    return resolvedAddress;
}

void TUDPengine::DropWaitingDatagrams()
{
    while (RdOpenEng() && IdUDPServer->hasPendingDatagrams())
        IdUDPServer->receiveDatagram();
}

void TUDPengine::OnReadyRead()
{
    // Order may close the engine or send the next request in between.
    while (RdOpenEng() && IdUDPServer->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = IdUDPServer->receiveDatagram();
        qCDebug(lcComm) << "UDP <" << datagram.senderAddress() << datagram.senderPort()
                        << datagram.data().left(32).toHex(' ');
        // TolerantConversion makes an IPv4-mapped IPv6 sender equal to the plain IPv4 address the
        // request went to.
        const bool fromInstrument =
            datagram.senderPort() == expectedSenderPort &&
            datagram.senderAddress().isEqual(expectedSender, QHostAddress::TolerantConversion);
        // Every datagram is tapped and marked with whether it will be used; late answers and other
        // senders are tapped as unused, then skipped.
        TapReceived(datagram.data(), RequestOutstanding() && fromInstrument);
        if (!RequestOutstanding() || !fromInstrument)
            continue;
        IdUDPServerUDPRead(datagram.data());
    }
}

void TUDPengine::IdUDPServerUDPRead(const QByteArray& AData)
{
    const UdpReply reply = ParseUdpDatagram(AData);
    const bool names = CurrentRequestKind() == RequestKind::Names;
    switch (reply.word) {
    case UdpReplyWord::Parametr:
        if (names)
            return;
        // A body shorter than ReplyLengthExp is an error; a longer one is cut to ReplyLengthExp,
        // so trailing bytes never reach the decoder.
        if (reply.body.size() < ReplyLengthExp) {
            EndRequest(AnswerKind::ansErr);
            return;
        }
        FrameIn.tab = reply.body.left(ReplyLengthExp);
        ReplyLength = int(FrameIn.tab.size());
        EndRequest(AnswerKind::ansOk);
        return;
    case UdpReplyWord::ChnNames:
        if (!names)
            return;
        FrameStrList = NamesTextLines(reply.body);
        EndRequest(AnswerKind::ansOk);
        return;
    case UdpReplyWord::TooShort:
    case UdpReplyWord::Other:
        // A malformed answer ends either kind of request with ansErr; for names the list is
        // emptied first.
        if (names)
            FailNames(AnswerKind::ansErr);
        else
            EndRequest(AnswerKind::ansErr);
        return;
    }
}

void TUDPengine::FailNames(AnswerKind outcome)
{
    FrameStrList.clear();
    EndRequest(outcome);
}

void TUDPengine::TmrStop()
{
    // A lost names answer must not hold the link: it ends with an empty list.
    if (RequestOutstanding() && CurrentRequestKind() == RequestKind::Names)
        FailNames(AnswerKind::ansOk);
    else
        EndRequest(AnswerKind::ansNoAns);
}

void TUDPengine::AnswerService(AnswerKind _ans)
{
    AnswerNetworkReply(_ans, DecodeUdpRecord);
}

int TUDPengine::LongestExchangeMs() const
{
    // With the default timeouts this is 1500 ms, the names time-out.
    return qMax(qMax(timeouts.replyMs, timeouts.writeReplyMs), timeouts.namesMs);
}
