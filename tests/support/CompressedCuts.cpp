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
    text += compression == Server::Compression::Always ? ", gzipped whatever was asked" : ", gzipped when allowed";
    text += ending == Server::Ending::Reset ? ", reset" : ", closed";
    return text;
}

Server::Response CompressedCut::cut(Server::Response whole) const
{
    whole.behaviour = framing;
    whole.compression = compression;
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
