#pragma once
// A forward HTTP proxy on 127.0.0.1 for tests, set up as such proxies usually
// are: it relays plain http requests written in absolute form ("GET
// http://host:port/path HTTP/1.1") and refuses a CONNECT (or any request in
// another form) with 400. It resolves host names from a table of its own, to
// ports on 127.0.0.1: a request that reaches a server by one of those names
// went through the proxy, as no one else can resolve them. A name it does not
// know gets 502. Asked to, it wants credentials as well (407 until it has them).
//
// The proxy passes the server's answer on byte for byte and closes the
// client's connection once the server has ended its own. It answers from a
// thread of its own, so code under test may block the main thread meanwhile.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

class QObject;
class QTcpServer;
class QThread;

class LoopbackForwardProxy {
public:
    LoopbackForwardProxy();
    ~LoopbackForwardProxy();
    LoopbackForwardProxy(const LoopbackForwardProxy&) = delete;
    LoopbackForwardProxy& operator=(const LoopbackForwardProxy&) = delete;

    quint16 port() const;
    // "http://127.0.0.1:<port>", as a proxy variable names it.
    QString url() const;
    // Requests for `name` go to 127.0.0.1:`port`.
    void addHost(const QString& name, quint16 port);

    // The request lines relayed, as the client wrote them ("GET http://...").
    QList<QByteArray> relayed() const;
    // The request lines refused (CONNECT and the like) or not resolved.
    QList<QByteArray> refused() const;

    // From now on a request without credentials gets 407 and a Basic
    // challenge, as from a proxy that wants its user's name and password.
    void askForCredentials();
    // The Proxy-Authorization values that came, one for each request that carried one.
    QList<QByteArray> credentials() const;

private:
    struct Tunnel;
    void accept();
    void readClient(const std::shared_ptr<Tunnel>& tunnel);
    bool relayNextRequest(const std::shared_ptr<Tunnel>& tunnel);
    void refuse(Tunnel& tunnel, const QByteArray& requestLine, const QByteArray& status);
    void openUpstream(const std::shared_ptr<Tunnel>& tunnel, quint16 port);
    void forget(const Tunnel* tunnel);

    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;     // lives on the proxy's thread
    QTcpServer* m_server = nullptr;   // made and destroyed on the proxy's thread
    quint16 m_port = 0;
    mutable QMutex m_lock;            // guards the table, the record and the credentials
    QHash<QString, quint16> m_hosts;
    QList<QByteArray> m_relayed;
    QList<QByteArray> m_refused;
    bool m_asksForCredentials = false;
    QList<QByteArray> m_credentials;
    QList<std::shared_ptr<Tunnel>> m_tunnels;  // touched on the proxy's thread only
};
