#pragma once
// The body of a request, which the network stack can read once only.
//
// When a connection closes before any answer has come, Qt 6.4 sends the
// request again on a new connection, up to three more times, rewinding its
// body for each. A request that carries a body may change something on the
// server (a bill paid, a form sent), and a server that read it and then
// closed may have done so already: the resident asked once. A body that
// cannot be rewound stops that at the first attempt: Qt fails the request
// (ContentReSendError), which the app tells as a failed connection, and the
// resident may ask again.

#include <QByteArray>
#include <QIODevice>

class OnceSentBody : public QIODevice {
    Q_OBJECT
public:
    // Opened for reading; the stack takes it as random access with its size
    // known, so it reads the bytes as they go out rather than copying them.
    explicit OnceSentBody(QByteArray bytes, QObject* parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    // Once any byte has been read, the body goes nowhere but on.
    bool seek(qint64 position) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_offset = 0;
    bool m_readFrom = false;
};
