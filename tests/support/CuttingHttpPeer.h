#pragma once
// An HTTP peer on 127.0.0.1 for the tests of answers that stop short: it
// answers every request with one body, framed by a Content-Length or sent in
// chunks, either whole or cut. A whole answer leaves the connection open, so
// a reader must find the end in the framing, never in the close. A cut answer
// sends only the first part and holds the connection until the test ends it,
// with an orderly close (FIN) or a reset (RST), as a server that fails or a
// network that drops the connection would.
//
// It runs on the test's own loop.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

class CuttingHttpPeer {
public:
    enum class Answer {
        WholeWithLength,        // Content-Length and the whole body
        WholeChunked,           // every chunk and the closing chunk
        ChunkedCutAfterChunks,  // the whole chunks of the first half, no closing chunk
        ChunkedCutInsideChunk,  // those, then the head and half the data of the next chunk
        LengthCutShort,         // the whole body's Content-Length, the first half of the body
        // The first request: every chunk and the closing chunk, with
        // "Accept-Ranges: bytes". Each later one: the range it asks for, with
        // a Content-Length (206).
        ChunkedThenRanges,
    };
    enum class Close { Fin, Reset };

    // The body goes out in chunks of this many bytes.
    static constexpr qsizetype kChunkBytes = 1000;

    CuttingHttpPeer(QByteArray body, QByteArray contentType, Answer answer);
    CuttingHttpPeer(const CuttingHttpPeer&) = delete;
    CuttingHttpPeer& operator=(const CuttingHttpPeer&) = delete;

    // "http://127.0.0.1:<port>" followed by the path; every path gets the body.
    QString url(const QString& path) const;
    // How many requests have come.
    int requestCount() const { return m_requests; }

    // Ends every connection. A reset waits first until the reader's side has
    // taken all the peer wrote (a connection where it never does stays open),
    // so that the reset cuts where the answer was cut rather than dropping
    // bytes still on their way.
    void cut(Close close);

private:
    void accept();
    void answer(QTcpSocket* socket, const QByteArray& request);
    QByteArray head() const;
    QByteArray range(const QByteArray& request) const;
    QByteArray chunked(qsizetype length) const;
    static bool delivered(QTcpSocket* socket);

    const QByteArray m_body;
    const QByteArray m_contentType;
    const Answer m_answer;
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    int m_requests = 0;
};
