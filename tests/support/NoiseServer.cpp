#include "NoiseServer.h"

#include "Waits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <QDeadlineTimer>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

// The most noise in one stored deflate block (at most 65,535 by the format).
constexpr qsizetype kBlock = 32 * 1024;
constexpr int kGzipHeadSize = 10;
constexpr int kBlockHeadSize = 5;
constexpr int kGzipTailSize = 8;
// How long a blocked call waits before it looks whether the server is stopping.
constexpr int kTickMs = 100;
constexpr int kRequestWithinMs = kComesWithinMs;

void setTimeouts(int socket)
{
    timeval tick {};
    tick.tv_usec = kTickMs * 1000;
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &tick, sizeof tick);
}

bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

void appendLittleEndian(QByteArray& into, quint32 value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        into.append(char((value >> (8 * k)) & 0xFF));
}

} // namespace

void NoiseServer::Noise::fill(char* into, qsizetype size)
{
    for (qsizetype at = 0; at < size; ++at) {
        if (m_left == 0) {
            // xorshift64*
            m_state ^= m_state >> 12;
            m_state ^= m_state << 25;
            m_state ^= m_state >> 27;
            m_word = m_state * 0x2545F4914F6CDD1Dull;
            m_left = 8;
        }
        into[at] = char(m_word & 0xFF);
        m_word >>= 8;
        --m_left;
    }
}

NoiseServer::NoiseServer(const Answer& answer)
    : m_answer(answer)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 8) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

NoiseServer::~NoiseServer()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

QByteArray NoiseServer::url(const QByteArray& path) const
{
    return "http://127.0.0.1:" + QByteArray::number(m_port) + path;
}

qint64 NoiseServer::codedSize() const
{
    if (m_answer.coding == Coding::Plain)
        return m_answer.bodySize;
    const qint64 blocks = std::max<qint64>(1, (m_answer.bodySize + kBlock - 1) / kBlock);
    return kGzipHeadSize + blocks * kBlockHeadSize + m_answer.bodySize + kGzipTailSize;
}

void NoiseServer::serve()
{
    while (!m_stopping) {
        pollfd listening { m_listener, POLLIN, 0 };
        if (::poll(&listening, 1, kTickMs) <= 0)
            continue;
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        setTimeouts(socket);
        answer(socket);
        ::close(socket);
    }
}

void NoiseServer::answer(int socket)
{
    // The request's head, then as much of its body as it announces, so that
    // the connection ends with nothing unread (which would reset it).
    QByteArray request;
    const QDeadlineTimer deadline(kRequestWithinMs);
    qsizetype headEnd = -1;
    qint64 bodyLength = 0;
    std::array<char, 4096> buffer;
    while (!m_stopping && !deadline.hasExpired()) {
        if (headEnd < 0 && (headEnd = request.indexOf("\r\n\r\n")) >= 0) {
            for (const QByteArray& line : request.left(headEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    bodyLength = line.mid(15).trimmed().toLongLong();
            }
        }
        if (headEnd >= 0 && request.size() >= headEnd + 4 + bodyLength)
            break;
        const ssize_t read = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (read == 0 || (read < 0 && !wouldBlock(errno)))
            return;
        if (read > 0)
            request.append(buffer.data(), read);
    }
    if (headEnd < 0)
        return;
    ++m_requests;

    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + m_answer.contentType + "\r\n";
    if (m_answer.framing == Framing::WithLength)
        head += "Content-Length: " + QByteArray::number(codedSize()) + "\r\n";
    if (m_answer.coding == Coding::Gzip)
        head += "Content-Encoding: gzip\r\n";
    head += "Connection: close\r\n\r\n";
    if (!sendAll(socket, head.constData(), head.size()))
        return;
    if (m_answer.holdBodyMs > 0 && readerCloses(socket, m_answer.holdBodyMs)) {
        m_closedDuringHold = true;
        return;
    }
    if (!sendBody(socket))
        return;
    m_sentWhole = true;
    // An orderly end: the reader sees the close after the last byte.
    ::shutdown(socket, SHUT_WR);
    readerCloses(socket, 2000);
}

bool NoiseServer::sendBody(int socket)
{
    Noise noise;
    const bool gzip = m_answer.coding == Coding::Gzip;
    // One block's head and noise go out together.
    QByteArray piece(kBlockHeadSize + kBlock, Qt::Uninitialized);
    if (gzip) {
        const char member[kGzipHeadSize] = { '\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 0, '\xff' };
        if (!sendAll(socket, member, kGzipHeadSize))
            return false;
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 left = m_answer.bodySize;
    do {
        const qsizetype size = qsizetype(std::min<qint64>(left, kBlock));
        char* data = piece.data() + (gzip ? kBlockHeadSize : 0);
        noise.fill(data, size);
        left -= size;
        if (gzip) {
            const quint16 length = quint16(size);
            piece[0] = char(left == 0 ? 1 : 0);  // the final block's flag; stored
            piece[1] = char(length & 0xFF);
            piece[2] = char(length >> 8);
            piece[3] = char(~length & 0xFF);
            piece[4] = char((~length >> 8) & 0xFF);
            crc = crc32(crc, reinterpret_cast<const Bytef*>(data), uInt(size));
        }
        if (!sendAll(socket, piece.constData(), size + (gzip ? kBlockHeadSize : 0)))
            return false;
    } while (left > 0);
    if (!gzip)
        return true;
    QByteArray tail;
    appendLittleEndian(tail, quint32(crc), 4);
    appendLittleEndian(tail, quint32(m_answer.bodySize & 0xFFFFFFFF), 4);
    return sendAll(socket, tail.constData(), tail.size());
}

bool NoiseServer::sendAll(int socket, const char* bytes, qsizetype size)
{
    while (size > 0) {
        if (m_stopping)
            return false;
        const ssize_t sent = ::send(socket, bytes, size_t(size), MSG_NOSIGNAL);
        if (sent < 0) {
            if (wouldBlock(errno))
                continue;
            return false;
        }
        bytes += sent;
        size -= sent;
    }
    return true;
}

bool NoiseServer::readerCloses(int socket, int withinMs)
{
    const QDeadlineTimer deadline(withinMs);
    std::array<char, 4096> buffer;
    while (!m_stopping && !deadline.hasExpired()) {
        const ssize_t read = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (read == 0 || (read < 0 && !wouldBlock(errno)))
            return true;
    }
    return false;
}
