// TModbus: the engine for Modbus RTU on a serial line.
//
// A request is written as 8 bytes; the reply is complete when as many bytes
// as the request expects have arrived (2n + 5 for a read of n registers, 8
// for the echo of a write). More bytes than expected in what has arrived end
// the request with ansErr at once; nothing complete within the reply
// time-out ends it with ansNoAns; a complete reply is checked for its CRC and
// the exception flag. Bytes that arrive while no request is outstanding
// (late replies) are dropped. A standard 5-byte exception reply is shorter
// than any expected reply and therefore ends by time-out.
//
// A port that fails under the engine (device unplugged, pseudo-terminal's
// other end closed) is closed at once; a request outstanding then ends with
// ansNoPort and the serial layer's text in eMsg, also when the failure shows
// while the request is being written, and transportLost is announced. On a
// Linux pseudo-terminal whose other end has gone, QSerialPort reports a
// ReadError (its text may be a stale errno's) once the event loop polls the
// port, or a ResourceError "Input/output error" when a write is flushed; a
// pulled USB adapter gives a ResourceError.
#pragma once

#include "comm/Engine.h"
#include "comm/SerialPortOpening.h"

#include <QSerialPort>
#include <optional>

class TModbus : public TEngine
{
    Q_OBJECT

public:
    static constexpr int kReplyTimeoutMs = 1000;

    // _Port is a COM number (0: no port).
    TModbus(QObject* AOwner, int _Port, int _Baud, int replyTimeoutMs = kReplyTimeoutMs);
    // portName as SerialPortOpening.h describes it: "COM3", "ttyUSB0", "/tmp/sim/ttyA".
    TModbus(QObject* AOwner, const QString& portName, int _Baud, int replyTimeoutMs = kReplyTimeoutMs);
    ~TModbus() override;

    // true opens the port (OpenFailure() says why it did not), false closes it.
    void WrOpenEng(bool Enable) override;
    bool RdOpenEng() const override;
    // Port number p names the port "COM<p>"; RdPort gives n of "COM<n>", else 0.
    void WrPort(int p) override;
    int RdPort() const override;
    void WrPortName(const QString& name);
    QString RdPortName() const;
    // Applied at once when the port is open, else at the next open.
    void WrBaud(int p) override;
    int RdBaud() const override;

    // Why the last WrOpenEng(true) left the port closed; nullopt when it opened.
    std::optional<PortOpenFailure> OpenFailure() const { return openFailure; }

protected:
    ReplyShape ReplyShapeFor(uint8_t fun, uint16_t count) const override;
    void SendFrame() override;
    void AnswerService(AnswerKind _ans) override;

private:
    void ComPortRxChar();
    void ComPortError(QSerialPort::SerialPortError error);

    QSerialPort* ComPort;
    QString portName;
    int baud;
    std::optional<PortOpenFailure> openFailure;
    // The serial layer's text when the port failed and closed itself; a send
    // on the closed port reports it.
    QString portFailure;
};
