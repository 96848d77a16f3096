/*
 * Serves the UDP protocol on one loopback socket. Each datagram is parsed by UdpFrames::parse.
 * Unknown datagrams are logged and dropped before admission; the rest are logged with their
 * meaning and go on only if pipeline_.admit agrees. A names write replaces the instrument's
 * channel names and gets only a note. A names read and the register commands are answered through
 * pipeline_.deliver, whose callback sends the bytes back to the sender's address and port.
 */
#include "sim/UdpServer.h"

#include "sim/RequestPipeline.h"
#include "sim/UdpFrames.h"
#include "util/Translate.h"

#include <QNetworkDatagram>

namespace {
const QString kTransport = QStringLiteral("UDP");
} // namespace

UdpServer::UdpServer(RequestPipeline& pipeline, QObject* parent)
    : QObject(parent)
    , pipeline_(pipeline)
    , socket_(this)
{
    connect(&socket_, &QUdpSocket::readyRead, this, &UdpServer::onReadyRead);
}

QString UdpServer::bind(quint16 port)
{
    if (!socket_.bind(QHostAddress::LocalHost, port))
        return socket_.errorString();
    return {};
}

void UdpServer::onReadyRead()
{
    // Drains every queued datagram, since one readyRead may stand for several.
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        serve(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

void UdpServer::serve(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort)
{
    const UdpFrames::UdpRequest request = UdpFrames::parse(datagram);
    QString meaning;
    switch (request.command) {
    case UdpFrames::Command::Unknown:
        pipeline_.log().received(kTransport, datagram, Tr("nieznany datagram pominięty"));
        return;
    case UdpFrames::Command::NamesRd:
        meaning = Tr("odczyt nazw kanałów");
        break;
    case UdpFrames::Command::NamesWr:
        meaning = Tr("zapis nazw kanałów (%1 bajtów)").arg(request.text.size());
        break;
    case UdpFrames::Command::ParamRd:
    case UdpFrames::Command::ParamWr:
        meaning = describeRequest(request.request);
        break;
    }
    pipeline_.log().received(kTransport, datagram, meaning);
    const auto decision = pipeline_.admit(kTransport);
    if (!decision)
        return;

    QByteArray answer;
    switch (request.command) {
    case UdpFrames::Command::NamesWr: {
        const bool accepted = pipeline_.instrument().writeChannelNames(request.text);
        pipeline_.log().note(kTransport, accepted ? Tr("nazwy zapisane") : Tr("nazwy odrzucone: błędna długość"));
        return;
    }
    case UdpFrames::Command::NamesRd: {
        const QByteArray text = pipeline_.instrument().channelNamesText();
        answer = UdpFrames::encodeNamesReply(text);
        meaning = Tr("nazwy (%1 bajtów)").arg(text.size());
        break;
    }
    // ParamRd and ParamWr take the same path, so the function byte in the record decides between
    // read and write, not the command word.
    default: {
        const RegisterReply reply = pipeline_.answer(request.request);
        answer = UdpFrames::encodeParamReply(request, reply);
        meaning = describeReply(request.request, reply);
        break;
    }
    }
    pipeline_.deliver(kTransport, answer, meaning, *decision, false, this,
                      [this, sender, senderPort](const QByteArray& bytes) {
                          socket_.writeDatagram(bytes, sender, senderPort);
                      });
}
