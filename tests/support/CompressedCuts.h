#pragma once
// The compressed answers cut short that every kind of request must take for
// the cut they are, as a table: a body with its length or chunked, from a
// server that gzips when the request allows it and from one that gzips
// whatever the request asks, and a body without a length from the latter;
// each cut half way through its bytes as sent, its connection then closed
// (FIN) or reset (RST).

#include "LoopbackHttpServer.h"

#include <QList>

#include <string>

struct CompressedCut {
    LoopbackHttpServer::Behaviour framing;
    LoopbackHttpServer::Compression compression;
    LoopbackHttpServer::Ending ending;

    // "with its length, gzipped when allowed, closed" and the like.
    std::string name() const;
    // The whole answer, sent as this cut sends it and cut half way.
    LoopbackHttpServer::Response cut(LoopbackHttpServer::Response whole) const;

    static QList<CompressedCut> all();
    // Text that gzip shrinks to about half: a–z, in no order a compressor can
    // use, `size` bytes of it.
    static QByteArray letters(qsizetype size);
};
