#include "HoldingRelay.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

// One client connection, the server connection its requests go on to, and
// the requests that wait between the two.
struct HoldingRelay::Link {
    struct Held {
        QByteArray bytes;
        QDeadlineTimer due;
    };
    QTcpSocket* client = nullptr;
    QTcpSocket* server = nullptr;
    QTimer* timer = nullptr;
    QByteArray unread;   // what came from the client and is no whole request yet
    QList<Held> held;
};

namespace {

QByteArray headerValue(const QByteArray& head, const QByteArray& name)
{
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

HoldingRelay::HoldingRelay(quint16 serverPort, int holdMs)
    : m_serverPort(serverPort)
    , m_holdMs(holdMs)
    , m_context(new QObject)
{
    m_listener = new QTcpServer(m_context);
    QObject::connect(m_listener, &QTcpServer::newConnection, m_context, [this] { accept(); });
    m_listener->listen(QHostAddress::LocalHost, 0);
    m_port = m_listener->serverPort();
}

HoldingRelay::~HoldingRelay()
{
    // The sockets go silently: a close they report would reach forget().
    for (const auto& link : std::exchange(m_links, {})) {
        link->client->disconnect();
        link->server->disconnect();
        link->timer->disconnect();
    }
    delete m_context;
}

QString HoldingRelay::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void HoldingRelay::closeGate(const QByteArray& forLine)
{
    m_gateOpen = false;
    m_gateFor = forLine;
}

void HoldingRelay::openGate()
{
    m_gateOpen = true;
    m_dropping = false;
    for (const auto& link : QList<std::shared_ptr<Link>>(m_links))
        passOn(link);
}

void HoldingRelay::dropAtGate()
{
    m_dropping = true;
    for (const auto& link : QList<std::shared_ptr<Link>>(m_links))
        passOn(link);
}

void HoldingRelay::drop(const std::shared_ptr<Link>& link)
{
    // Silently: a close the sockets report would reach forget() again.
    link->client->disconnect();
    link->server->disconnect();
    link->client->abort();
    link->server->abort();
    forget(link.get());
}

bool HoldingRelay::waitsAtGate(const QByteArray& request) const
{
    return !m_gateOpen && (m_gateFor.isEmpty() || request.left(request.indexOf("\r\n")).contains(m_gateFor));
}

int HoldingRelay::received(const QByteArray& text) const
{
    return int(std::count_if(m_received.cbegin(), m_received.cend(),
        [&](const QByteArray& request) { return request.contains(text); }));
}

void HoldingRelay::accept()
{
    while (QTcpSocket* client = m_listener->nextPendingConnection()) {
        auto link = std::make_shared<Link>();
        link->client = client;
        link->server = new QTcpSocket(m_context);
        link->timer = new QTimer(m_context);
        link->timer->setSingleShot(true);
        m_links.append(link);
        const std::weak_ptr<Link> weak = link;
        const auto on = [this, weak](void (HoldingRelay::*step)(const std::shared_ptr<Link>&)) {
            return [this, weak, step] {
                if (const std::shared_ptr<Link> alive = weak.lock())
                    (this->*step)(alive);
            };
        };
        QObject::connect(client, &QTcpSocket::readyRead, m_context, on(&HoldingRelay::readClient));
        QObject::connect(link->server, &QTcpSocket::connected, m_context, on(&HoldingRelay::passOn));
        QObject::connect(link->timer, &QTimer::timeout, m_context, on(&HoldingRelay::passOn));
        QObject::connect(link->server, &QTcpSocket::readyRead, m_context, [weak] {
            if (const std::shared_ptr<Link> alive = weak.lock())
                alive->client->write(alive->server->readAll());
        });
        // A client that gives up takes its held requests with it; a server
        // that closes has said all it will.
        QObject::connect(client, &QTcpSocket::disconnected, m_context, [this, weak] {
            if (const std::shared_ptr<Link> alive = weak.lock()) {
                alive->server->abort();
                forget(alive.get());
            }
        });
        QObject::connect(link->server, &QTcpSocket::disconnected, m_context, [this, weak] {
            if (const std::shared_ptr<Link> alive = weak.lock()) {
                alive->client->write(alive->server->readAll());
                alive->client->disconnectFromHost();
                forget(alive.get());
            }
        });
        link->server->connectToHost(QHostAddress::LocalHost, m_serverPort);
        readClient(link);
    }
}

void HoldingRelay::readClient(const std::shared_ptr<Link>& link)
{
    link->unread += link->client->readAll();
    takeRequests(*link);
    passOn(link);
}

void HoldingRelay::takeRequests(Link& link)
{
    for (;;) {
        const qsizetype headEnd = link.unread.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = link.unread.left(headEnd + 4);
        const qsizetype whole = head.size() + headerValue(head, "Content-Length").toLongLong();
        if (link.unread.size() < whole)
            return;
        m_received << head.left(head.indexOf("\r\n")) + ' ' + link.unread.mid(head.size(), whole - head.size());
        link.held.append({ link.unread.left(whole), QDeadlineTimer(m_holdMs) });
        link.unread.remove(0, whole);
    }
}

void HoldingRelay::passOn(const std::shared_ptr<Link>& link)
{
    if (m_dropping && !link->held.isEmpty() && waitsAtGate(link->held.first().bytes)) {
        drop(link);
        return;
    }
    if (link->server->state() != QAbstractSocket::ConnectedState)
        return;
    const auto free = [this, &link] { return !link->held.isEmpty() && !waitsAtGate(link->held.first().bytes); };
    while (free() && link->held.first().due.hasExpired())
        link->server->write(link->held.takeFirst().bytes);
    if (free())
        link->timer->start(int(std::max<qint64>(0, link->held.first().due.remainingTime())));
}

void HoldingRelay::forget(const Link* link)
{
    const auto found = std::find_if(m_links.begin(), m_links.end(),
        [link](const std::shared_ptr<Link>& kept) { return kept.get() == link; });
    if (found == m_links.end())
        return;
    const std::shared_ptr<Link> gone = *found;
    m_links.erase(found);
    gone->timer->stop();
    for (QObject* piece : { static_cast<QObject*>(gone->client), static_cast<QObject*>(gone->server),
             static_cast<QObject*>(gone->timer) })
        piece->deleteLater();
}
