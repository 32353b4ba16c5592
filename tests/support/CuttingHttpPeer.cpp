#include "CuttingHttpPeer.h"

#include "Waits.h"

#include <QHostAddress>
#include <QtCore/qtestsupport_core.h>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <memory>

CuttingHttpPeer::CuttingHttpPeer(QByteArray body, QByteArray contentType, Answer answer)
    : m_body(std::move(body))
    , m_contentType(std::move(contentType))
    , m_answer(answer)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString CuttingHttpPeer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

// One request a connection: the reader asks for the connection to close after its answer.
void CuttingHttpPeer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_sockets.append(socket);
        auto request = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, answered] {
            // Read to the end, so that closing sends no reset of its own.
            request->append(socket->readAll());
            if (*answered || !request->contains("\r\n\r\n"))
                return;
            *answered = true;
            answer(socket, *request);
        });
    }
}

void CuttingHttpPeer::answer(QTcpSocket* socket, const QByteArray& request)
{
    ++m_requests;
    const qsizetype half = m_body.size() / 2 / kChunkBytes * kChunkBytes;
    QByteArray out = head();
    switch (m_answer) {
    case Answer::ChunkedThenRanges:
        if (m_requests == 1)
            out += chunked(m_body.size()) + "0\r\n\r\n";
        else
            out = range(request);
        break;
    case Answer::WholeWithLength:
        out += m_body;
        break;
    case Answer::LengthCutShort:
        out += m_body.left(half);
        break;
    case Answer::WholeChunked:
        out += chunked(m_body.size()) + "0\r\n\r\n";
        break;
    case Answer::ChunkedCutAfterChunks:
        out += chunked(half);
        break;
    case Answer::ChunkedCutInsideChunk: {
        const QByteArray next = m_body.mid(half, kChunkBytes);
        out += chunked(half) + QByteArray::number(next.size(), 16) + "\r\n" + next.left(next.size() / 2);
        break;
    }
    }
    socket->write(out);
    socket->flush();
}

// A server answers a request that asks to close the connection with the same
// word; the peer says it, and keeps the connection open all the same.
QByteArray CuttingHttpPeer::head() const
{
    const bool withLength = m_answer == Answer::WholeWithLength || m_answer == Answer::LengthCutShort;
    return "HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType + "\r\nConnection: close\r\n"
        + (m_answer == Answer::ChunkedThenRanges ? "Accept-Ranges: bytes\r\n" : "")
        + (withLength ? "Content-Length: " + QByteArray::number(m_body.size()) : QByteArray("Transfer-Encoding: chunked"))
        + "\r\n\r\n";
}

// The answer to "Range: bytes=<from>-": the body from there on.
QByteArray CuttingHttpPeer::range(const QByteArray& request) const
{
    const qsizetype mark = request.indexOf("Range: bytes=");
    const qsizetype from = mark < 0 ? 0 : request.mid(mark + 13, request.indexOf('-', mark + 13) - mark - 13).toLongLong();
    const QByteArray part = m_body.mid(from);
    return "HTTP/1.1 206 Partial Content\r\nContent-Type: " + m_contentType + "\r\nConnection: close\r\n"
        + "Content-Range: bytes " + QByteArray::number(from) + '-' + QByteArray::number(m_body.size() - 1) + '/'
        + QByteArray::number(m_body.size()) + "\r\nContent-Length: " + QByteArray::number(part.size()) + "\r\n\r\n"
        + part;
}

// The first `length` bytes of the body in whole chunks of kChunkBytes (the last one shorter).
QByteArray CuttingHttpPeer::chunked(qsizetype length) const
{
    QByteArray out;
    for (qsizetype at = 0; at < length; at += kChunkBytes) {
        const QByteArray chunk = m_body.mid(at, std::min(kChunkBytes, length - at));
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out;
}

void CuttingHttpPeer::cut(Close close)
{
    for (const QPointer<QTcpSocket>& socket : m_sockets) {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        if (close == Close::Fin) {
            socket->disconnectFromHost();
            continue;
        }
        if (!QTest::qWaitFor([&] { return !socket || delivered(socket); }, kComesWithinMs) || !socket)
            continue;
        // Closing with a zero linger time resets the connection.
        const linger none { 1, 0 };
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &none, sizeof none);
        socket->abort();
    }
}

// Everything written has left the peer and reached the reader's side.
bool CuttingHttpPeer::delivered(QTcpSocket* socket)
{
    if (socket->bytesToWrite() > 0)
        return false;
    int unacknowledged = 0;
    return ::ioctl(int(socket->socketDescriptor()), SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
}
