#pragma once
// One reader of one shipped binary file: the field kinds that every shipped
// file is made of (little-endian int32, boolean byte, unsigned byte, RGB
// colour, and the texts stored one unit above their value). Each file gets a
// reader object of its own, so reading one file while another is half read
// never moves the other one's position. IO and calIO keep one shared reader
// each for callers that use the class-level names.

#include "foundation/BinaryDataScanner.h"

#include <QByteArray>
#include <QString>

class IOReader {
public:
    IOReader() = default;
    explicit IOReader(const QByteArray& bytes);

    // Rebinds the reader to new bytes at the first byte.
    void bind(const QByteArray& bytes);

    int32_t readInt();
    bool readBoolean();
    void readByte();            // consumes one byte
    uint8_t readByte1();
    int readByte2();
    int32_t readColor();        // 0x00RRGGBB
    void skip(uint32_t n);

    // Count, then units stored one above their value; "#" is dropped.
    // Never raises: a text that runs past the end reads as the empty text
    // and leaves the reader at the end.
    QString readString();
    // The same decoding, but a text that runs past the end raises.
    QString readStringOrThrow();
    // As readString, also dropping the Arabic diacritics U+064B..U+0652 and
    // the letters a-f in either case. Raises at the end of the buffer.
    QString readStringWithoutErab();
    // Count, then units stored alternately one above (even index) and one
    // below (odd index) their value. A count below 1 gives the empty text.
    // Raises at the end of the buffer.
    QString readScrambledString();

    // One 16-bit little-endian unit as stored, its two bytes taken one at a
    // time so a short buffer is consumed to its end before the error.
    uint16_t readUnit();

    uint32_t remainingBytes() const { return scanner.remainingBytes(); }
    bool atEnd() const { return scanner.remainingBytes() == 0; }

private:
    QString readShiftedUnits(int32_t count);

    BinaryDataScanner scanner;
};
