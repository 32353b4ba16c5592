#pragma once
// Reads the saved form of a data source: int32 values and raw texts (an int32
// count of 16-bit little-endian units taken as they are) at a moving index.
// Reading past the end raises std::out_of_range and leaves the index as it was.

#include <QByteArray>
#include <QString>

class IOIndexReader {
public:
    IOIndexReader() = default;
    explicit IOIndexReader(const QByteArray& bytes) : buffer(bytes) {}

    void resetIndex() { index = 0; }
    int32_t readIntAsNsData();
    QString readStringAsNsData();

    qsizetype position() const { return index; }
    void setBuffer(const QByteArray& bytes) { buffer = bytes; }

    // The same reads over a buffer given at each call, at an index kept by
    // the caller.
    static int32_t readIntAt(const QByteArray& bytes, qsizetype& index);
    static QString readStringAt(const QByteArray& bytes, qsizetype& index);

private:
    QByteArray buffer;
    qsizetype index = 0;
};
