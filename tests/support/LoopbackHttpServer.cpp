#include "LoopbackHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <QThread>
#include <QTimer>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>

struct LoopbackHttpServer::Connection {
    QTcpSocket* socket = nullptr;
    int id = 0;
    QByteArray buffer;
    QByteArray heldBody;      // the rest of a body held back by holdAfter
    bool closeAfterHeld = false;
    bool cutHeld = false;     // a cut answer went out; the test ends the connection
    // An answer that comes late is still due: the requests after it on the
    // connection wait, as HTTP/1.1 answers them in order.
    bool answerDue = false;
    // Made past the connection limit: its requests are refused.
    bool pastTheLimit = false;
    // Stands idle until it closes; null when the server keeps it open.
    QTimer* idleClose = nullptr;
    // Decided to close: what comes is not read.
    bool closing = false;
};

struct LoopbackHttpServer::Tls {
    QTemporaryDir folder;
    QSslConfiguration serving;
    // The process's TLS configuration before the server's certificate joined
    // it; none while the certificate could not be made.
    std::optional<QSslConfiguration> trustedBefore;
};

namespace {

QByteArray reasonFor(int status)
{
    switch (status) {
    case 200: return "OK";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Temporarily Unavailable";
    default: return "Status";
    }
}

// Whether an Accept-Encoding value lets the answer come gzipped: gzip or "*"
// named without a weight of 0 (Qt's own value is "gzip, deflate").
bool allowsGzip(const QByteArray& acceptEncoding)
{
    for (const QByteArray& item : acceptEncoding.split(',')) {
        const QList<QByteArray> parts = item.split(';');
        const QByteArray coding = parts.value(0).trimmed().toLower();
        const QByteArray weight = parts.value(1).trimmed().toLower();
        const bool refused = weight.startsWith("q=") && weight.mid(2).toDouble() == 0.0;
        if ((coding == "gzip" || coding == "*") && !refused)
            return true;
    }
    return false;
}

// The body in chunks of `chunkSize`: whole, with the closing zero-size chunk,
// or only its first `cutAfter` bytes, with no closing chunk.
QByteArray chunked(const QByteArray& body, qsizetype chunkSize, qsizetype cutAfter)
{
    const qsizetype sent = cutAfter >= 0 ? std::min(cutAfter, body.size()) : body.size();
    QByteArray wire;
    for (qsizetype at = 0; at < sent; at += chunkSize) {
        const qsizetype length = std::min(chunkSize, body.size() - at);
        wire += QByteArray::number(length, 16) + "\r\n" + body.mid(at, std::min(length, sent - at));
        if (at + length <= sent)
            wire += "\r\n";
    }
    if (cutAfter < 0)
        wire += "0\r\n\r\n";
    return wire;
}

} // namespace

QByteArray LoopbackHttpServer::gzip(const QByteArray& bytes)
{
    return deflated(bytes, 16 + MAX_WBITS);
}

