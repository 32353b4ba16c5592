#include "LoopbackForwardProxy.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <utility>

// One client connection and the server connection its requests go on to.
struct LoopbackForwardProxy::Tunnel {
    QTcpSocket* client = nullptr;
    QTcpSocket* upstream = nullptr;
    QString upstreamHost;     // the "name:port" the upstream connection serves
    QByteArray pending;       // what came from the client and is not relayed yet
    qint64 bodyLeft = 0;      // body bytes of the current request still to relay
};

namespace {

constexpr quint16 kDefaultHttpPort = 80;

QByteArray headerValue(const QList<QByteArray>& lines, const QByteArray& name)
{
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

bool isProxyHeader(const QByteArray& line)
{
    return line.toLower().startsWith("proxy-");
}

} // namespace

LoopbackForwardProxy::LoopbackForwardProxy()
{
    m_thread = std::make_unique<QThread>();
    m_thread->start();
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    QMetaObject::invokeMethod(m_context, [this] {
        m_server = new QTcpServer;
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] { accept(); });
        m_server->listen(QHostAddress::LocalHost, 0);
        m_port = m_server->serverPort();
    }, Qt::BlockingQueuedConnection);
}

LoopbackForwardProxy::~LoopbackForwardProxy()
{
    QObject* context = m_context;
    QMetaObject::invokeMethod(context, [this, context] {
        // The sockets go silently: a close they report would reach forget().
        const QList<std::shared_ptr<Tunnel>> tunnels = std::exchange(m_tunnels, {});
        for (const auto& tunnel : tunnels) {
            for (QTcpSocket* socket : { tunnel->client, tunnel->upstream }) {
                if (socket)
                    socket->disconnect();
                delete socket;
            }
        }
        delete m_server;
        delete context;
    }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

quint16 LoopbackForwardProxy::port() const
{
    return m_port;
}

QString LoopbackForwardProxy::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void LoopbackForwardProxy::addHost(const QString& name, quint16 port)
{
    QMutexLocker locker(&m_lock);
    m_hosts.insert(name.toLower(), port);
}

QList<QByteArray> LoopbackForwardProxy::relayed() const
{
    QMutexLocker locker(&m_lock);
    return m_relayed;
}

QList<QByteArray> LoopbackForwardProxy::refused() const
{
    QMutexLocker locker(&m_lock);
    return m_refused;
}

void LoopbackForwardProxy::askForCredentials()
{
    QMutexLocker locker(&m_lock);
    m_asksForCredentials = true;
}

QList<QByteArray> LoopbackForwardProxy::credentials() const
{
    QMutexLocker locker(&m_lock);
    return m_credentials;
}

void LoopbackForwardProxy::accept()
{
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        client->setParent(nullptr);
        auto tunnel = std::make_shared<Tunnel>();
        tunnel->client = client;
        m_tunnels.append(tunnel);
        QObject::connect(client, &QTcpSocket::readyRead, client, [this, tunnel] { readClient(tunnel); });
        QObject::connect(client, &QTcpSocket::disconnected, client, [this, tunnel] {
            if (tunnel->upstream)
                tunnel->upstream->abort();
            forget(tunnel.get());
        });
    }
}

void LoopbackForwardProxy::readClient(const std::shared_ptr<Tunnel>& tunnel)
{
    tunnel->pending += tunnel->client->readAll();
    while (!tunnel->pending.isEmpty()) {
        if (tunnel->bodyLeft > 0) {
            const qint64 take = std::min<qint64>(tunnel->bodyLeft, tunnel->pending.size());
            tunnel->upstream->write(tunnel->pending.left(take));
            tunnel->pending.remove(0, take);
            tunnel->bodyLeft -= take;
            continue;
        }
        if (!relayNextRequest(tunnel))
            return;
    }
}

// Relays the request whose head is at the front of what came, once it is
// whole; false when it is not yet whole or the connection was refused.
bool LoopbackForwardProxy::relayNextRequest(const std::shared_ptr<Tunnel>& tunnel)
{
    const qsizetype headEnd = tunnel->pending.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    QList<QByteArray> lines = tunnel->pending.left(headEnd).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    tunnel->pending.remove(0, headEnd + 4);
    const QByteArray requestLine = lines.takeFirst();
    const QList<QByteArray> words = requestLine.split(' ');
    const QUrl target = words.size() == 3 ? QUrl(QString::fromLatin1(words[1])) : QUrl();
    if (words.size() != 3 || words[0] == "CONNECT" || target.scheme() != u"http" || target.host().isEmpty()) {
        refuse(*tunnel, requestLine, "400 Bad Request");
        return false;
    }
    const QString host = QStringLiteral("%1:%2").arg(target.host()).arg(target.port(kDefaultHttpPort));
    const QByteArray credentials = headerValue(lines, "Proxy-Authorization");
    quint16 port = 0;
    bool challenge = false;
    {
        QMutexLocker locker(&m_lock);
        port = m_hosts.value(target.host().toLower());
        challenge = m_asksForCredentials && credentials.isEmpty();
        if (!credentials.isEmpty())
            m_credentials.append(credentials);
    }
    if (challenge) {
        tunnel->pending.clear();
        tunnel->client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"brindle\"\r\n"
            "Content-Length: 0\r\nConnection: close\r\n\r\n");
        tunnel->client->disconnectFromHost();
        return false;
    }
    if (port == 0 || (tunnel->upstream && tunnel->upstreamHost != host)) {
        refuse(*tunnel, requestLine, "502 Bad Gateway");
        return false;
    }
    {
        QMutexLocker locker(&m_lock);
        m_relayed.append(requestLine);
    }
    if (!tunnel->upstream) {
        tunnel->upstreamHost = host;
        openUpstream(tunnel, port);
    }
    QByteArray path = target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (path.isEmpty())
        path = "/";
    QByteArray head = words[0] + ' ' + path + ' ' + words[2] + "\r\n";
    for (const QByteArray& line : std::as_const(lines)) {
        if (!isProxyHeader(line))
            head += line + "\r\n";
    }
    tunnel->upstream->write(head + "\r\n");
    tunnel->bodyLeft = headerValue(lines, "Content-Length").toLongLong();
    return true;
}

