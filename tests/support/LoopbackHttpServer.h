#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests that need a real peer: it
// records every request exactly as it arrived (method, target, headers in
// order, body, raw bytes) and answers from a table of canned responses keyed
// by path. It runs on the test's own loop; nothing here blocks.
//
// A canned response can be preceded by informational heads (1xx: 103 Early
// Hints, 102 Processing), in the same write or a moment before it, as real
// servers send them over HTTP/1.1.
//
// A canned response can also misbehave on purpose: come late, hold part of
// its body until the test releases it, announce no length and close, close without
// answering, never answer at all, or be cut: only its first bytes go out and
// the connection then ends, closed (FIN) or reset (RST), at once, a moment
// later, or only when the test ends it. Its body can go gzipped, as a web
// server sends it when the request allows it, or whatever the request says,
// and its Content-Encoding can name any label, whatever the body is.
//
// Like a server in front of many clients, it can limit the connections a
// client holds at once, answering past the limit with 503 as nginx's
// limit_conn does, and it tells the most connections it has seen open at
// once. It can also close a kept-alive connection that stood idle, as web
// servers do, and be slow about it, as a busy one is.
//
// By default the server lives on the calling thread's loop. A server made
// with OwnThread answers from a thread of its own, for code under test that
// blocks the main thread while it waits for an answer.
//
// A server made with Https speaks TLS, with a certificate for 127.0.0.1 that
// openssl makes for it alone, in a folder of its own. While the server lives
// the process trusts that certificate (the default TLS configuration holds it
// beside the others), so the app's network stacks reach the server with their
// checks on; the trust goes with the server.

#include "Waits.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QMutex>

#include <functional>
#include <memory>

class QObject;
class QTcpServer;
class QTcpSocket;
class QThread;

class LoopbackHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target;      // as written in the request line, query included
        QByteArray version;
        QList<QPair<QByteArray, QByteArray>> headers;  // in arrival order, repeats kept
        QByteArray body;
        QByteArray raw;         // request line, headers and body as received
        int connection = 0;     // the connection it came on: 1 for the first accepted, and so on

        QByteArray path() const;
        QByteArray query() const;   // after the first "?", empty when none
        // The first header of that name (case-insensitive); null when absent.
        QByteArray header(const QByteArray& name) const;
        int headerCount(const QByteArray& name) const;
    };

    enum class Behaviour {
        Answer,             // status line, headers, Content-Length, body
        AnswerWithoutLength, // no Content-Length: the body ends when the connection closes
        AnswerChunked,      // Transfer-Encoding: chunked, chunks of chunkSize, then the zero-size chunk
        CloseWithoutAnswer, // read the request, then close the connection
        NeverAnswer,        // read the request and keep the connection open, silent
    };

    // Whether the body goes gzipped, with "Content-Encoding: gzip".
    enum class Compression {
        None,
        WhenAllowed,  // when the request's Accept-Encoding allows gzip, as web servers do
        Always,       // whatever the request asks for, "identity" included
    };

    // How a cut answer's connection ends once its bytes are out.
    enum class Ending {
        Close,  // an orderly close (FIN)
        Reset,  // a reset (RST): SO_LINGER 0, then abort
        Held,   // not yet: it stays open until endCutConnections() closes or resets it
    };

    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        Behaviour behaviour = Behaviour::Answer;
        // When >= 0: send only this many body bytes until releaseHeldBodies().
        qsizetype holdAfter = -1;
        // When > 0: the answer goes out this long after the request came, from
        // the server's loop (a slow server, for code that blocks while it
        // waits); a later request on the same connection is answered after it.
        int delayMs = 0;
        // For AnswerChunked: the size of every chunk but the last.
        qsizetype chunkSize = 4096;
        // When >= 0: only this many body bytes go out, then the connection ends
        // as cutEnding says. A chunked body goes out in whole chunks up to that
        // count, and a chunk cut part way when the count falls inside one, never
        // with its closing chunk. Answers with a length or chunked leave the
        // connection open, so a cut answer can follow a whole one on a
        // connection the client reuses. holdAfter applies to neither a cut nor
        // a chunked answer.
        qsizetype cutAfter = -1;
        Ending cutEnding = Ending::Close;
        // When > 0: a cut answer's connection ends this long after its bytes
        // went out (a server that stalls, then dies), not at once. A held one
        // waits for the test all the same.
        int cutEndsAfterMs = 0;
        // The body's length, its chunks, holdAfter and cutAfter count the
        // bytes as sent, gzipped when this gzips them.
        Compression compression = Compression::None;
        // When not null: the Content-Encoding the answer names, whatever its
        // body is, in place of the "gzip" of a gzipped one ("none" on a plain
        // body, "br" on one the client cannot read, "NONE, GZIP" on a gzipped one).
        QByteArray contentEncoding = {};
        // Informational heads that go before the answer, each its status
        // line's code and reason and any header lines, as written
        // ("103 Early Hints\r\nLink: </a.css>; rel=preload"): in the same
        // write as the answer, or, when answerAfterInterimMs > 0, that long
        // before it, so that the client reads them on their own.
        QList<QByteArray> interimHeads = {};
        int answerAfterInterimMs = 0;
        // When > 0 (an answer with a length): the body goes out dripBytes at
        // a time, one piece every dripEveryMs, as a slow link brings a file.
        int dripEveryMs = 0;
        qsizetype dripBytes = 1;

        static Response text(const QByteArray& body, int status = 200,
                             const QByteArray& contentType = "text/plain; charset=utf-8");
        static Response bytes(const QByteArray& body, const QByteArray& contentType);
        // A 302 to `location`, with a short body.
        static Response redirectTo(const QByteArray& location);
    };

    // The bytes as one gzip member.
    static QByteArray gzip(const QByteArray& bytes);
    // The bytes deflated with zlib's window bits: 15 a zlib stream, -15 bare
    // deflate, 16 + 15 a gzip member.
    static QByteArray deflated(const QByteArray& bytes, int windowBits);
    // `count` zero bytes as one gzip member, deflated from one small buffer
    // over and over: a bomb of any size costs only its coded bytes.
    static QByteArray gzippedZeros(qint64 count);

    enum class Threading { CallerThread, OwnThread };
    enum class Scheme { Http, Https };

    explicit LoopbackHttpServer(Threading threading = Threading::CallerThread);
    // A server on another address of this machine than 127.0.0.1 (given as
    // text, "192.0.2.7"), for a client that must not take it for loopback.
    LoopbackHttpServer(Threading threading, const QString& address);
    // A server on 127.0.0.1 that speaks `scheme`; an https one that could not
    // make its certificate does not listen.
    LoopbackHttpServer(Threading threading, Scheme scheme);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>" (or the address it listens on, or https for a
    // server that speaks it) followed by the path (which may carry a query).
    QString url(const QString& pathAndQuery = QStringLiteral("/")) const;
    // A URL on 127.0.0.1 at a port that nobody listens on.
    static QString refusingUrl(const QString& pathAndQuery = QStringLiteral("/"));

    // The answer for requests whose path (target without its query) is `path`.
    void setResponse(const QByteArray& path, const Response& response);
    // The answer for every path without an entry; 404 "not found" unless set.
    void setDefaultResponse(const Response& response);
    // Redirects in a row: "<prefix>/<n>" is a 302 to "<prefix>/<n - 1>" for
    // every n from 1 to `length`, and "<prefix>/0" is `end`. A request for
    // "<prefix>/<n>" meets n redirects in a row before its answer.
    void setRedirectRun(const QByteArray& prefix, int length, const Response& end);
    // Decides the answer per request; it takes precedence over the table.
    void setHandler(std::function<Response(const Request&)> handler);

    // At most `limit` connections open at once: every request that comes on a
    // connection made while that many were open is answered "503 Service
    // Temporarily Unavailable", and the connection closed.
    void setConnectionLimit(int limit);
    // The most connections open at once so far, counted as each is made: a
    // connection the client has closed counts no more, though the server has
    // not read its close yet.
    int mostConnectionsAtOnce() const;
    // A connection that stands idle for `idleMs` (no request begun since it
    // was made or since its last answer went out) is closed. When `lagMs` > 0
    // the server decides at `idleMs` but closes only `lagMs` later, reading
    // nothing more meanwhile: a request that comes in that window is never
    // answered, as on a server whose close has not reached the client yet.
    void setIdleClose(int idleMs, int lagMs = 0);

    QList<Request> requests() const;
    int requestCount() const;
    // The latest request; an empty one when none has come.
    Request lastRequest() const;
    void clearRequests();
    // Runs the loop until `count` requests have arrived or the time is up.
    bool waitForRequests(int count, int timeoutMs = kComesWithinMs) const;

    // Sends the rest of every body held back by Response::holdAfter.
    void releaseHeldBodies();
    // The bodies held back whose connection is still open (the client has
    // not dropped it).
    int heldBodyCount() const;
    // Drops every open connection (silent ones included).
    void closeAllConnections();
    // Ends, with `ending` (Close or Reset), every connection whose cut answer
    // is held open. A reset first waits, on the caller's loop, until the
    // reader's side has taken all the server wrote (a connection where it
    // never does stays open), so that the reset cuts where the answer was cut
    // rather than dropping bytes still on their way.
    void endCutConnections(Ending ending);