QByteArray LoopbackHttpServer::deflated(const QByteArray& bytes, int windowBits)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray LoopbackHttpServer::gzippedZeros(qint64 count)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1024 * 1024, '\0');
    std::array<char, 64 * 1024> buffer;
    QByteArray out;
    qint64 left = count;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const qsizetype taken = qsizetype(std::min<qint64>(left, zeros.size()));
        left -= taken;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = uInt(taken);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.data(), qsizetype(buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

QByteArray LoopbackHttpServer::Request::path() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray LoopbackHttpServer::Request::query() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

int LoopbackHttpServer::Request::headerCount(const QByteArray& name) const
{
    int count = 0;
    for (const auto& header : headers)
        count += header.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

LoopbackHttpServer::Response LoopbackHttpServer::Response::text(const QByteArray& body, int status,
                                                                const QByteArray& contentType)
{
    Response response;
    response.status = status;
    response.reason = reasonFor(status);
    response.headers = { { "Content-Type", contentType } };
    response.body = body;
    return response;
}

LoopbackHttpServer::Response LoopbackHttpServer::Response::bytes(const QByteArray& body,
                                                                 const QByteArray& contentType)
{
    return text(body, 200, contentType);
}

LoopbackHttpServer::Response LoopbackHttpServer::Response::redirectTo(const QByteArray& location)
{
    Response response = text("moved", 302);
    response.reason = "Found";
    response.headers.append({ QByteArray("Location"), location });
    return response;
}

LoopbackHttpServer::LoopbackHttpServer(Threading threading)
    : LoopbackHttpServer(threading, QStringLiteral("127.0.0.1"))
{
}

LoopbackHttpServer::LoopbackHttpServer(Threading threading, const QString& address)
    : m_address(address)
{
    start(threading);
}

LoopbackHttpServer::LoopbackHttpServer(Threading threading, Scheme scheme)
{
    if (scheme == Scheme::Https)
        makeTls();
    start(threading);
}

void LoopbackHttpServer::start(Threading threading)
{
    m_context = new QObject;
    if (threading == Threading::OwnThread) {
        m_thread = std::make_unique<QThread>();
        m_thread->start();
        m_context->moveToThread(m_thread.get());
    }
    onServerThread([this] { startListening(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    onServerThread([this] {
        closeConnections();
        delete m_server;
        m_server = nullptr;
    });
    if (m_thread) {
        QObject* context = m_context;
        QMetaObject::invokeMethod(context, [context] { delete context; }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
    } else {
        delete m_context;
    }
    if (m_tls && m_tls->trustedBefore)
        QSslConfiguration::setDefaultConfiguration(*m_tls->trustedBefore);
}

// A key and a self-signed certificate for 127.0.0.1, made by openssl in the
// server's own folder; the process trusts the certificate from then on.
void LoopbackHttpServer::makeTls()
{
    m_tls = std::make_unique<Tls>();
    if (!m_tls->folder.isValid())
        return;
    const QString key = m_tls->folder.filePath(QStringLiteral("key.pem"));
    const QString certificate = m_tls->folder.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
            "-out", certificate, "-subj", "/CN=127.0.0.1", "-days", "2", "-addext", "subjectAltName=IP:127.0.0.1" });
    if (!openssl.waitForFinished(kComesWithinMs) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0)
        return;
    QFile keyFile(key);
    QFile certificateFile(certificate);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
        return;
    const QSslKey privateKey(keyFile.readAll(), QSsl::Ec);
    const QSslCertificate own(certificateFile.readAll());
    if (privateKey.isNull() || own.isNull())
        return;
    m_tls->serving = QSslConfiguration::defaultConfiguration();
    m_tls->serving.setPrivateKey(privateKey);
    m_tls->serving.setLocalCertificate(own);
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    m_tls->trustedBefore = trusting;
    trusting.addCaCertificate(own);
    QSslConfiguration::setDefaultConfiguration(trusting);
}

void LoopbackHttpServer::onServerThread(const std::function<void()>& work) const
{
    if (!m_thread || QThread::currentThread() == m_thread.get())
        work();
    else
        QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
}

void LoopbackHttpServer::startListening()
{
    if (m_tls) {
        if (!m_tls->trustedBefore)
            return;  // without its certificate an https server does not listen
        auto* secure = new QSslServer;
        secure->setSslConfiguration(m_tls->serving);
        // A connection is handed on once its handshake is over.
        QObject::connect(secure, &QSslServer::pendingConnectionAvailable, secure, [this] { accept(); });
        m_server = secure;
    } else {
        m_server = new QTcpServer;
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] { accept(); });
    }
    m_server->listen(QHostAddress(m_address), 0);
    m_port = m_server->serverPort();
}

bool LoopbackHttpServer::isListening() const
{
    return m_port != 0;
}

quint16 LoopbackHttpServer::port() const
{
    return m_port;
}

QString LoopbackHttpServer::url(const QString& pathAndQuery) const
{
    const QString scheme = m_tls ? QStringLiteral("https") : QStringLiteral("http");
    return QStringLiteral("%1://%2:%3%4").arg(scheme, m_address).arg(port()).arg(pathAndQuery);
}

QString LoopbackHttpServer::refusingUrl(const QString& pathAndQuery)
{
    // A port that was free a moment ago and is closed again refuses at once.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 freePort = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1%2").arg(freePort).arg(pathAndQuery);
}

void LoopbackHttpServer::setResponse(const QByteArray& path, const Response& response)
{
    QMutexLocker locker(&m_lock);
    m_responses.insert(path, response);
}

void LoopbackHttpServer::setDefaultResponse(const Response& response)
{
    QMutexLocker locker(&m_lock);
    m_defaultResponse = response;
}

void LoopbackHttpServer::setRedirectRun(const QByteArray& prefix, int length, const Response& end)
{
    setResponse(prefix + "/0", end);
    for (int n = 1; n <= length; ++n) {
        const QByteArray next = prefix + '/' + QByteArray::number(n - 1);
        setResponse(prefix + '/' + QByteArray::number(n), Response::redirectTo(next));
    }
}

void LoopbackHttpServer::setHandler(std::function<Response(const Request&)> handler)
{
    QMutexLocker locker(&m_lock);
    m_handler = std::move(handler);
}

void LoopbackHttpServer::setConnectionLimit(int limit)
{
    onServerThread([this, limit] { m_connectionLimit = limit; });
}

int LoopbackHttpServer::mostConnectionsAtOnce() const
{
    int most = 0;
    onServerThread([this, &most] { most = m_mostConnectionsAtOnce; });
    return most;
}

void LoopbackHttpServer::setIdleClose(int idleMs, int lagMs)
{
    onServerThread([this, idleMs, lagMs] {
        m_idleCloseMs = idleMs;
        m_idleCloseLagMs = lagMs;
    });
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    QMutexLocker locker(&m_lock);
    return m_requests;
}

int LoopbackHttpServer::requestCount() const
{
    QMutexLocker locker(&m_lock);
    return int(m_requests.size());
}

LoopbackHttpServer::Request LoopbackHttpServer::lastRequest() const
{
    QMutexLocker locker(&m_lock);
    return m_requests.isEmpty() ? Request() : m_requests.last();
}

void LoopbackHttpServer::clearRequests()
{
    QMutexLocker locker(&m_lock);
    m_requests.clear();
}

bool LoopbackHttpServer::waitForRequests(int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return requestCount() >= count; }, timeoutMs);
}

