// TEngine: the one request interface the link talks to, whatever the
// transport. One register request at a time: the link calls OrderAccept,
// the engine sends it, waits for the reply with a time-out, decodes it into
// register words (RejIn) and reports exactly one AnswerKind through Order.
//
//            OrderAccept / names read
//   idle ------------------------------> outstanding
//    ^                                      |  reply complete, surplus bytes,
//    |         Order(outcome)               |  time-out, transport failure
//    +--------------------------------------+
//
// Guarantees to the caller:
// - every request ends in exactly one call of Order; a stale time-out, a late
//   reply or an error after the outcome is ignored, never a second outcome;
// - closing the engine (WrOpenEng(false)) ends a request still outstanding
//   at once with ansNoPort, so nothing of it (reply, time-out, a connection
//   it was waiting for) reaches a later connection;
// - Order is never called from inside OrderAccept (or a names read): a
//   failure found while sending is reported from the event loop, so the
//   caller's stack has unwound before its outcome handler runs;
// - Busy is set by OrderAccept and cleared only by the caller, after it has
//   handled the outcome.
// Order may start the next request; it must not delete the engine (use
// deleteLater).
//
// Traffic tap: bytesSent, bytesReceived and requestEnded show an observer
// (the traffic monitor, its counters) every exchange exactly as the engine
// saw it. They are emitted only while something is connected to them, so an
// engine nobody watches copies and measures nothing beyond starting a clock.
#pragma once

#include "comm/EngineTypes.h"
#include "comm/ModbusFrames.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QVector>

class QTimer;

// The port number a connection profile gives as text; 0 when it is not an integer.
int PortNumberFromText(const QString& text);

class TEngine : public QObject
{
    Q_OBJECT

public:
    ~TEngine() override;

    RModbusFrameOut FrameOut; // the request being sent
    RModbusFrameIn FrameIn;   // the reply being received
    QStringList FrameStrList; // names lists of the network engines
    int NrOfRej = 0;          // register words the current request expects
    QVector<Rwrd> RejIn;      // decoded words of the last complete reply
    int ReplyLength = 0;      // reply bytes received so far
    int ReplyLengthExp = 0;   // reply bytes the current request expects
    int DataToSend = 0;       // kept by the link: registers still to write
    bool RTCSynchro = false;  // kept by the editor: set clocks from the computer
    pOrder Order;             // the outcome callback
    bool Busy = false;        // a request was accepted and its outcome not yet handled
    QString eMsg;             // why the last request was not sent; empty after a send

    // Builds the request record and sends it. _par_val is the register count
    // of a read (function 4) or the value of a write (function 6); its low
    // 16 bits go on the wire.
    virtual void OrderAccept(uint8_t _adres, uint8_t _fun, uint16_t _par_adr, int32_t _par_val);
    // The reply time-out in milliseconds.
    virtual int QueryInterval() const;
    // Lets events run until the link has cleared Busy: returns when Busy is
    // false, when the engine has had no request outstanding for a moment (a
    // paused link leaves Busy set), or after the longest exchange the engine
    // can have. A call from inside a running wait returns at once. Always false.
    virtual bool WaitUntilBusy();

    virtual void WrOpenEng(bool Enable) = 0;
    virtual bool RdOpenEng() const = 0;
    virtual void WrPort(int p);
    virtual int RdPort() const;
    virtual void WrBaud(int p);
    virtual int RdBaud() const;

    bool RequestOutstanding() const { return outstanding; }

signals:
    // The transport the engine had open failed under it (a serial adapter
    // pulled out, a pseudo-terminal's other end gone) and the engine has
    // closed it. reason is the translated text for the user. Emitted from the
    // event loop, never from inside a request entry; not emitted for a close
    // asked for with WrOpenEng(false).
    void transportLost(const QString& reason);
    // A request has begun (a register request or a names read); its one
    // outcome follows through Order. Lets diagnostics and long-run tests
    // count requests against outcomes.
    void requestBegun();
    // The bytes as they went onto the wire: an RTU frame, a Modbus TCP ADU,
    // a UDP datagram (names writes included, which are no request).
    void bytesSent(const QByteArray& bytes);
    // The bytes as they came off the wire, one arrival at a time. forRequest:
    // the engine took them for the outstanding request; false: it dropped
    // them (a late answer, another sender, nothing outstanding).
    void bytesReceived(const QByteArray& bytes, bool forRequest);
    // The outstanding request ended with this outcome, roundTripUs
    // microseconds after it began (a connect it needed included).
    void requestEnded(AnswerKind outcome, qint64 roundTripUs);

protected:
    TEngine(QObject* AOwner, int replyTimeoutMs);

    enum class RequestKind { Registers, Names };

    // The reply a request of this transport expects.
    virtual ReplyShape ReplyShapeFor(uint8_t fun, uint16_t count) const = 0;
    // Sends FrameOut (OrderAccept has prepared it and begun the request).
    virtual void SendFrame() = 0;
    // The reply timer expired: ansNoAns unless the engine says otherwise.
    virtual void TmrStop();
    // Decodes the reply for the outcome and calls Order; only EndRequest calls
    // it. Overrides end by calling the base, which announces requestEnded.
    virtual void AnswerService(AnswerKind _ans);
    // The longest time one exchange can take; bounds WaitUntilBusy.
    virtual int LongestExchangeMs() const;

    // Request bookkeeping: the single path from "outstanding" to an outcome.
    void BeginRequest(RequestKind kind);
    RequestKind CurrentRequestKind() const { return requestKind; }
    // Ends the outstanding request with an outcome; ignored when none is
    // outstanding. Inside a public entry the outcome is delivered from the
    // event loop.
    void EndRequest(AnswerKind outcome);
    // Starts the reply timer (Tmr) for ms milliseconds.
    void StartReplyTimer(int ms);
    // For WrOpenEng(false): ends a request still outstanding with ansNoPort.
    void EndRequestAtClose();
    // Announces transportLost from the event loop.
    void AnnounceTransportLost(const QString& reason);
    // The traffic tap's send and receive points; nothing happens while no
    // one listens.
    void TapSent(const QByteArray& bytes);
    void TapReceived(const QByteArray& bytes, bool forRequest);

    // Marks a public request entry (OrderAccept, names reads) for EndRequest.
    class EntryScope
    {
    public:
        explicit EntryScope(TEngine& engine) : engine(engine) { ++engine.entryDepth; }
        ~EntryScope() { --engine.entryDepth; }
        EntryScope(const EntryScope&) = delete;
        EntryScope& operator=(const EntryScope&) = delete;

    private:
        TEngine& engine;
    };

    // ansErr, ansNoAns and ansNoPort pass through; any other failure is ansErr.
    static AnswerKind PassedThrough(AnswerKind _ans);
    // The outcome of a network transport (no checksum on the wire): a good
    // register reply stores its function byte and the words `decode` takes
    // from the reply bytes, then the outcome goes to the link.
    void AnswerNetworkReply(AnswerKind _ans, QVector<Rwrd> (*decode)(const QByteArray&, int));

    QTimer* Tmr; // reply timer, single-shot

private:
    void Deliver(quint64 seq, AnswerKind outcome);

    int replyTimeoutMs;
    bool outstanding = false;
    quint64 requestSeq = 0;
    RequestKind requestKind = RequestKind::Registers;
    int entryDepth = 0;
    bool waitingUntilIdle = false;
    QElapsedTimer requestClock; // since the outstanding request began
    qint64 roundTripUs = 0;     // of the request that ended last
};
