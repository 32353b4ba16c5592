#include "server/ConnectionGuard.h"

#include <QList>
#include <QTcpSocket>

#include <algorithm>

namespace {

// How long a refused client may go on sending before the connection closes.
constexpr std::chrono::milliseconds kLinger = std::chrono::seconds(2);
// What the socket reads ahead of the parser while the requests are held back;
// past it the client's sending waits in the system's buffers.
constexpr qint64 kHeldInputBytes = 16 * 1024;

bool isDecimal(const QByteArray& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

ConnectionGuard::ConnectionGuard(QTcpSocket* socket, const GuardedTcpServer::Limits& limits,
    const std::function<void()>& handOver)
    : QObject(socket)
    , m_socket(socket)
    , m_limits(limits)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(m_limits.idleTimeout);
    connect(&m_idle, &QTimer::timeout, this, &ConnectionGuard::close);
    m_requestDeadline.setSingleShot(true);
    m_requestDeadline.setInterval(m_limits.requestTimeout);
    connect(&m_requestDeadline, &QTimer::timeout, this, [this] { refuse(408, "Request Timeout"); });
    // Slots run in the order they were connected: the server connects its
    // reader when it takes the socket.
    connect(m_socket, &QIODevice::readyRead, this, &ConnectionGuard::inspect);
    handOver();
    connect(m_socket, &QIODevice::readyRead, this, &ConnectionGuard::noteUnread);
    connect(m_socket, &QIODevice::bytesWritten, this, [this] {
        if (m_refused)
            return;
        m_idle.start();
        if (m_holding && m_socket->bytesToWrite() <= m_limits.maxUnsentBytes / 2)
            release();
    });
    m_idle.start();
}

void ConnectionGuard::inspect()
{
    m_idle.start();
    const qint64 available = m_socket->bytesAvailable();
    if (available > m_unread)
        follow(m_socket->peek(available).sliced(m_unread));
    // Out of the parser's sight until the answers have gone out.
    if (m_holding && !m_refused)
        m_socket->skip(m_socket->bytesAvailable());
}

void ConnectionGuard::noteUnread()
{
    m_unread = m_socket->bytesAvailable();
    // The parser answers a request as soon as it has read it whole, and ends
    // its read transaction: past the last request's end, its answer is written.
    if (m_lastRequestEnd >= 0 && !m_holding && !m_refused && !m_socket->isTransactionStarted()
        && m_followed - m_unread >= m_lastRequestEnd)
        return closeAfterLastAnswer();
    holdBackIfBehind();
}

void ConnectionGuard::closeAfterLastAnswer()
{
    disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
    connect(m_socket, &QIODevice::readyRead, this, &ConnectionGuard::dropInput);
    dropInput();
    // The socket closes once what it still has to write has gone out; a
    // client that does not read it is ended by the idle timeout.
    m_socket->disconnectFromHost();
}

void ConnectionGuard::holdBackIfBehind()
{
    // The parser has just answered a request and ended its read transaction:
    // the next request starts where the socket stands.
    if (m_holding || m_refused || m_socket->bytesToWrite() <= m_limits.maxUnsentBytes
        || m_socket->isTransactionStarted())
        return;
    holdBack();
}

void ConnectionGuard::holdBack()
{
    m_holding = true;
    // The client may be unable to send the rest of a request while the socket
    // is not read: its time starts again when the requests are let through.
    m_requestDeadline.stop();
    m_socket->startTransaction();
    m_socket->skip(m_socket->bytesAvailable());
    m_unread = 0;
    m_socket->setReadBufferSize(kHeldInputBytes);
}

void ConnectionGuard::release()
{
    m_holding = false;
    if (isInRequest())
        m_requestDeadline.start();
    m_socket->setReadBufferSize(0);
    m_socket->rollbackTransaction();
    m_unread = m_socket->bytesAvailable();
    // The parser takes one request a turn and looks again while bytes remain.
    if (m_unread > 0)
        QMetaObject::invokeMethod(m_socket, &QIODevice::readyRead, Qt::QueuedConnection);
}

void ConnectionGuard::follow(const QByteArray& bytes)
{
    const qint64 start = m_followed;
    m_followed += bytes.size();
    qsizetype at = 0;
    // What comes after the last request is no request of ours.
    while (at < bytes.size() && !m_refused && m_lastRequestEnd < 0) {
        if (m_bodyLeft > 0) {
            const qint64 taken = std::min<qint64>(m_bodyLeft, bytes.size() - at);
            m_bodyLeft -= taken;
            at += taken;
            if (m_bodyLeft == 0)
                endRequest(start + at);
            continue;
        }
        const char c = bytes.at(at++);
        if (m_header.isEmpty() && !m_holding)
            m_requestDeadline.start();
        m_header.append(c);
        // The parser takes a bare line feed for a line end too.
        if (c == '\n' && (m_header.endsWith("\n\n") || m_header.endsWith("\n\r\n"))) {
            checkHeader();
            m_header.clear();
            if (m_bodyLeft == 0)
                endRequest(start + at);
        } else if (m_header.size() > m_limits.maxHeaderBytes) {
            refuse(431, "Request Header Fields Too Large");
        }
    }
}

void ConnectionGuard::endRequest(qint64 end)
{
    m_requestDeadline.stop();
    if (m_asksToClose)
        m_lastRequestEnd = end;
}

void ConnectionGuard::checkHeader()
{
    const QList<QByteArray> lines = m_header.split('\n');
    // HTTP/1.0 ends the connection after each answer unless asked to keep it.
    const bool oldVersion = lines.first().trimmed().endsWith(" HTTP/1.0");
    bool close = false;
    bool keepAlive = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = lines.at(i).left(colon).trimmed().toLower();
        const QByteArray value = lines.at(i).mid(colon + 1).trimmed();
        if (name == "connection") {
            for (const QByteArray& option : value.split(',')) {
                close = close || option.trimmed().toLower() == "close";
                keepAlive = keepAlive || option.trimmed().toLower() == "keep-alive";
            }
        }
        if (name == "transfer-encoding")
            return refuse(411, "Length Required");
        if (name != "content-length")
            continue;
        if (!isDecimal(value))
            return refuse(400, "Bad Request");
        bool fits = false;
        const qint64 length = value.toLongLong(&fits);
        if (!fits || length > m_limits.maxBodyBytes)
            return refuse(413, "Payload Too Large");
        m_bodyLeft = std::max(m_bodyLeft, length);
    }
    m_asksToClose = close || (oldVersion && !keepAlive);
}

void ConnectionGuard::refuse(int status, const QByteArray& reason)
{
    m_refused = true;
    m_requestDeadline.stop();
    m_socket->setReadBufferSize(0);
    disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
    connect(m_socket, &QIODevice::readyRead, this, &ConnectionGuard::dropInput);
    const QByteArray text = reason.toLower();
    m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: text/plain\r\nContent-Length: "
        + QByteArray::number(text.size()) + "\r\nConnection: close\r\n\r\n" + text);
    m_idle.start(std::min(kLinger, m_limits.idleTimeout));
    dropInput();
}

void ConnectionGuard::dropInput()
{
    // What the server's parser held back for its next turn goes with the rest.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->skip(m_socket->bytesAvailable());
}

void ConnectionGuard::close()
{
    m_socket->abort();
    m_socket->deleteLater();
}