void LoopbackForwardProxy::refuse(Tunnel& tunnel, const QByteArray& requestLine, const QByteArray& status)
{
    {
        QMutexLocker locker(&m_lock);
        m_refused.append(requestLine);
    }
    tunnel.pending.clear();
    tunnel.client->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    tunnel.client->disconnectFromHost();
}

// The server's answer goes back as it comes; once the server ends its
// connection, the client's ends too, after everything has gone out.
void LoopbackForwardProxy::openUpstream(const std::shared_ptr<Tunnel>& tunnel, quint16 port)
{
    auto* upstream = new QTcpSocket;
    tunnel->upstream = upstream;
    QObject::connect(upstream, &QTcpSocket::readyRead, upstream, [tunnel] {
        tunnel->client->write(tunnel->upstream->readAll());
    });
    QObject::connect(upstream, &QTcpSocket::disconnected, upstream, [tunnel] {
        if (tunnel->upstream->isOpen())
            tunnel->client->write(tunnel->upstream->readAll());
        tunnel->client->disconnectFromHost();
    });
    upstream->connectToHost(QHostAddress::LocalHost, port);
}

void LoopbackForwardProxy::forget(const Tunnel* tunnel)
{
    const auto it = std::find_if(m_tunnels.begin(), m_tunnels.end(),
        [tunnel](const std::shared_ptr<Tunnel>& held) { return held.get() == tunnel; });
    if (it == m_tunnels.end())
        return;
    const std::shared_ptr<Tunnel> gone = *it;
    m_tunnels.erase(it);
    gone->client->deleteLater();
    if (gone->upstream)
        gone->upstream->deleteLater();
}
