#include "comm/ModbusRtuEngine.h"

#include "comm/CommLog.h"
#include "util/Translate.h"

TModbus::TModbus(QObject* AOwner, int _Port, int _Baud, int replyTimeoutMs)
    : TModbus(AOwner, ComPortName(_Port), _Baud, replyTimeoutMs)
{
}

TModbus::TModbus(QObject* AOwner, const QString& portName, int _Baud, int replyTimeoutMs)
    : TEngine(AOwner, replyTimeoutMs), ComPort(new QSerialPort(this)), portName(portName), baud(_Baud)
{
    connect(ComPort, &QSerialPort::readyRead, this, &TModbus::ComPortRxChar);
    connect(ComPort, &QSerialPort::errorOccurred, this, &TModbus::ComPortError);
}

TModbus::~TModbus()
{
    ComPort->disconnect(this);
    ComPort->close();
}

void TModbus::WrOpenEng(bool Enable)
{
    portFailure.clear();
    if (!Enable) {
        ComPort->close();
        EndRequestAtClose();
        return;
    }
    if (ComPort->isOpen())
        return;
    openFailure = OpenSerialPort(*ComPort, portName, baud);
}

bool TModbus::RdOpenEng() const
{
    return ComPort->isOpen();
}

void TModbus::WrPort(int p)
{
    portName = ComPortName(p);
}

int TModbus::RdPort() const
{
    return ComPortNumber(portName);
}

void TModbus::WrPortName(const QString& name)
{
    portName = name;
}

QString TModbus::RdPortName() const
{
    return portName;
}

void TModbus::WrBaud(int p)
{
    baud = p;
    if (ComPort->isOpen() && !ComPort->setBaudRate(p))
        ComPort->clearError();
}

int TModbus::RdBaud() const
{
    return baud;
}

ReplyShape TModbus::ReplyShapeFor(uint8_t fun, uint16_t count) const
{
    return RtuReplyShape(fun, count);
}

void TModbus::SendFrame()
{
    FrameIn.tab.clear();
    FrameIn.tab.reserve(ReplyLengthExp + 1);
    eMsg.clear();
    if (!ComPort->isOpen()) {
        eMsg = portFailure.isEmpty() ? Tr("Błąd nadawania") : portFailure;
        EndRequest(AnswerKind::ansNoPort);
        return;
    }
    const QByteArray request = RtuRequestBytes(FrameOut);
    qCDebug(lcComm) << "RTU >" << request.toHex(' ');
    TapSent(request);
    if (ComPort->write(request) != request.size()) {
        eMsg = ComPort->error() != QSerialPort::NoError ? ComPort->errorString() : Tr("Błąd nadawania");
        ComPort->close();
        EndRequest(AnswerKind::ansNoPort);
        return;
    }
    // Out now rather than at the next turn of the event loop.
    ComPort->flush();
    // A port that failed while the frame went out has ended the request
    // with the serial layer's text (ComPortError).
    if (RequestOutstanding())
        StartReplyTimer(QueryInterval());
}

void TModbus::ComPortRxChar()
{
    // Everything that has arrived is taken at once, however much it is, so
    // surplus bytes are seen in the same event as the bytes they follow.
    const QByteArray bytes = ComPort->readAll();
    if (bytes.isEmpty())
        return;
    qCDebug(lcComm) << "RTU <" << bytes.toHex(' ');
    TapReceived(bytes, RequestOutstanding());
    if (!RequestOutstanding())
        return;
    if (ReplyLength + bytes.size() > ReplyLengthExp) {
        EndRequest(AnswerKind::ansErr);
        return;
    }
    FrameIn.tab.append(bytes);
    ReplyLength += int(bytes.size());
    if (ReplyLength >= ReplyLengthExp)
        EndRequest(AnswerKind::ansOk);
}

void TModbus::ComPortError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::WriteError:
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
    case QSerialPort::UnknownError:
        break;
    default:
        return; // open and setting failures are handled where they happen
    }
    if (!ComPort->isOpen())
        return;
    // A failed port keeps failing on every poll; close it before anything else.
    portFailure = ComPort->errorString();
    qCDebug(lcComm) << "serial port failed:" << portFailure;
    ComPort->close();
    ComPort->clearError();
    AnnounceTransportLost(Tr("Utracono połączenie z portem") + QLatin1Char(' ') + portName +
                          QStringLiteral(": ") + portFailure);
    if (RequestOutstanding()) {
        eMsg = portFailure;
        EndRequest(AnswerKind::ansNoPort);
    }
}

void TModbus::AnswerService(AnswerKind _ans)
{
    AnswerKind outcome = PassedThrough(_ans);
    if (_ans == AnswerKind::ansOk) {
        RtuReply reply = DecodeRtuReply(FrameIn.tab, {ReplyLengthExp, NrOfRej});
        FrameIn = std::move(reply.frame);
        RejIn = std::move(reply.words);
        outcome = reply.kind;
    }
    TEngine::AnswerService(outcome);
}