void LoopbackHttpServer::releaseHeldBodies()
{
    onServerThread([this] {
        const auto connections = m_connections;  // a close may drop an entry
        for (const auto& connection : connections) {
            if (connection->heldBody.isEmpty())
                continue;
            connection->socket->write(connection->heldBody);
            connection->heldBody.clear();
            if (connection->closeAfterHeld)
                connection->socket->disconnectFromHost();
        }
    });
}

int LoopbackHttpServer::heldBodyCount() const
{
    int count = 0;
    onServerThread([this, &count] {
        for (const auto& connection : m_connections)
            count += connection->heldBody.isEmpty() ? 0 : 1;
    });
    return count;
}

void LoopbackHttpServer::closeAllConnections()
{
    onServerThread([this] { closeConnections(); });
}

void LoopbackHttpServer::endCutConnections(Ending ending)
{
    if (ending == Ending::Held)
        return;
    QList<QPointer<QTcpSocket>> sockets;
    onServerThread([this, &sockets] {
        for (const auto& connection : m_connections) {
            if (connection->cutHeld)
                sockets.append(connection->socket);
            connection->cutHeld = false;
        }
    });
    // A socket the reader closed meanwhile is gone, or no longer connected.
    const auto isOpen = [](const QPointer<QTcpSocket>& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    };
    for (const QPointer<QTcpSocket>& socket : sockets) {
        const auto ready = [&] {
            bool done = false;
            onServerThread([&] { done = !isOpen(socket) || taken(socket); });
            return done;
        };
        if (ending == Ending::Reset && !QTest::qWaitFor(ready, kComesWithinMs))
            continue;
        onServerThread([&] {
            if (isOpen(socket))
                endWhenWritten(socket, ending);
        });
    }
}

void LoopbackHttpServer::closeConnections()
{
    const auto connections = m_connections;
    m_connections.clear();
    for (const auto& connection : connections) {
        QObject::disconnect(connection->socket, nullptr, nullptr, nullptr);
        connection->socket->abort();
        connection->socket->deleteLater();
    }
}

// A client's close reaches the socket at once on loopback, before the
// client's next connection does, but the server's loop may read it only after
// accepting that one: so a connection whose socket holds nothing but its close
// is not counted.
int LoopbackHttpServer::openConnections() const
{
    int open = 0;
    for (const auto& connection : m_connections) {
        if (connection->socket->state() != QAbstractSocket::ConnectedState)
            continue;
        char byte = 0;
        const auto peeked = ::recv(int(connection->socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked != 0)
            ++open;
    }
    return open;
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connection->id = ++m_acceptedConnections;
        const int open = openConnections() + 1;
        m_mostConnectionsAtOnce = std::max(m_mostConnectionsAtOnce, open);
        connection->pastTheLimit = m_connectionLimit > 0 && open > m_connectionLimit;
        m_connections.append(connection);
        armIdleClose(*connection);
        std::weak_ptr<Connection> weak = connection;
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, weak] {
            if (const auto live = weak.lock())
                readFrom(live);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] { forget(socket); });
    }
}

