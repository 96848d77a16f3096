// TModbusTCPengine: the engine for instruments that speak Modbus TCP, with
// the family's text functions for channel names (104 read, 106 write) and
// group names (114 read, 116 write). Framing: comm/ModbusTcpFrames.h.
//
// Exchange of a register request, event-driven:
//
//   idle --send--> [not connected] connecting --connected--> awaiting reply
//                  [connected] ------------------------------^
//   connecting:     connect fails or connect time-out  -> ansErr
//   awaiting reply: expected record complete           -> ansOk (surplus ignored)
//                   exception reply (flagged function) -> ansErr
//                   reply time-out                     -> disconnect, ansErr
//                   socket error (peer closed, reset)  -> disconnect, ansNoPort,
//                                                         eMsg "Błąd komunikacji TCP"
// The next request after a disconnect connects again. A connection stands
// for the host and port it was made to: when domena or TCPport has changed
// since, the next open or request drops it and connects to the new target.
// Closing (WrOpenEng(false)) aborts the socket whatever its state, so a
// connect still under way never completes and nothing is sent after it.
//
// Names read: no connection -> ansOk with an empty list; no data within one
// wait -> disconnect, ansErr; otherwise the text is collected until it is
// complete (ansOk with its lines) or NamesReadBudget gives up (ansOk with an
// empty list); a socket error also ends it with an empty list.
#pragma once

#include "comm/Engine.h"
#include "comm/NamesReadBudget.h"

#include <QAbstractSocket>

class QTcpSocket;

struct TcpTimeouts
{
    int connectMs = 1500;
    int replyMs = 1500;       // a reply must be complete within this
    int namesCycleMs = 1500;  // one wait for more names text
    int namesSendPauseMs = 100; // quiet time after a names write
};

class TModbusTCPengine : public TEngine
{
    Q_OBJECT

public:
    // _Port: the TCP port as text (0 when it is not a number); _IP: address or host name.
    TModbusTCPengine(QObject* AOwner, const QString& _Port, const QString& _IP, TcpTimeouts timeouts = {});
    ~TModbusTCPengine() override;

    int TCPport = 0;
    QString domena;

    // true connects, waiting up to the connect time-out while events run; on
    // failure the user is told and the engine stays closed (a close during
    // the wait is no failure). false disconnects (or stops a connect under
    // way) and ends a request still outstanding.
    void WrOpenEng(bool Enable) override;
    bool RdOpenEng() const override;
    void WrPort(int p) override;
    int RdPort() const override;

    // Read the channel names and units, or the group names, into FrameStrList.
    // They set Busy and end in one outcome like any request; a caller that
    // needs the list before it goes on follows them with WaitUntilBusy().
    void ReadChNames();
    void ReadGroupNames();
    // Write a names text; no reply is read and Order is not called. False
    // (and the user told) when it could not be sent.
    bool SendNames(const QByteArray& s);
    bool SendGroupNames(const QByteArray& s);

protected:
    ReplyShape ReplyShapeFor(uint8_t fun, uint16_t count) const override;
    void SendFrame() override;
    void TmrStop() override;
    void AnswerService(AnswerKind _ans) override;
    int LongestExchangeMs() const override;

private:
    enum class Phase { Idle, Connecting, AwaitingReply, AwaitingNames, CollectingNames };

    void StartNamesRead(uint8_t fun, NamesReadBudget budget);
    bool StartConnecting();
    // Drops a connection (standing or under way) made to another host or
    // port than domena and TCPport name now.
    void DropConnectionToOldTarget();
    void WriteRequest();
    void OnConnected();
    void OnReadyRead();
    void OnSocketError(QAbstractSocket::SocketError error);
    void TakeReplyBytes();
    void TakeNamesBytes();
    void GiveUpNames();
    void Finish(AnswerKind outcome);
    bool SendText(uint8_t fun, const QByteArray& s);

    QTcpSocket* IdTCPClient;
    TcpTimeouts timeouts;
    Phase phase = Phase::Idle;
    QByteArray requestAdu; // written once the connection stands
    QByteArray received;   // everything received since the request was written
    QString connectionHost; // where the socket's connection was made to
    int connectionPort = 0;
    NamesReadBudget namesBudget = NamesReadBudget::ForChannelNames();
    bool openingConnection = false; // re-entry guard of WrOpenEng(true)
    bool closedWhileOpening = false; // WrOpenEng(false) ran inside WrOpenEng(true)'s wait
    bool pausingAfterText = false;  // re-entry guard of the pause after a names write
};
