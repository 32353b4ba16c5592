#pragma once
// The answers that every kind of request must read as the app does, as two
// tables: cut ones, and whole ones.
//
// CompressedCut: the answers cut short that a request must take for the cut
// they are: a body with its length or chunked, from a server that gzips when
// the request allows it and from one that gzips whatever the request asks,
// and a body without a length from the latter; and a plain body labelled
// "none", with its length or chunked, which is held to its framing as any
// plain body is. Each is cut half way through its bytes as sent, its
// connection then closed (FIN) or reset (RST).
//
// WholeAnswer: answers that come whole, each read as the server meant it or
// refused. Where a Content-Encoding label names no content coding ("none",
// a charset, "identity", in any case, or beside gzip in a list) the answer
// arrives as it was written; where it names a compression the app does not
// decode (br, zstd, compress, two codings laid one on another) it is
// refused. A label's parameters (after a ";") change nothing: "gzip;q=1" is
// read as gzip, and fails on a plain body. A body that came whole though its
// coded stream stops before its end (one byte labelled gzip, the first half
// of a gzip or zlib stream sent with its length or chunked) is refused too:
// what the transfer brought is all the server has. (Without a length or
// chunks, a stream that stops short is a cut: see CompressedCut.) So is any answer after an informational head (103 Early
// Hints, 102 Processing), in the same write or a moment later, whatever its
// status. A refused answer is a failed connection to the sender's kinds, and
// a file that could not be read to a download.

#include "LoopbackHttpServer.h"

#include <QList>

#include <string>

struct CompressedCut {
    LoopbackHttpServer::Behaviour framing;
    LoopbackHttpServer::Compression compression;
    LoopbackHttpServer::Ending ending;
    // When not null: the Content-Encoding of a body that goes plain.
    QByteArray label = {};

    // "with its length, gzipped when allowed, closed" and the like.
    std::string name() const;
    // The whole answer, sent as this cut sends it and cut half way.
    LoopbackHttpServer::Response cut(LoopbackHttpServer::Response whole) const;

    static QList<CompressedCut> all();
    // Text that gzip shrinks to about half: a–z, in no order a compressor can
    // use, `size` bytes of it.
    static QByteArray letters(qsizetype size);
};

struct WholeAnswer {
    enum class Body {
        Plain,
        Gzipped,
        GzipStoppingShort,   // the first half of the gzip stream
        ZlibStoppingShort,   // the first half of the zlib stream
        FirstGzipByte,       // the gzip stream's first byte alone
    };
    // The Content-Encoding; null: none, or "gzip" on a gzipped body.
    QByteArray label;
    Body body;
    bool readable;  // the request reads the answer, else it is refused
    LoopbackHttpServer::Behaviour framing = LoopbackHttpServer::Behaviour::Answer;
    QList<QByteArray> interimHeads = {};
    int answerAfterInterimMs = 0;
    int status = 200;

    // "\"none\" on a plain body" and the like.
    std::string name() const;
    // The whole answer as this row sends it.
    LoopbackHttpServer::Response sent(LoopbackHttpServer::Response whole) const;

    static QList<WholeAnswer> all();
};
