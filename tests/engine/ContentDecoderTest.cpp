// The decoder of compressed answers: each coding a server may send is read
// back exactly, whole or a byte at a time, and handed on in bounded pieces;
// a label that names no coding passes the body as it is; a coded stream that
// does not end where the body ends (cut, corrupt, followed by stray bytes), a
// compression it does not read, an answer that decodes past its limit and
// one that inflates like a bomb are failures.
#include "engine/ContentDecoder.h"

#include "support/CompressedCuts.h"
#include "support/LoopbackHttpServer.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// The whole body decoded in one piece; none when it does not decode whole.
std::optional<QByteArray> decodeWhole(const QByteArray& contentEncoding, const QByteArray& body,
    qint64 limit = ContentDecoder::kNoLimit, QString* error = nullptr)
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

QByteArray text()
{
    return CompressedCut::letters(200000);  // spans several of the decoder's buffers
}

// A body coded each way a server may code it, with the label it sends.
struct CodedBody {
    const char* coding;
    QByteArray body;
};

QList<CodedBody> eachCoding(const QByteArray& plain)
{
    return {
        { "gzip", LoopbackHttpServer::gzip(plain) },
        { "deflate", LoopbackHttpServer::deflated(plain, MAX_WBITS) },
        { "deflate", LoopbackHttpServer::deflated(plain, -MAX_WBITS) },
    };
}

