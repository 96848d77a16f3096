// The family's UDP protocol on the loopback interface: every answer goes
// to the address and port the request came from. Names writes ("NamesWr")
// get no answer, as the family's masters expect none.
#pragma once

#include <QObject>
#include <QUdpSocket>

class RequestPipeline;

class UdpServer : public QObject
{
    Q_OBJECT
public:
    UdpServer(RequestPipeline& pipeline, QObject* parent = nullptr);

    // Binds 127.0.0.1:`port` (0: a free port); an empty string on success,
    // else the reason.
    QString bind(quint16 port);
    quint16 port() const { return socket_.localPort(); }

private:
    void onReadyRead();
    void serve(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);

    RequestPipeline& pipeline_;
    QUdpSocket socket_;
};
