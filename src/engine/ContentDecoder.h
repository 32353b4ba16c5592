#pragma once
// Undoes the content coding of an HTTP answer's body. The app asks every
// server for its answers as they are (PlainAnswerNetwork), so that the
// network stack checks each body against its length or its closing chunk;
// a server that compresses all the same (Content-Encoding gzip, x-gzip or
// deflate) has its body decoded here, piece by piece as it arrives, or whole.
// What comes out is handed on in pieces of at most kPieceSize bytes as it is
// decoded, so a taker that stores each piece at once (a download's file)
// never holds more than one of them, however far the body inflates.
//
// A coded body is read only when its coded stream ends exactly where the
// body ends: a stream cut short, a corrupt one, bytes after its end that
// are not another gzip member, a registered compression not read here (br,
// zstd, compress and the rest of IANA's content codings) and two codings
// laid one on another are failures, as a cut answer is. So is a body that
// decodes to more than the limit the decoder is given, and one that Qt's
// own decoder would have refused as a decompression bomb (past 10 MiB
// decoded, more than 40 times the coded bytes read). A body with no coding
// passes unchanged, still held by the network stack to its length or its
// closing chunk: no label, "identity", and any label that names no content
// coding at all ("none", a charset sent in the wrong header), which servers
// write for a plain body. So does an empty body, which has no stream to end.
// A label is read by its token alone, in any case: what follows a ";" is
// parameters, so "gzip;q=1" is gzip and "br;x=1" is br.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <limits>
#include <memory>

class ContentDecoder {
public:
    static constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();
    // The most decoded bytes handed on at a time.
    static constexpr qsizetype kPieceSize = 64 * 1024;
    // Qt's decompressed-size safety check (QNetworkRequest's default): once
    // more than this many bytes are decoded, a body decoded to more than
    // kMaxRatio times its coded bytes is taken for a bomb.
    static constexpr qint64 kBombCheckThreshold = 10 * 1024 * 1024;
    static constexpr qint64 kMaxRatio = 40;

    // Takes the next piece of decoded bytes; false when it could not, which
    // fails the decoding.
    using Sink = std::function<bool(QByteArrayView)>;

    // A decoder for the value of an answer's Content-Encoding header, which
    // lets through at most `limit` decoded bytes.
    explicit ContentDecoder(const QByteArray& contentEncoding, qint64 limit = kNoLimit);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // Decodes the next piece of the body, handing what comes out to `sink`
    // as it comes; false once failed.
    bool decode(QByteArrayView coded, const Sink& sink);
    // The decoded bytes of the next piece of the body, together; nothing once failed.
    QByteArray decode(const QByteArray& coded);
    // Whether the body, now over, was whole and read: the stream ended with it.
    bool finish();
    bool hasFailed() const { return !m_error.isNull(); }
    // Whether the body goes on as it came, so that its decoded length is its length.
    bool passesAsItIs() const { return m_coding == Coding::Identity; }
    // What went wrong, in the network stack's words (for the log).
    const QString& errorString() const { return m_error; }

private:
    enum class Coding { Identity, Gzip, Deflate, Unreadable };
    struct Stream;

    static Coding codingOf(const QByteArray& contentEncoding);
    static Coding codingNamed(const QByteArray& label);
    // Whether a body with no coding may go on as it is: counted, not failed.
    bool passes(QByteArrayView plain);
    bool deflateOpened(QByteArrayView coded, const Sink& sink);
    bool startStream(int windowBits);
    bool inflated(QByteArrayView input, int windowBits, const Sink& sink);
    bool countedOut(qsizetype bytes);
    bool withinRatio();
    bool handedOn(const Sink& sink, QByteArrayView piece);
    bool handedOnInPieces(const Sink& sink, QByteArrayView bytes);
    void fail(const QString& why);

    QByteArray m_codingName;
    Coding m_coding = Coding::Identity;
    qint64 m_limit = kNoLimit;
    qint64 m_decoded = 0;
    // The coded bytes the streams have read, for the bomb check.
    qint64 m_consumed = 0;
    bool m_sawBytes = false;
    // The first byte of a deflate body, held until the second tells its wrapper.
    QByteArray m_pending;
    std::unique_ptr<Stream> m_stream;
    // A stream has ended; only another gzip member may follow.
    bool m_streamEnded = false;
    QString m_error;
};