TEST(ContentDecoderTest, EachCodingDecodesWholeAndWhatDoesNotEndFails)
{
    const QByteArray plain = text();
    const QByteArray gzipped = LoopbackHttpServer::gzip(plain);
    QByteArray corrupt = gzipped;
    corrupt[corrupt.size() - 6] = char(corrupt.at(corrupt.size() - 6) ^ 0x01);  // the checksum no longer matches
    struct Case {
        const char* name;
        QByteArray coding;
        QByteArray body;
        std::optional<QByteArray> decoded;
    };
    const Case cases[] = {
        { "gzip", "gzip", gzipped, plain },
        { "x-gzip, in capitals", "X-GZIP", gzipped, plain },
        { "deflate in a zlib stream", "deflate", LoopbackHttpServer::deflated(plain, MAX_WBITS), plain },
        { "deflate sent bare", "deflate", LoopbackHttpServer::deflated(plain, -MAX_WBITS), plain },
        { "two gzip members", "gzip", LoopbackHttpServer::gzip("one ") + LoopbackHttpServer::gzip("two"), QByteArray("one two") },
        { "no coding", "", plain, plain },
        { "identity", "identity", "as it is", QByteArray("as it is") },
        { "an empty body in gzip", "gzip", "", QByteArray("") },
        { "gzip cut in half", "gzip", gzipped.left(gzipped.size() / 2), std::nullopt },
        { "gzip without its last byte", "gzip", gzipped.chopped(1), std::nullopt },
        { "gzip cut after its header", "gzip", gzipped.left(10), std::nullopt },
        { "gzip cut after one byte", "gzip", gzipped.left(1), std::nullopt },
        { "deflate cut after one byte", "deflate", LoopbackHttpServer::deflated(plain, MAX_WBITS).left(1), std::nullopt },
        { "deflate cut in half", "deflate", LoopbackHttpServer::deflated(plain, -MAX_WBITS).left(1000), std::nullopt },
        { "gzip with a wrong checksum", "gzip", corrupt, std::nullopt },
        { "gzip and stray bytes", "gzip", gzipped + "stray", std::nullopt },
        { "gzip and part of another member", "gzip", gzipped + LoopbackHttpServer::gzip("more").left(12), std::nullopt },
        { "not gzip at all", "gzip", plain.left(100), std::nullopt },
        { "a coding the app does not read", "br", plain, std::nullopt },
        { "two codings", "gzip, gzip", LoopbackHttpServer::gzip(gzipped), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const std::optional<QByteArray> decoded = decodeWhole(c.coding, c.body, ContentDecoder::kNoLimit, &error);
        EXPECT_EQ(decoded.has_value(), c.decoded.has_value()) << error.toStdString();
        if (decoded && c.decoded) {
            EXPECT_TRUE(*decoded == *c.decoded);
        }
        EXPECT_EQ(error.isEmpty(), c.decoded.has_value());
    }
}

// The body as the network delivers it, in pieces of any size, down to single
// bytes: the same bytes come out, and a cut one still fails at its end.
TEST(ContentDecoderTest, PiecesDecodeAsTheWholeDoes)
{
    const QByteArray plain = text();
    const QList<CodedBody> bodies = eachCoding(plain);
    for (const auto& [coding, body] : bodies) {
        for (const qsizetype piece : { qsizetype(1), qsizetype(3), qsizetype(4096) }) {
            SCOPED_TRACE(std::string(coding) + " in pieces of " + std::to_string(piece));
            ContentDecoder whole(coding);
            ContentDecoder cut(coding);
            QByteArray fromWhole;
            QByteArray fromCut;
            for (qsizetype at = 0; at < body.size(); at += piece) {
                fromWhole += whole.decode(body.mid(at, piece));
                if (at + piece < body.size())
                    fromCut += cut.decode(body.mid(at, piece));
            }
            EXPECT_TRUE(whole.finish());
            EXPECT_TRUE(fromWhole == plain);
            EXPECT_FALSE(cut.finish());
            EXPECT_FALSE(cut.errorString().isEmpty());
        }
    }
}

// What comes out is bounded, however little went in: a small body that
// would decode to far more than the limit fails before it is all decoded.
TEST(ContentDecoderTest, DecodedBytesStopAtTheLimit)
{
    const QByteArray zeros(64 * 1024 * 1024, '\0');
    const QByteArray bomb = LoopbackHttpServer::gzip(zeros);
    ASSERT_LT(bomb.size(), 100 * 1024);
    EXPECT_FALSE(decodeWhole("gzip", bomb, 1024 * 1024));
    EXPECT_FALSE(decodeWhole("", QByteArray(1001, 'a'), 1000));
    const std::optional<QByteArray> atTheLimit = decodeWhole("gzip", LoopbackHttpServer::gzip(QByteArray(1000, 'a')), 1000);
    ASSERT_TRUE(atTheLimit);
    EXPECT_EQ(atTheLimit->size(), 1000);

    ContentDecoder streamed("gzip", 1024 * 1024);
    qsizetype out = 0;
    for (qsizetype at = 0; at < bomb.size() && !streamed.hasFailed(); at += 1024)
        out += streamed.decode(bomb.mid(at, 1024)).size();
    EXPECT_TRUE(streamed.hasFailed());
    EXPECT_LE(out, 1024 * 1024);
}

// Only a registered content coding changes the body. One the app does not
// decode fails, in any case; "identity", "none" and any label that names no
// coding at all (a charset, a transfer word) pass the body as it is; in a
// list those drop out, and what is left must be one coding the app reads.
TEST(ContentDecoderTest, OnlyARegisteredCodingChangesTheBody)
{
    const QByteArray plain = text();
    const QByteArray gzipped = LoopbackHttpServer::gzip(plain);
    for (const char* unread : { "aes128gcm", "br", "compress", "dcb", "dcz", "exi", "pack200-gzip", "x-compress", "zstd",
             "ZSTD", " Br " }) {
        QString error;
        EXPECT_FALSE(decodeWhole(unread, plain, ContentDecoder::kNoLimit, &error)) << unread;
        EXPECT_TRUE(error.contains(QString::fromLatin1(unread).trimmed())) << error.toStdString();
    }
    const struct {
        const char* label;
        QByteArray body;
        std::optional<QByteArray> decoded;
    } cases[] = {
        { "none", plain, plain },
        { "None", plain, plain },
        { "utf-8", plain, plain },
        { "UTF-8", plain, plain },
        { "binary", plain, plain },
        { "Identity", plain, plain },
        { "none, identity", plain, plain },
        { "none, gzip", gzipped, plain },
        { "gzip, utf-8", gzipped, plain },
        { "identity, X-GZIP, none", gzipped, plain },
        { "none, deflate", LoopbackHttpServer::deflated(plain, MAX_WBITS), plain },
        { "gzip, br", gzipped, std::nullopt },
        { "br, none", plain, std::nullopt },
        { "deflate, gzip", LoopbackHttpServer::gzip(LoopbackHttpServer::deflated(plain, MAX_WBITS)), std::nullopt },
        { "none", gzipped, gzipped },  // named plain, read plain: the bytes as they came
        // A label is its token; what follows a ";" is parameters.
        { "gzip;q=1", gzipped, plain },
        { "GZIP ; q=1", gzipped, plain },
        { "x-gzip;", gzipped, plain },
        { "deflate;level=9", LoopbackHttpServer::deflated(plain, MAX_WBITS), plain },
        { "none;q=1, gzip", gzipped, plain },
        { "gzip;q=1", plain, std::nullopt },
        { "br;x=1", plain, std::nullopt },
        { "gzip;q=1, br;q=1", gzipped, std::nullopt },
        { "utf-8;q=1", plain, plain },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<QByteArray> decoded = decodeWhole(c.label, c.body);
        ASSERT_EQ(decoded.has_value(), c.decoded.has_value());
        if (decoded) {
            EXPECT_TRUE(*decoded == *c.decoded);
        }
    }
}

// A large body handed over in one piece comes out in pieces no larger than
// the decoder's buffer, which together are the body as it was written; a
// taker that refuses a piece ends the decoding there.
TEST(ContentDecoderTest, ALargeBodyComesOutInBoundedPieces)
{
    const QByteArray plain = CompressedCut::letters(6 * 1024 * 1024);
    QList<CodedBody> bodies = eachCoding(plain);
    bodies.append({ "none", plain });
    for (const auto& [coding, body] : bodies) {
        SCOPED_TRACE(coding);
        ContentDecoder decoder(coding);
        QByteArray out;
        qsizetype largest = 0;
        ASSERT_TRUE(decoder.decode(body, [&](QByteArrayView piece) {
            largest = std::max(largest, piece.size());
            out.append(piece);
            return true;
        }));
        EXPECT_TRUE(decoder.finish());
        EXPECT_LE(largest, ContentDecoder::kPieceSize);
        EXPECT_TRUE(out == plain);

        ContentDecoder refused(coding);
        int offered = 0;
        EXPECT_FALSE(refused.decode(body, [&](QByteArrayView) { return ++offered < 2; }));
        EXPECT_EQ(offered, 2);
        EXPECT_TRUE(refused.hasFailed());
        EXPECT_FALSE(refused.finish());
    }
}

// `size` bytes in blocks of 64 KiB, each a run of noise then zeros, so that
// deflate shrinks them about `ratio` times.
QByteArray inflatingAbout(qsizetype size, int ratio)
{
    constexpr qsizetype kBlock = 64 * 1024;
    QByteArray bytes(size, '\0');
    quint32 state = 7;
    for (qsizetype block = 0; block < size; block += kBlock) {
        for (qsizetype at = block; at < std::min(size, block + kBlock / ratio); ++at) {
            state = state * 1103515245u + 12345u;
            bytes[at] = char(state >> 24);
        }
    }
    return bytes;
}

// Qt's decompressed-size safety check, kept for every request: once more
// than 10 MiB are decoded, a body decoded to more than 40 times the coded
// bytes read fails there, whole or in pieces, gzip or deflate. Under the
// threshold a bomb's ratio is read, and past it a ratio within 40.
TEST(ContentDecoderTest, ABodyThatInflatesLikeABombFailsPastTheThreshold)
{
    constexpr qsizetype kMiB = 1024 * 1024;
    const QByteArray pastThreshold(11 * kMiB, '\0');
    const QByteArray within = LoopbackHttpServer::gzip(inflatingAbout(12 * kMiB, 25));
    const QByteArray beyond = LoopbackHttpServer::gzip(inflatingAbout(12 * kMiB, 60));
    ASSERT_LT(12 * kMiB / within.size(), 30);
    ASSERT_GT(12 * kMiB / beyond.size(), 50);
    const struct {
        const char* name;
        const char* coding;
        QByteArray body;
        bool read;
    } cases[] = {
        { "9 MiB of zeros, gzip", "gzip", LoopbackHttpServer::gzippedZeros(9 * kMiB), true },
        { "11 MiB of zeros, gzip", "gzip", LoopbackHttpServer::gzippedZeros(11 * kMiB), false },
        { "11 MiB of zeros, deflate", "deflate", LoopbackHttpServer::deflated(pastThreshold, MAX_WBITS), false },
        { "11 MiB of zeros, bare deflate", "deflate", LoopbackHttpServer::deflated(pastThreshold, -MAX_WBITS), false },
        { "12 MiB at a ratio of about 25", "gzip", within, true },
        { "12 MiB at a ratio of about 60", "gzip", beyond, false },
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : { c.body.size(), qsizetype(1024) }) {
            SCOPED_TRACE(std::string(c.name) + (piece == 1024 ? ", in pieces of 1 KiB" : ", whole"));
            ContentDecoder decoder(c.coding);
            qint64 handedOn = 0;
            for (qsizetype at = 0; at < c.body.size() && !decoder.hasFailed(); at += piece) {
                decoder.decode(QByteArrayView(c.body).sliced(at, std::min(piece, c.body.size() - at)), [&](QByteArrayView out) {
                    handedOn += out.size();
                    return true;
                });
            }
            EXPECT_EQ(decoder.finish(), c.read) << decoder.errorString().toStdString();
            if (!c.read) {
                EXPECT_LE(handedOn, ContentDecoder::kBombCheckThreshold) << "it failed only after the threshold";
            }
        }
    }
}

} // namespace
