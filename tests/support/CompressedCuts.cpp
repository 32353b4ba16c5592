#include "CompressedCuts.h"

using Server = LoopbackHttpServer;

std::string CompressedCut::name() const
{
    std::string text;
    switch (framing) {
    case Server::Behaviour::Answer: text = "with its length"; break;
    case Server::Behaviour::AnswerChunked: text = "chunked"; break;
    default: text = "without a length"; break;
    }
    if (!label.isNull())
        text += ", plain, labelled \"" + label.toStdString() + '"';
    else
        text += compression == Server::Compression::Always ? ", gzipped whatever was asked" : ", gzipped when allowed";
    text += ending == Server::Ending::Reset ? ", reset" : ", closed";
    return text;
}

Server::Response CompressedCut::cut(Server::Response whole) const
{
    whole.behaviour = framing;
    whole.compression = compression;
    whole.contentEncoding = label;
    // Half of the gzipped body: a cut of the plain body too, when it goes plain.
    whole.cutAfter = Server::gzip(whole.body).size() / 2;
    whole.cutEnding = ending;
    return whole;
}

QList<CompressedCut> CompressedCut::all()
{
    QList<CompressedCut> cuts;
    for (const Server::Ending ending : { Server::Ending::Close, Server::Ending::Reset }) {
        for (const Server::Behaviour framing : { Server::Behaviour::Answer, Server::Behaviour::AnswerChunked }) {
            for (const Server::Compression compression : { Server::Compression::WhenAllowed, Server::Compression::Always })
                cuts.append({ framing, compression, ending });
            cuts.append({ framing, Server::Compression::None, ending, "none" });
        }
        // Without a length only the coded stream can tell a cut; a plain body is whole wherever it ends.
        cuts.append({ Server::Behaviour::AnswerWithoutLength, Server::Compression::Always, ending });
    }
    return cuts;
}

QByteArray CompressedCut::letters(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 1;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char('a' + (state >> 16) % 26);
    }
    return bytes;
}

namespace {

const QByteArray kEarlyHints = "103 Early Hints\r\nLink: </style.css>; rel=preload; as=style";

QByteArray firstHalf(const QByteArray& bytes)
{
    return bytes.left(bytes.size() / 2);
}

} // namespace

std::string WholeAnswer::name() const
{
    std::string text;
    for (const QByteArray& informational : interimHeads)
        text += informational.split('\r').first().toStdString() + ", then ";
    if (!interimHeads.isEmpty())
        text += (answerAfterInterimMs > 0 ? "a moment later " : "in the same write ") + std::to_string(status) + ", ";
    if (!label.isNull())
        text += '"' + label.toStdString() + "\" on ";
    switch (body) {
    case Body::Plain: text += "a plain body"; break;
    case Body::Gzipped: text += "a gzipped body"; break;
    case Body::GzipStoppingShort: text += "a gzip stream that stops half way"; break;
    case Body::ZlibStoppingShort: text += "a zlib stream that stops half way"; break;
    case Body::FirstGzipByte: text += "a gzip stream's first byte"; break;
    }
    switch (framing) {
    case Server::Behaviour::AnswerChunked: text += ", chunked"; break;
    case Server::Behaviour::AnswerWithoutLength: text += ", ended by the close"; break;
    default: break;
    }
    return text;
}

Server::Response WholeAnswer::sent(Server::Response whole) const
{
    whole.behaviour = framing;
    whole.compression = body == Body::Gzipped ? Server::Compression::Always : Server::Compression::None;
    whole.contentEncoding = label;
    whole.interimHeads = interimHeads;
    whole.answerAfterInterimMs = answerAfterInterimMs;
    whole.status = status;
    switch (body) {
    case Body::GzipStoppingShort: whole.body = firstHalf(Server::gzip(whole.body)); break;
    case Body::ZlibStoppingShort: whole.body = firstHalf(Server::deflated(whole.body, 15)); break;
    case Body::FirstGzipByte: whole.body = Server::gzip(whole.body).left(1); break;
    default: break;
    }
    return whole;
}

QList<WholeAnswer> WholeAnswer::all()
{
    using Body = WholeAnswer::Body;
    constexpr auto chunked = Server::Behaviour::AnswerChunked;
    constexpr auto withLength = Server::Behaviour::Answer;
    return {
        { "none", Body::Plain, true },
        { "NONE", Body::Plain, true },
        { "utf-8", Body::Plain, true },
        { "identity", Body::Plain, true },
        { "gzip", Body::Gzipped, true },
        { "none, gzip", Body::Gzipped, true },
        { "br", Body::Plain, false },
        { "zstd", Body::Plain, false },
        { "compress", Body::Plain, false },
        { "X-Compress", Body::Plain, false },
        { "gzip, br", Body::Gzipped, false },
        // A label's parameters do not change the coding it names.
        { "gzip;q=1", Body::Gzipped, true },
        { "gzip ;", Body::Gzipped, true },
        { "x-gzip;", Body::Gzipped, true },
        { "none;q=1", Body::Plain, true },
        { "gzip;q=1", Body::Plain, false },
        { "br;x=1", Body::Plain, false },
        // Whole as sent, its coded stream short of its end.
        { "gzip", Body::FirstGzipByte, false },
        { "gzip", Body::GzipStoppingShort, false },
        { "gzip", Body::GzipStoppingShort, false, chunked },
        { "deflate", Body::ZlibStoppingShort, false },
        // No answer after an informational head is read.
        { {}, Body::Plain, false, withLength, { kEarlyHints } },
        { {}, Body::Plain, false, withLength, { kEarlyHints }, 50 },
        { {}, Body::Plain, false, chunked, { "102 Processing", kEarlyHints }, 50 },
        { {}, Body::Plain, false, withLength, { kEarlyHints }, 0, 404 },
        { {}, Body::Plain, false, withLength, { kEarlyHints }, 50, 500 },
    };
}
