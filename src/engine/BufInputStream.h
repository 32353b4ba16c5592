#pragma once
// The input stream of the multipart upload that this system does not
// perform; nothing creates it.

class QIODevice;

class BufInputStream {
public:
    explicit BufInputStream(QIODevice*) {}
};
