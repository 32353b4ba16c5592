#pragma once
// A relay on 127.0.0.1 in front of a loopback HTTP server, as the road to a
// portal across the country is: every request it receives is passed on only
// once it has been held a while, so its answer comes that much later. While
// the test closes the gate, requests wait there besides (however long a busy
// machine takes to make the clicks of a test), and go on, each once its own
// hold is over, when the gate opens again. A request whose client gives up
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

    // Requests wait at the gate until it opens; it starts open.
    void closeGate();
    void openGate();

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

    quint16 m_serverPort = 0;
    int m_holdMs = 0;
    bool m_gateOpen = true;
    QObject* m_context = nullptr;
    QTcpServer* m_listener = nullptr;
    quint16 m_port = 0;
    QList<QByteArray> m_received;
    QList<std::shared_ptr<Link>> m_links;
};
