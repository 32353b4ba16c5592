#pragma once
// Undoes the content coding of an HTTP answer's body. The app asks every
// server for its answers as they are (PlainAnswerNetwork), so that the
// network stack checks each body against its length or its closing chunk;
// a server that compresses all the same (Content-Encoding gzip, x-gzip or
// deflate) has its body decoded here, piece by piece as it arrives, or whole.
//
// A coded body is read only when its coded stream ends exactly where the
// body ends: a stream cut short, a corrupt one, bytes after its end that
// are not another gzip member, and a coding not known here are failures,
// as a cut answer is. So is a body that decodes to more than the limit the
// decoder is given. A body with no coding (or "identity") passes unchanged;
// so does an empty body, which has no stream to end.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <limits>
#include <memory>
#include <optional>

class ContentDecoder {
public:
    static constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();

    // A decoder for the value of an answer's Content-Encoding header, which
    // lets through at most `limit` decoded bytes.
    explicit ContentDecoder(const QByteArray& contentEncoding, qint64 limit = kNoLimit);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // The decoded bytes of the next piece of the body; nothing once failed.
    QByteArray decode(const QByteArray& coded);
    // Whether the body, now over, was whole and read: the stream ended with it.
    bool finish();
    bool hasFailed() const { return !m_error.isNull(); }
    // What went wrong, in the network stack's words (for the log).
    const QString& errorString() const { return m_error; }

    // The whole body decoded; none when it does not decode whole.
    static std::optional<QByteArray> decodeWhole(const QByteArray& contentEncoding, const QByteArray& body,
        qint64 limit = kNoLimit, QString* error = nullptr);

private:
    enum class Coding { Identity, Gzip, Deflate, Unknown };
    struct Stream;

    static Coding codingOf(const QByteArray& contentEncoding);
    bool startStream(int windowBits);
    QByteArray inflated(QByteArrayView input, int windowBits);
    bool countedOut(qsizetype bytes);
    void fail(const QString& why);

    QByteArray m_codingName;
    Coding m_coding = Coding::Identity;
    qint64 m_limit = kNoLimit;
    qint64 m_decoded = 0;
    bool m_sawBytes = false;
    // The first byte of a deflate body, held until the second tells its wrapper.
    QByteArray m_pending;
    std::unique_ptr<Stream> m_stream;
    // A stream has ended; only another gzip member may follow.
    bool m_streamEnded = false;
    QString m_error;
};
