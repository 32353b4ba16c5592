#include "engine/ContentDecoder.h"

#include <QList>

#include <zlib.h>

#include <algorithm>
#include <array>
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

// One coding, with "identity" anywhere in the list standing for none. Codings
// laid one on another are not read here.
ContentDecoder::Coding ContentDecoder::codingOf(const QByteArray& contentEncoding)
{
    QList<QByteArray> codings;
    for (const QByteArray& part : contentEncoding.split(',')) {
        const QByteArray coding = part.trimmed().toLower();
        if (!coding.isEmpty() && coding != "identity")
            codings.append(coding);
    }
    if (codings.isEmpty())
        return Coding::Identity;
    if (codings.size() > 1)
        return Coding::Unknown;
    if (codings.first() == "gzip" || codings.first() == "x-gzip")
        return Coding::Gzip;
    if (codings.first() == "deflate")
        return Coding::Deflate;
    return Coding::Unknown;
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
    if (hasFailed() || coded.isEmpty())
        return {};
    m_sawBytes = true;
    switch (m_coding) {
    case Coding::Identity:
        return countedOut(coded.size()) ? coded : QByteArray();
    case Coding::Unknown:
        fail(QStringLiteral("The answer's content coding is not one the app reads: ") + QString::fromLatin1(m_codingName));
        return {};
    case Coding::Gzip:
    case Coding::Deflate:
        break;
    }
    // A "deflate" body is meant to carry a zlib wrapper, but servers have
    // long sent it bare: its first two bytes tell which.
    if (m_coding == Coding::Deflate && !m_streamEnded && !m_stream) {
        m_pending += coded;
        if (m_pending.size() < 2)
            return {};
        const QByteArray first = std::exchange(m_pending, QByteArray());
        return inflated(first, opensAWrapper(first) ? kGzipOrZlib : kRawDeflate);
    }
    return inflated(coded, kGzipOrZlib);
}

// Runs `input` through the stream, opening one with `windowBits` when none is
// open. Once a stream has ended, only a gzip member may follow it.
QByteArray ContentDecoder::inflated(QByteArrayView input, int windowBits)
{
    QByteArray out;
    std::array<char, 64 * 1024> buffer;
    // zlib counts its input in 32 bits, so a larger body goes in slices.
    constexpr qsizetype kSlice = qsizetype(1) << 30;
    for (qsizetype at = 0; at < input.size() && !hasFailed(); at += kSlice) {
        const QByteArrayView slice = input.sliced(at, std::min(kSlice, input.size() - at));
        auto* next = reinterpret_cast<Bytef*>(const_cast<char*>(slice.data()));  // zlib only reads it
        uInt left = uInt(slice.size());
        bool outputFull = false;
        while (left > 0 || (outputFull && m_stream)) {
            if (!m_stream && !startStream(m_streamEnded ? kGzipOnly : windowBits))
                return {};
            z_stream& z = m_stream->z;
            z.next_in = next;
            z.avail_in = left;
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            const int status = inflate(&z, Z_NO_FLUSH);
            next = z.next_in;
            left = z.avail_in;
            outputFull = z.avail_out == 0;
            const qsizetype produced = qsizetype(buffer.size()) - qsizetype(z.avail_out);
            const bool stuck = status == Z_BUF_ERROR && produced == 0 && left > 0;
            if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) || stuck) {
                fail(QStringLiteral("The compressed answer is corrupt: ") + QString::fromLatin1(z.msg ? z.msg : "no reason given"));
                return {};
            }
            if (!countedOut(produced))
                return {};
            out.append(buffer.data(), produced);
            if (status == Z_STREAM_END) {
                m_stream.reset();
                m_streamEnded = true;
                outputFull = false;
            }
        }
    }
    return out;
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

std::optional<QByteArray> ContentDecoder::decodeWhole(const QByteArray& contentEncoding, const QByteArray& body,
    qint64 limit, QString* error)
{
    ContentDecoder decoder(contentEncoding, limit);
    QByteArray decoded = decoder.decode(body);
    if (!decoder.finish()) {
        if (error)
            *error = decoder.errorString();
        return std::nullopt;
    }
    return decoded;
}
