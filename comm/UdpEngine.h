// TUDPengine: the engine for instruments that speak the family's UDP
// protocol (comm/UdpFrames.h). Every request is one datagram to the
// instrument; its answer is one datagram back to the engine's local port.
//
// Only datagrams from the address and port the outstanding request was sent
// to are looked at; any other sender is ignored, as is everything that
// arrives while no request is outstanding (late answers).
//
// Outcomes of a register request:
//   "Parametr" with at least the expected record -> ansOk
//   shorter than 8 bytes, too short a record, an unknown reply word -> ansErr
//   nothing within the reply time-out (a write: the shorter write
//   time-out)                                     -> ansNoAns
//   datagram could not be sent                    -> ansNoPort, eMsg "Błąd komunikacji UDP"
// Names request: "ChnNames" -> ansOk with its lines; nothing within the
// names time-out -> ansOk with an empty list; a malformed answer -> ansErr.
// An answer of the other kind ("ChnNames" to a register request, "Parametr"
// to a names request) cannot belong to the outstanding request: it is a late
// answer to an earlier one and is ignored.
#pragma once

#include "comm/Engine.h"

#include <QHostAddress>
#include <optional>

class QUdpSocket;

struct UdpTimeouts
{
    int replyMs = 1000;
    int writeReplyMs = 900;
    int namesMs = 1500;
};

inline constexpr quint16 kUdpLocalPort = 8080;

class TUDPengine : public TEngine
{
    Q_OBJECT

public:
    // _Port: the instrument's UDP port as text (0 when it is not a number);
    // _IP: its address or host name. localPort: where answers arrive (0: any free port).
    TUDPengine(QObject* AOwner, const QString& _Port, const QString& _IP, UdpTimeouts timeouts = {},
               quint16 localPort = kUdpLocalPort);
    ~TUDPengine() override;

    int UDPport = 0;
    QString domena;
    QString StrOut; // command word of the last datagram sent

    void OrderAccept(uint8_t _adres, uint8_t _fun, uint16_t _par_adr, int32_t _par_val) override;
    // true binds the local port (the user is told when it cannot), false
    // releases it and ends a request still outstanding.
    void WrOpenEng(bool Enable) override;
    bool RdOpenEng() const override;
    void WrPort(int p) override;
    int RdPort() const override;
    // The bound local port; 0 while closed.
    quint16 LocalPort() const;

    // Asks for the channel names; sets Busy and ends in one outcome.
    void ReadChNames();
    // Sends s as one datagram; no answer is awaited. False (and the user
    // told) when it could not be sent.
    bool SendNames(const QByteArray& s);

protected:
    ReplyShape ReplyShapeFor(uint8_t fun, uint16_t count) const override;
    void SendFrame() override;
    void TmrStop() override;
    void AnswerService(AnswerKind _ans) override;
    int LongestExchangeMs() const override;

private:
    void OnReadyRead();
    // One datagram from the instrument while a request is outstanding.
    void IdUDPServerUDPRead(const QByteArray& AData);
    void FailNames(AnswerKind outcome);
    std::optional<QHostAddress> InstrumentAddress();
    bool SendDatagram(const QByteArray& datagram);
    bool SendRequestDatagram(const QByteArray& datagram);
    void DropWaitingDatagrams();

    QUdpSocket* IdUDPServer;
    UdpTimeouts timeouts;
    quint16 localPort;
    QString resolvedName; // domena the cached address belongs to
    std::optional<QHostAddress> resolvedAddress;
    QHostAddress expectedSender; // where the outstanding request went
    quint16 expectedSenderPort = 0;
};
