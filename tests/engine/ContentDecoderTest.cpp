// The decoder of compressed answers: each coding a server may send is read
// back exactly, whole or a byte at a time, and a coded stream that does not
// end where the body ends (cut, corrupt, followed by stray bytes), a coding
// it does not read and an answer that decodes past its limit are failures.
#include "engine/ContentDecoder.h"

#include "support/CompressedCuts.h"
#include "support/LoopbackHttpServer.h"

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

QByteArray text()
{
    return CompressedCut::letters(200000);  // spans several of the decoder's buffers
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
        const std::optional<QByteArray> decoded = ContentDecoder::decodeWhole(c.coding, c.body, ContentDecoder::kNoLimit, &error);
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
    const struct {
        const char* coding;
        QByteArray body;
    } bodies[] = {
        { "gzip", LoopbackHttpServer::gzip(plain) },
        { "deflate", LoopbackHttpServer::deflated(plain, MAX_WBITS) },
        { "deflate", LoopbackHttpServer::deflated(plain, -MAX_WBITS) },
    };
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
    EXPECT_FALSE(ContentDecoder::decodeWhole("gzip", bomb, 1024 * 1024));
    EXPECT_FALSE(ContentDecoder::decodeWhole("", QByteArray(1001, 'a'), 1000));
    const std::optional<QByteArray> atTheLimit = ContentDecoder::decodeWhole("gzip", LoopbackHttpServer::gzip(QByteArray(1000, 'a')), 1000);
    ASSERT_TRUE(atTheLimit);
    EXPECT_EQ(atTheLimit->size(), 1000);

    ContentDecoder streamed("gzip", 1024 * 1024);
    qsizetype out = 0;
    for (qsizetype at = 0; at < bomb.size() && !streamed.hasFailed(); at += 1024)
        out += streamed.decode(bomb.mid(at, 1024)).size();
    EXPECT_TRUE(streamed.hasFailed());
    EXPECT_LE(out, 1024 * 1024);
}

} // namespace
