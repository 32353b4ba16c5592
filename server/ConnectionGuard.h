// One connection of GuardedTcpServer, read as its bytes arrive and before Qt's
// HTTP server reads them. It follows the requests on the connection the way
// the parser frames them: a header up to its blank line, then the body that
// its Content-Length declares, then the next request. It answers by itself,
// and ends the connection, when a request
//
//   - has a header that passes the limit without ending     431
//   - declares a body over the limit                         413
//   - declares a length that is not a number                 400
//   - sends its body in chunks, with no length to check      411
//
// Qt's parser then reads nothing more of the connection; what the client
// still sends is dropped unread, for a short while, so that the client gets
// to read the refusal before the connection closes. A request, header and
// body, still incomplete at the request timeout after its first byte is
// refused with 408, so that a client sending a byte now and then cannot keep
// its connection; each request of a kept-alive connection has its own time.
// A connection that receives and sends nothing for the idle timeout is closed.
//
// Qt's server keeps every connection open after its answers. A request that
// asks for the end of the connection ("Connection: close", or HTTP/1.0
// without "Connection: keep-alive") is its last: once the parser has taken it
// and answered, nothing more is read, and the connection closes when the
// answers have gone out.
//
// A client that sends requests and does not read the answers would make the
// server hold every answer. While the answers not yet sent pass their bound,
// the requests after them wait unread: the guard takes what arrives out of
// the parser's sight (in a read transaction of the socket, so nothing is
// lost), stops reading the socket past a little more, and gives the parser
// its requests back once the answers have gone out.
#pragma once

#include "server/GuardedTcpServer.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>

class QTcpSocket;

class ConnectionGuard : public QObject {
    Q_OBJECT

public:
    // Watches `socket` and becomes its child. `handOver` gives the socket to
    // the HTTP server; the guard reads each arrival before the server does.
    ConnectionGuard(QTcpSocket* socket, const GuardedTcpServer::Limits& limits, const std::function<void()>& handOver);

private:
    // Before the HTTP server's reader: the bytes it has not seen yet.
    void inspect();
    // After it: how much it left in the socket for its next turn.
    void noteUnread();
    void follow(const QByteArray& bytes);
    void checkHeader();
    // A request framed whole, ending at `end` of the bytes followed; it is the
    // connection's last when its header asked so.
    void endRequest(qint64 end);
    // Once the parser has answered the last request: reads no more, and
    // closes once the answers have gone out.
    void closeAfterLastAnswer();
    // Whether part of a request has arrived and not all of it.
    bool isInRequest() const { return !m_header.isEmpty() || m_bodyLeft > 0; }
    void refuse(int status, const QByteArray& reason);
    // Holds the requests back while the unsent answers pass their bound.
    void holdBackIfBehind();
    void holdBack();
    void release();
    void dropInput();
    void close();

    QTcpSocket* m_socket;
    GuardedTcpServer::Limits m_limits;
    QTimer m_idle;
    QTimer m_requestDeadline;
    QByteArray m_header;  // the current request's header so far
    qint64 m_bodyLeft = 0;
    bool m_asksToClose = false;  // the current request's header asked to end the connection
    qint64 m_followed = 0;       // the bytes of the connection followed so far
    // Where the connection's last request ends among them; -1 while none has asked.
    qint64 m_lastRequestEnd = -1;
    qint64 m_unread = 0;
    bool m_refused = false;
    bool m_holding = false;
};
