#pragma once
// A byte cursor over one buffer. Every read first checks that enough bytes
// remain and only then consumes them, so a failed read leaves the position
// where it was and raises DataScanException.

#include "foundation/DataScanException.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class BinaryDataScanner {
public:
    // The platform's encoding numbers that the text operations understand.
    static constexpr uint32_t kEncodingASCII = 1;
    static constexpr uint32_t kEncodingUTF8 = 4;
    static constexpr uint32_t kEncodingLatin1 = 5;

    BinaryDataScanner() = default;
    BinaryDataScanner(const QByteArray& bytes, bool littleEndian, uint32_t defaultEncoding);
    static BinaryDataScanner binaryDataScannerWithData(const QByteArray& bytes, bool littleEndian,
                                                       uint32_t defaultEncoding);

    void moveBy(uint32_t n);
    void skipBytes(uint32_t n) { moveBy(n); }

    uint8_t readByte();
    uint16_t readWord();
    uint32_t readDoubleWord();

    QString readStringUntilDelimiter(uint8_t delimiter);
    QString readStringUntilDelimiter(uint8_t delimiter, uint32_t encoding);
    QString readNullTerminatedString();
    QString readNullTerminatedStringWithEncoding(uint32_t encoding);
    QString readStringOfLength(uint32_t length, bool handleNullTerminatorAfter);
    QString readStringOfLength(uint32_t length, bool handleNullTerminatorAfter, uint32_t encoding);
    QStringList readArrayOfNullTerminatedStrings(uint32_t count);
    QStringList readArrayOfNullTerminatedStrings(uint32_t count, uint32_t encoding);

    uint32_t remainingBytes() const { return scanRemain; }
    // The read position, as an offset from the first byte.
    qsizetype currentPointer() const { return current; }
    bool isLittleEndian() const { return littleEndian; }
    uint32_t defaultEncoding() const { return encoding; }

    static DataScanException buildScanException() { return DataScanException(); }

private:
    static QString decode(const char* bytes, qsizetype length, uint32_t encoding);

    bool littleEndian = true;
    uint32_t encoding = kEncodingUTF8;
    QByteArray data;
    qsizetype current = 0;
    uint32_t scanRemain = 0;
};