// An answer that closes the connection forgets it at once (the socket reports
// its disconnection inside the close), so the loop holds the connection itself
// and stops at the first request that closed it.
void LoopbackHttpServer::readFrom(const std::shared_ptr<Connection>& connection)
{
    if (connection->closing)
        return;
    if (connection->idleClose && connection->socket->bytesAvailable() > 0)
        connection->idleClose->stop();
    connection->buffer.append(connection->socket->readAll());
    while (m_connections.contains(connection) && !connection->answerDue && takeRequest(*connection)) {
    }
}

// Takes one complete request off the front of the buffer and answers it.
bool LoopbackHttpServer::takeRequest(Connection& connection)
{
    const qsizetype headerEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    Request request;
    const QList<QByteArray> lines = connection.buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.version = requestLine.value(2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    const qsizetype bodyLength = request.header("Content-Length").toLongLong();
    const qsizetype total = headerEnd + 4 + bodyLength;
    if (connection.buffer.size() < total)
        return false;
    request.body = connection.buffer.mid(headerEnd + 4, bodyLength);
    request.raw = connection.buffer.left(total);
    request.connection = connection.id;
    connection.buffer.remove(0, total);
    {
        QMutexLocker locker(&m_lock);
        m_requests.append(request);
    }
    if (connection.pastTheLimit) {
        Response refused = Response::text("too many connections", 503);
        refused.behaviour = Behaviour::AnswerWithoutLength;
        answer(connection, refused);
        return true;
    }
    answer(connection, compressedFor(responseFor(request), request));
    return true;
}

// Started as the connection is made and as each answer has gone out whole;
// stopped by the next request's first bytes.
void LoopbackHttpServer::armIdleClose(Connection& connection)
{
    if (m_idleCloseMs <= 0)
        return;
    if (!connection.idleClose) {
        QTcpSocket* socket = connection.socket;
        connection.idleClose = new QTimer(socket);
        connection.idleClose->setSingleShot(true);
        connection.idleClose->setTimerType(Qt::PreciseTimer);
        QObject::connect(connection.idleClose, &QTimer::timeout, socket, [this, socket] {
            for (const auto& open : m_connections) {
                if (open->socket == socket)
                    open->closing = true;
            }
            QTimer::singleShot(m_idleCloseLagMs, Qt::PreciseTimer, socket, [socket] { socket->disconnectFromHost(); });
        });
    }
    connection.idleClose->start(m_idleCloseMs);
}

LoopbackHttpServer::Response LoopbackHttpServer::responseFor(const Request& request) const
{
    std::function<Response(const Request&)> handler;
    {
        QMutexLocker locker(&m_lock);
        if (!m_handler)
            return m_responses.value(request.path(), m_defaultResponse);
        handler = m_handler;
    }
    return handler(request);
}

LoopbackHttpServer::Response LoopbackHttpServer::compressedFor(Response response, const Request& request)
{
    const bool gzipped = response.compression == Compression::Always
        || (response.compression == Compression::WhenAllowed && allowsGzip(request.header("Accept-Encoding")));
    if (gzipped)
        response.body = gzip(response.body);
    QByteArray label = response.contentEncoding;
    if (label.isNull() && gzipped)
        label = "gzip";
    if (!label.isNull())
        response.headers.append({ QByteArray("Content-Encoding"), label });
    return response;
}

// One piece now and the rest later, each a piece at a time; a connection
// that is gone by then takes its timer with it.
void LoopbackHttpServer::drip(QTcpSocket* socket, const QByteArray& rest, qsizetype pieceBytes, int everyMs)
{
    socket->write(rest.left(pieceBytes));
    socket->flush();
    if (rest.size() <= pieceBytes) {
        const auto open = std::find_if(m_connections.cbegin(), m_connections.cend(),
            [socket](const auto& connection) { return connection->socket == socket; });
        if (open != m_connections.cend())
            armIdleClose(**open);
        return;
    }
    QTimer::singleShot(everyMs, socket, [this, socket, rest = rest.mid(pieceBytes), pieceBytes, everyMs] {
        drip(socket, rest, pieceBytes, everyMs);
    });
}

void LoopbackHttpServer::answer(Connection& connection, const Response& response)
{
    if (response.behaviour == Behaviour::NeverAnswer)
        return;
    if (response.delayMs > 0) {
        Response late = response;
        late.delayMs = 0;
        QTcpSocket* socket = connection.socket;
        connection.answerDue = true;
        // A connection that is gone by then takes its timer with it.
        QTimer::singleShot(response.delayMs, socket, [this, socket, late] {
            const auto open = std::find_if(m_connections.cbegin(), m_connections.cend(),
                [socket](const auto& connection) { return connection->socket == socket; });
            if (open == m_connections.cend())
                return;
            // Held here: an answer that closes the connection forgets it at once.
            const std::shared_ptr<Connection> held = *open;
            held->answerDue = false;
            answer(*held, late);
            // The requests that waited for it, if the connection still stands.
            readFrom(held);
        });
        return;
    }
    if (response.behaviour == Behaviour::CloseWithoutAnswer) {
        connection.socket->disconnectFromHost();
        return;
    }
    QByteArray interim;
    for (const QByteArray& informational : response.interimHeads)
        interim += "HTTP/1.1 " + informational + "\r\n\r\n";
    if (!interim.isEmpty() && response.answerAfterInterimMs > 0) {
        connection.socket->write(interim);
        connection.socket->flush();
        Response rest = response;
        rest.interimHeads.clear();
        rest.delayMs = response.answerAfterInterimMs;
        answer(connection, rest);
        return;
    }
    const bool withLength = response.behaviour == Behaviour::Answer;
    const bool isChunked = response.behaviour == Behaviour::AnswerChunked;
    QByteArray head = interim + "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (withLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    else if (isChunked)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Connection: close\r\n";
    head += "\r\n";

    if (response.cutAfter >= 0) {
        const QByteArray sent = isChunked ? chunked(response.body, response.chunkSize, response.cutAfter)
                                          : response.body.left(response.cutAfter);
        QTcpSocket* socket = connection.socket;
        socket->write(head + sent);
        const Ending ending = response.cutEnding;
        if (ending == Ending::Held) {
            socket->flush();
            connection.cutHeld = true;
            return;
        }
        if (response.cutEndsAfterMs > 0)
            QTimer::singleShot(response.cutEndsAfterMs, socket, [socket, ending] { endWhenWritten(socket, ending); });
        else
            endWhenWritten(socket, ending);
        return;
    }
    if (isChunked) {
        connection.socket->write(head + chunked(response.body, response.chunkSize, -1));
        connection.socket->flush();
        armIdleClose(connection);
        return;
    }

    if (withLength && response.dripEveryMs > 0) {
        connection.socket->write(head);
        connection.socket->flush();
        drip(connection.socket, response.body, response.dripBytes, response.dripEveryMs);
        return;
    }
    QByteArray body = response.body;
    if (response.holdAfter >= 0 && response.holdAfter < body.size()) {
        connection.heldBody = body.mid(response.holdAfter);
        connection.closeAfterHeld = !withLength;
        body.truncate(response.holdAfter);
    }
    connection.socket->write(head + body);
    connection.socket->flush();
    if (!connection.heldBody.isEmpty())
        return;
    if (withLength)
        armIdleClose(connection);
    else
        connection.socket->disconnectFromHost();
}

void LoopbackHttpServer::endWhenWritten(QTcpSocket* socket, Ending ending)
{
    if (ending == Ending::Close) {
        socket->disconnectFromHost();  // the written bytes go first, then the FIN
        return;
    }
    // A reset drops what is still unsent, so it waits until every byte is out.
    const auto reset = [socket] {
        const linger immediately { 1, 0 };
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
        socket->abort();
    };
    socket->flush();
    if (socket->bytesToWrite() == 0) {
        reset();
        return;
    }
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, reset] {
        if (socket->bytesToWrite() == 0)
            reset();
    });
}

bool LoopbackHttpServer::taken(const QTcpSocket* socket)
{
    if (socket->bytesToWrite() > 0)
        return false;
    int unacknowledged = 0;
    return ::ioctl(int(socket->socketDescriptor()), SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
}

void LoopbackHttpServer::forget(QTcpSocket* socket)
{
    m_connections.removeIf([socket](const auto& connection) { return connection->socket == socket; });
    socket->deleteLater();
}
