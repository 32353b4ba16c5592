#include "engine/ContentDecoder.h"

#include <QList>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace {

// zlib's window sizes: with 32 added it reads a gzip or a zlib wrapper,
// whichever the stream has; with 16 only gzip; negative, no wrapper at all.
constexpr int kGzipOrZlib = 32 + MAX_WBITS;
constexpr int kGzipOnly = 16 + MAX_WBITS;
constexpr int kRawDeflate = -MAX_WBITS;

// Whether two bytes open a gzip member or a zlib stream (RFC 1952, RFC 1950).
bool opensAWrapper(const QByteArray& first)
{
    const auto cmf = quint8(first.at(0));
    const auto flg = quint8(first.at(1));
    const bool gzip = cmf == 0x1f && flg == 0x8b;
    const bool zlib = (cmf & 0x0f) == Z_DEFLATED && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
    return gzip || zlib;
}

} // namespace

struct ContentDecoder::Stream {
    z_stream z {};
    bool open = false;

    ~Stream()
    {
        if (open)
            inflateEnd(&z);
    }
};

ContentDecoder::ContentDecoder(const QByteArray& contentEncoding, qint64 limit)
    : m_codingName(contentEncoding)
    , m_coding(codingOf(contentEncoding))
    , m_limit(limit)
{
}

ContentDecoder::~ContentDecoder() = default;

// One coding, with the labels that name none dropping out of the list.
// Codings laid one on another are not read here. A label names its coding
// by its token: parameters after a ";" (which no content coding takes) do
// not hide a gzip body behind a label that would otherwise pass it as plain.
ContentDecoder::Coding ContentDecoder::codingOf(const QByteArray& contentEncoding)
{
    QList<Coding> codings;
    for (const QByteArray& part : contentEncoding.split(',')) {
        const qsizetype parameters = part.indexOf(';');
        const Coding coding = codingNamed(part.left(parameters < 0 ? part.size() : parameters).trimmed().toLower());
        if (coding != Coding::Identity)
            codings.append(coding);
    }
    if (codings.isEmpty())
        return Coding::Identity;
    return codings.size() == 1 ? codings.first() : Coding::Unreadable;
}

// A label, in lower case. Only a registered content coding changes the
// body: servers that send a plain body write "none" or a charset here too,
// and such a body is read as it is, as curl reads it.
ContentDecoder::Coding ContentDecoder::codingNamed(const QByteArray& label)
{
    if (label == "gzip" || label == "x-gzip")
        return Coding::Gzip;
    if (label == "deflate")
        return Coding::Deflate;
    // The rest of IANA's HTTP Content Coding Registry, "identity" aside.
    static const QByteArrayView unread[] = { "aes128gcm", "br", "compress", "dcb", "dcz", "exi", "pack200-gzip",
        "x-compress", "zstd" };
    const bool registered = std::find(std::begin(unread), std::end(unread), QByteArrayView(label)) != std::end(unread);
    return registered ? Coding::Unreadable : Coding::Identity;
}

void ContentDecoder::fail(const QString& why)
{
    if (m_error.isNull())
        m_error = why;
    m_stream.reset();
    m_pending.clear();
}

bool ContentDecoder::startStream(int windowBits)
{
    m_stream = std::make_unique<Stream>();
    if (inflateInit2(&m_stream->z, windowBits) != Z_OK) {
        fail(QStringLiteral("The decompressor could not be set up."));
        return false;
    }
    m_stream->open = true;
    return true;
}

QByteArray ContentDecoder::decode(const QByteArray& coded)
{
    // A body with no coding goes back as it came, without a copy.
    if (m_coding == Coding::Identity)
        return passes(coded) ? coded : QByteArray();
    QByteArray out;
    const bool read = decode(coded, [&out](QByteArrayView piece) {
        out.append(piece);
        return true;
    });
    return read ? out : QByteArray();
}

bool ContentDecoder::decode(QByteArrayView coded, const Sink& sink)
{
    if (m_coding == Coding::Identity)
        return passes(coded) && handedOnInPieces(sink, coded);
    if (hasFailed())
        return false;
    if (coded.isEmpty())
        return true;
    m_sawBytes = true;
    if (m_coding == Coding::Unreadable) {
        fail(QStringLiteral("The answer's content coding is not one the app reads: ") + QString::fromLatin1(m_codingName));
        return false;
    }
    if (m_coding == Coding::Deflate && !m_streamEnded && !m_stream)
        return deflateOpened(coded, sink);
    return inflated(coded, kGzipOrZlib, sink);
}

bool ContentDecoder::passes(QByteArrayView plain)
{
    return !hasFailed() && countedOut(plain.size());
}

