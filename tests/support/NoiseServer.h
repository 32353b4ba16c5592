#pragma once
// A loopback HTTP server that answers every request with one long body of
// noise, made piece by piece as it goes out: a body of hundreds of MiB costs
// the test's process one piece, so that a test can measure the memory of the
// side that reads it. It serves from a thread of its own with blocking
// sockets, as fast as the reader takes the bytes, the way a server in another
// process at loopback speed does, and whatever the test's loop is doing (the
// image fetch blocks it).
//
// The body goes with its length or without one (it then ends with the
// connection), plain or as one gzip member of stored deflate blocks under
// "Content-Encoding: gzip": noise does not compress, and stored blocks give
// the coded length before a byte is sent. The answer closes its connection.
// The server can also hold the body after the head until the reader closes
// the connection, to tell a reader that refuses the answer at its head.

#include <QByteArray>

#include <atomic>
#include <memory>
#include <thread>

class NoiseServer {
public:
    enum class Framing { WithLength, WithoutLength };
    enum class Coding { Plain, Gzip };

    struct Answer {
        qint64 bodySize = 0;  // the noise's bytes, before any coding
        Framing framing = Framing::WithoutLength;
        Coding coding = Coding::Plain;
        QByteArray contentType = "application/octet-stream";
        // When > 0: after the head, the body waits this long for the reader
        // to close the connection before it goes out.
        int holdBodyMs = 0;
    };

    // The same noise as every body carries, from its first byte on.
    class Noise {
    public:
        void fill(char* into, qsizetype size);

    private:
        quint64 m_state = 0x9E3779B97F4A7C15ull;
        quint64 m_word = 0;
        int m_left = 0;  // bytes of m_word not yet handed out
    };

    explicit NoiseServer(const Answer& answer);
    ~NoiseServer();
    NoiseServer(const NoiseServer&) = delete;
    NoiseServer& operator=(const NoiseServer&) = delete;

    // "http://127.0.0.1:<port>" followed by the path.
    QByteArray url(const QByteArray& path = "/") const;
    // The bytes of the body as sent (coded, when it is), its length.
    qint64 codedSize() const;

    // Requests read so far.
    int requestCount() const { return m_requests; }
    // Whether the reader closed the connection while its body was held.
    bool readerClosedDuringHold() const { return m_closedDuringHold; }
    // Whether a whole body went out (and its connection was ended).
    bool sentWholeBody() const { return m_sentWhole; }

private:
    void serve();
    void answer(int socket);
    bool sendBody(int socket);
    bool sendAll(int socket, const char* bytes, qsizetype size);
    // Waits until the reader closes the connection, or the time is up; true when it closed.
    bool readerCloses(int socket, int withinMs);

    Answer m_answer;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::atomic<int> m_requests { 0 };
    std::atomic<bool> m_closedDuringHold { false };
    std::atomic<bool> m_sentWhole { false };
    std::thread m_thread;
};
