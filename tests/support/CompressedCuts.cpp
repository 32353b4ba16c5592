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

std::string ContentLabel::name() const
{
    return '"' + label.toStdString() + (gzipped ? "\" on a gzipped body" : "\" on a plain body");
}

Server::Response ContentLabel::labelled(Server::Response whole) const
{
    whole.behaviour = Server::Behaviour::Answer;
    whole.compression = gzipped ? Server::Compression::Always : Server::Compression::None;
    whole.contentEncoding = label;
    return whole;
}

QList<ContentLabel> ContentLabel::all()
{
    return {
        { "none", false, true },
        { "NONE", false, true },
        { "utf-8", false, true },
        { "identity", false, true },
        { "gzip", true, true },
        { "none, gzip", true, true },
        { "br", false, false },
        { "zstd", false, false },
        { "compress", false, false },
        { "X-Compress", false, false },
        { "gzip, br", true, false },
        // A label's parameters do not change the coding it names.
        { "gzip;q=1", true, true },
        { "gzip ;", true, true },
        { "x-gzip;", true, true },
        { "none;q=1", false, true },
        { "gzip;q=1", false, false },
        { "br;x=1", false, false },
    };
}
