// Modbus TCP server of the instrument on the loopback interface: register
// reads and writes, and the family's text functions (names read 104 and
// write 106, group names read 114 and write 116; writes get no answer).
// Several masters may be connected at once; each connection keeps its own
// receive buffer and request count (for the close-after fault).
#pragma once

#include <QHash>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;
class RequestPipeline;

class TcpServer : public QObject
{
    Q_OBJECT
public:
    TcpServer(RequestPipeline& pipeline, QObject* parent = nullptr);

    // Listens on 127.0.0.1:`port` (0: a free port); an empty string on
    // success, else the reason.
    QString listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }

private:
    struct Connection
    {
        QByteArray buffer;
        int requests = 0;
        bool closing = false;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void serve(QTcpSocket* socket, Connection& connection, const QByteArray& frame);
    void close(QTcpSocket* socket);

    RequestPipeline& pipeline_;
    // Declared before the server, so it outlives the sockets the server
    // deletes (each removes its record as it goes).
    QHash<QTcpSocket*, Connection> connections_;
    QTcpServer server_;
};