private:
    struct Connection;
    struct Tls;
    void start(Threading threading);
    // Makes the certificate and trusts it, as far as it can.
    void makeTls();
    // Runs `work` on the server's thread and waits for it.
    void onServerThread(const std::function<void()>& work) const;
    void startListening();
    void closeConnections();
    void accept();
    void readFrom(const std::shared_ptr<Connection>& connection);
    bool takeRequest(Connection& connection);
    Response responseFor(const Request& request) const;
    // The response as it goes out for the request: gzipped or not, and labelled.
    static Response compressedFor(Response response, const Request& request);
    void answer(Connection& connection, const Response& response);
    // Writes the body a piece at a time (Response::dripEveryMs).
    void drip(QTcpSocket* socket, const QByteArray& rest, qsizetype pieceBytes, int everyMs);
    // Ends the connection once everything written to it has gone out.
    static void endWhenWritten(QTcpSocket* socket, Ending ending);
    // Everything written has left the server and reached the reader's side.
    static bool taken(const QTcpSocket* socket);
    void forget(QTcpSocket* socket);
    // The open connections the client has not closed.
    int openConnections() const;
    void armIdleClose(Connection& connection);

    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;     // lives on the server's thread
    QTcpServer* m_server = nullptr;   // made and destroyed on the server's thread
    std::unique_ptr<Tls> m_tls;       // an https server's certificate; null for http
    QString m_address = QStringLiteral("127.0.0.1");
    quint16 m_port = 0;
    mutable QMutex m_lock;            // guards the table, the handler and the record
    QHash<QByteArray, Response> m_responses;
    Response m_defaultResponse = Response::text("not found", 404);
    std::function<Response(const Request&)> m_handler;
    QList<Request> m_requests;
    QList<std::shared_ptr<Connection>> m_connections;
    int m_acceptedConnections = 0;
    // Read and written on the server's thread.
    int m_connectionLimit = 0;        // 0: none
    int m_mostConnectionsAtOnce = 0;
    int m_idleCloseMs = 0;            // 0: kept open
    int m_idleCloseLagMs = 0;
};
