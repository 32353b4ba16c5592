#pragma once
// The answers with a content coding that every kind of request must read as
// the app's decoder does, as two tables.
//
// CompressedCut: the answers cut short that a request must take for the cut
// they are: a body with its length or chunked, from a server that gzips when
// the request allows it and from one that gzips whatever the request asks,
// and a body without a length from the latter; and a plain body labelled
// "none", with its length or chunked, which is held to its framing as any
// plain body is. Each is cut half way through its bytes as sent, its
// connection then closed (FIN) or reset (RST).
//
// ContentLabel: whole answers under a Content-Encoding label. Where the label
// names no content coding ("none", a charset, "identity", in any case, or
// beside gzip in a list) the answer arrives as it was written; where it names
// a compression the app does not decode (br, zstd, compress, two codings laid
// one on another) it is a failed connection. A label's parameters (after a
// ";") change nothing: "gzip;q=1" is read as gzip, and fails on a plain body.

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

struct ContentLabel {
    QByteArray label;
    bool gzipped;   // the body goes gzipped under the label, else plain
    bool readable;  // the request reads the answer, else the connection failed

    // "\"none\" on a plain body" and the like.
    std::string name() const;
    // The whole answer, with its length, under this label.
    LoopbackHttpServer::Response labelled(LoopbackHttpServer::Response whole) const;

    static QList<ContentLabel> all();
};
