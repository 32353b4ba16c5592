// The listening socket in front of Qt's HTTP server. Qt's server reads a
// whole request into memory before anyone sees it, whatever its length, and
// keeps a connection for as long as the client likes. This server hands each
// connection to it with a ConnectionGuard that reads the bytes as they arrive,
// before Qt's parser does, and refuses a request whose header or body passes
// its limit, a request that takes too long to arrive and a connection that
// stays idle too long, and closes a connection after the answer to a request
// that asks for its end. It keeps no more than a bounded number of connections
// open: one more is closed as soon as it comes.
#pragma once

#include <QTcpServer>

#include <chrono>

class GuardedTcpServer : public QTcpServer {
    Q_OBJECT

public:
    struct Limits {
        // The request line and the header fields, with their line ends.
        qsizetype maxHeaderBytes = 16 * 1024;
        qsizetype maxBodyBytes = 64 * 1024;
        // A connection that receives and sends nothing for this long is closed.
        std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
        // A request, header and body, must have arrived whole this long after
        // its first byte.
        std::chrono::milliseconds requestTimeout = std::chrono::seconds(30);
        // The connections open at once; one more is closed as it comes.
        int maxConnections = 100;
        // While a connection's answers not yet sent pass this, its next
        // requests wait unread.
        qint64 maxUnsentBytes = 1024 * 1024;
    };

    explicit GuardedTcpServer(const Limits& limits, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    Limits m_limits;
    int m_open = 0;
};