// A "deflate" body is meant to carry a zlib wrapper, but servers have long
// sent it bare: its first two bytes tell which, so a first byte that comes
// alone waits for the second.
bool ContentDecoder::deflateOpened(QByteArrayView coded, const Sink& sink)
{
    QByteArray opening = m_pending;
    opening.append(coded.first(std::min<qsizetype>(coded.size(), 2 - m_pending.size())));
    if (opening.size() < 2) {
        m_pending = opening;
        return true;
    }
    const int windowBits = opensAWrapper(opening) ? kGzipOrZlib : kRawDeflate;
    const QByteArray held = std::exchange(m_pending, QByteArray());
    return inflated(held, windowBits, sink) && inflated(coded, windowBits, sink);
}

// Runs `input` through the stream, opening one with `windowBits` when none is
// open, and hands on each buffer of output as it fills. Once a stream has
// ended, only a gzip member may follow it.
bool ContentDecoder::inflated(QByteArrayView input, int windowBits, const Sink& sink)
{
    std::array<char, kPieceSize> buffer;
    // zlib counts its input in 32 bits, so a larger body goes in slices.
    constexpr qsizetype kSlice = qsizetype(1) << 30;
    for (qsizetype at = 0; at < input.size(); at += kSlice) {
        const QByteArrayView slice = input.sliced(at, std::min(kSlice, input.size() - at));
        auto* next = reinterpret_cast<Bytef*>(const_cast<char*>(slice.data()));  // zlib only reads it
        uInt left = uInt(slice.size());
        bool outputFull = false;
        while (left > 0 || (outputFull && m_stream)) {
            if (!m_stream && !startStream(m_streamEnded ? kGzipOnly : windowBits))
                return false;
            z_stream& z = m_stream->z;
            z.next_in = next;
            z.avail_in = left;
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            const int status = inflate(&z, Z_NO_FLUSH);
            m_consumed += left - z.avail_in;
            next = z.next_in;
            left = z.avail_in;
            outputFull = z.avail_out == 0;
            const qsizetype produced = qsizetype(buffer.size()) - qsizetype(z.avail_out);
            const bool stuck = status == Z_BUF_ERROR && produced == 0 && left > 0;
            if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) || stuck) {
                fail(QStringLiteral("The compressed answer is corrupt: ") + QString::fromLatin1(z.msg ? z.msg : "no reason given"));
                return false;
            }
            if (!countedOut(produced) || !withinRatio() || !handedOn(sink, QByteArrayView(buffer.data(), produced)))
                return false;
            if (status == Z_STREAM_END) {
                m_stream.reset();
                m_streamEnded = true;
                outputFull = false;
            }
        }
    }
    return true;
}

// Counts decoded bytes against the limit; false (and failed) past it.
bool ContentDecoder::countedOut(qsizetype bytes)
{
    m_decoded += bytes;
    if (m_decoded <= m_limit)
        return true;
    fail(QStringLiteral("The answer is larger than %1 bytes.").arg(m_limit));
    return false;
}

// Qt's own decoder, which read every compressed answer before the app asked
// for them plain, refused one that had decoded past its threshold at more
// than kMaxRatio times its coded size; every request keeps that check here.
// The coded bytes counted are those the streams have actually read, not
// those handed to the decoder as Qt counts them: stricter, since bytes
// handed over but not yet read do not lower the ratio, and the same however
// the network splits the body (a body decoded whole is checked as one that
// comes a byte at a time).
bool ContentDecoder::withinRatio()
{
    if (m_decoded <= kBombCheckThreshold || m_decoded <= kMaxRatio * m_consumed)
        return true;
    fail(QStringLiteral("The compressed answer decodes to more than %1 times its size.").arg(kMaxRatio));
    return false;
}

bool ContentDecoder::handedOn(const Sink& sink, QByteArrayView piece)
{
    if (piece.isEmpty() || sink(piece))
        return true;
    fail(QStringLiteral("The decoded bytes could not be taken."));
    return false;
}

bool ContentDecoder::handedOnInPieces(const Sink& sink, QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size(); at += kPieceSize) {
        if (!handedOn(sink, bytes.sliced(at, std::min(kPieceSize, bytes.size() - at))))
            return false;
    }
    return true;
}

bool ContentDecoder::finish()
{
    if (hasFailed())
        return false;
    if (m_coding == Coding::Identity || !m_sawBytes)
        return true;
    if (m_stream || !m_pending.isEmpty() || !m_streamEnded) {
        fail(QStringLiteral("The compressed answer ends before its stream does."));
        return false;
    }
    return true;
}
