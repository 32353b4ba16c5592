#pragma once
// A relay on 127.0.0.1 in front of a loopback HTTP server, as the road to a
// portal across the country is: every request it receives is passed on only
// once it has been held a while, so its answer comes that much later. While
// the test closes the gate, requests wait there besides (however long a busy
// machine takes to make the clicks of a test), and go on, each once its own
// hold is over, when the gate opens again; or they are dropped there, their
// connections closed, as when the road goes down. A gate closed for one kind
// of request holds those alone (and, as HTTP/1.1 keeps a connection's order,
// what follows them on their connection). A request whose client gives up
// while it is held never reaches the server.
//
// It keeps what it received: each request's line ("POST /MobileService.asmx
// HTTP/1.1") and its body, where a SOAP call names its method. It runs on the
// caller's loop, as the server behind it may too.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QObject;
class QTcpServer;

class HoldingRelay {
public:
    HoldingRelay(quint16 serverPort, int holdMs);
    ~HoldingRelay();
    HoldingRelay(const HoldingRelay&) = delete;
    HoldingRelay& operator=(const HoldingRelay&) = delete;

    quint16 port() const { return m_port; }
    // "127.0.0.1:<port>".
    QString address() const;

    // Requests wait at the gate until it opens; it starts open. Closed for a
    // text, it holds only the requests whose line holds it.
    void closeGate(const QByteArray& forLine = {});
    void openGate();
    // The connections of the requests waiting at the gate close, unanswered,
    // and so do those of the requests that come to it (a client's retry
    // among them) until it opens again.
    void dropAtGate();

    // The requests received whose line or body holds `text`.
    int received(const QByteArray& text) const;
    // Every request received, as its line and its body.
    QList<QByteArray> receivedRequests() const { return m_received; }

private:
    struct Link;
    void accept();
    void readClient(const std::shared_ptr<Link>& link);
    // Takes the whole requests at the front of what the client sent.
    void takeRequests(Link& link);
    void passOn(const std::shared_ptr<Link>& link);
    void forget(const Link* link);
    bool waitsAtGate(const QByteArray& request) const;
    void drop(const std::shared_ptr<Link>& link);

    quint16 m_serverPort = 0;
    int m_holdMs = 0;
    bool m_gateOpen = true;
    QByteArray m_gateFor;
    bool m_dropping = false;
    QObject* m_context = nullptr;
    QTcpServer* m_listener = nullptr;
    quint16 m_port = 0;
    QList<QByteArray> m_received;
    QList<std::shared_ptr<Link>> m_links;
};
