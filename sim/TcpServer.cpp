/*
 * Serves Modbus TCP on loopback and keeps a receive buffer, a request count and a closing flag for
 * each socket. onReadyRead cuts whole frames off the buffer with TcpFrames::firstFrame and passes
 * each one to serve. serve logs the request and asks the pipeline to admit it. It then answers
 * register functions through the pipeline, answers names reads from the instrument's text, and
 * stores names writes without answering. Replies go out through pipeline_.deliver, which gets the
 * socket write, and any close that is due, as a callback.
 */
#include "sim/TcpServer.h"

#include "sim/RequestPipeline.h"
#include "sim/TcpFrames.h"
#include "util/Translate.h"

#include <QTcpSocket>

namespace {
const QString kTransport = QStringLiteral("TCP");

// Called only for the four text functions, so the default branch stands for the group names write.
QString describeTextRequest(uint8_t function, qsizetype textLength)
{
    switch (function) {
    case ModbusFunction::ReadChannelNames:
        return Tr("odczyt nazw kanałów");
    case ModbusFunction::ReadGroupNames:
        return Tr("odczyt nazw grup");
    case ModbusFunction::WriteChannelNames:
        return Tr("zapis nazw kanałów (%1 bajtów)").arg(textLength);
    default:
        return Tr("zapis nazw grup (%1 bajtów)").arg(textLength);
    }
}
} // namespace

TcpServer::TcpServer(RequestPipeline& pipeline, QObject* parent)
    : QObject(parent)
    , pipeline_(pipeline)
    , server_(this)
{
    connect(&server_, &QTcpServer::newConnection, this, &TcpServer::onNewConnection);
}

QString TcpServer::listen(quint16 port)
{
    if (!server_.listen(QHostAddress::LocalHost, port))
        return server_.errorString();
    return {};
}

void TcpServer::onNewConnection()
{
    // nextPendingConnection returns null once the queue is empty, so one signal serves every
    // waiting client.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connections_.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // The record goes with the socket object, not at the disconnect
        // signal, which may come in the middle of serving the socket's data.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The lambda uses the pointer only as the hash key, because the object is already being
        // destroyed when it runs.
        connect(socket, &QObject::destroyed, this, [this, socket] { connections_.remove(socket); });
    }
}

void TcpServer::onReadyRead(QTcpSocket* socket)
{
    auto found = connections_.find(socket);
    if (found == connections_.end())
        return;
    Connection& connection = *found;
    connection.buffer += socket->readAll();
    // Once serve or close sets closing, the frames still in the buffer are not served.
    while (!connection.closing) {
        const TcpFrames::FrameSpan span = TcpFrames::firstFrame(connection.buffer);
        if (span.state == TcpFrames::Completeness::NeedMore)
            return;
        if (span.state == TcpFrames::Completeness::Garbage) {
            pipeline_.log().received(kTransport, connection.buffer, Tr("to nie jest ramka Modbus TCP"));
            close(socket);
            return;
        }
        // Example: 17 bytes are buffered and the first frame is 12 bytes. frame takes those 12,
        // five bytes stay, and the next firstFrame returns NeedMore.
        const QByteArray frame = connection.buffer.left(span.length);
        connection.buffer.remove(0, span.length);
        serve(socket, connection, frame);
    }
}

void TcpServer::serve(QTcpSocket* socket, Connection& connection, const QByteArray& frame)
{
    const TcpFrames::TcpRequest request = TcpFrames::parse(frame);
    const uint8_t function = request.request.function;
    const bool textFunction = function == ModbusFunction::ReadChannelNames
        || function == ModbusFunction::ReadGroupNames || TcpFrames::isNamesWrite(function);
    pipeline_.log().received(kTransport, frame,
                             textFunction ? describeTextRequest(function, request.text.size())
                                          : describeRequest(request.request));
    // A request that is not admitted gets no answer and does not count toward the close-after
    // limit.
    const auto decision = pipeline_.admit(kTransport);
    if (!decision)
        return;
    ++connection.requests;
    // A negative closeAfter turns the fault off. With closeAfter 3, the third admitted request
    // sets closing, is answered, and then the socket is closed.
    const bool closeNow = pipeline_.closeAfter() >= 0 && connection.requests >= pipeline_.closeAfter();
    if (closeNow)
        connection.closing = true;

    QByteArray answer;
    QString meaning;
    if (TcpFrames::isNamesWrite(function)) {
        SimInstrument& instrument = pipeline_.instrument();
        const bool accepted = function == ModbusFunction::WriteChannelNames
            ? instrument.writeChannelNames(request.text)
            : instrument.writeGroupNames(request.text);
        pipeline_.log().note(kTransport, accepted ? Tr("nazwy zapisane") : Tr("nazwy odrzucone: błędna długość"));
    } else if (textFunction) {
        const QByteArray text = function == ModbusFunction::ReadChannelNames
            ? pipeline_.instrument().channelNamesText()
            : pipeline_.instrument().groupNamesText();
        answer = TcpFrames::encodeTextReply(request, text);
        meaning = Tr("nazwy (%1 bajtów)").arg(text.size());
    } else {
        // A register request shorter than 12 bytes is refused with BadValue and never reaches the
        // pipeline.
        const RegisterReply reply = request.complete ? pipeline_.answer(request.request)
                                                     : RegisterReply::refused(ExceptionCode::BadValue);
        answer = TcpFrames::encodeReply(request, reply);
        meaning = describeReply(request.request, reply);
    }

    bool sent = false;
    // A names write leaves answer empty, so nothing is delivered.
    if (!answer.isEmpty()) {
        sent = pipeline_.deliver(kTransport, answer, meaning, *decision, false, socket,
                                 [this, socket, closeNow](const QByteArray& bytes) {
                                     socket->write(bytes);
                                     if (closeNow)
                                         close(socket);
                                 });
    }
    // If a close is due but there was no answer, or deliver reported nothing sent, the socket is
    // closed here rather than in the callback.
    if (closeNow && !sent)
        close(socket);
}

// Setting closing and clearing the buffer make onReadyRead drop pending frames. disconnectFromHost
// then leads to disconnected, deleteLater and the removal of the record.
void TcpServer::close(QTcpSocket* socket)
{
    pipeline_.log().note(kTransport, Tr("połączenie zamknięte"));
    auto found = connections_.find(socket);
    if (found != connections_.end()) {
        found->closing = true;
        found->buffer.clear();
    }
    socket->disconnectFromHost();
}
