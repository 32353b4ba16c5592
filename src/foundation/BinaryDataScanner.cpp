#include "foundation/BinaryDataScanner.h"

#include <QStringDecoder>

BinaryDataScanner::BinaryDataScanner(const QByteArray& bytes, bool littleEndian, uint32_t defaultEncoding)
    : littleEndian(littleEndian)
    , encoding(defaultEncoding)
    , data(bytes)
    , scanRemain(uint32_t(bytes.size()))
{
}

BinaryDataScanner BinaryDataScanner::binaryDataScannerWithData(const QByteArray& bytes, bool littleEndian,
                                                               uint32_t defaultEncoding)
{
    return BinaryDataScanner(bytes, littleEndian, defaultEncoding);
}

void BinaryDataScanner::moveBy(uint32_t n)
{
    if (scanRemain < n)
        throw buildScanException();
    scanRemain -= n;
    current += n;
}

uint8_t BinaryDataScanner::readByte()
{
    moveBy(1);
    return uint8_t(data.at(current - 1));
}

uint16_t BinaryDataScanner::readWord()
{
    moveBy(2);
    const auto* p = reinterpret_cast<const uint8_t*>(data.constData() + current - 2);
    return littleEndian ? uint16_t(p[0] | (p[1] << 8)) : uint16_t((p[0] << 8) | p[1]);
}

uint32_t BinaryDataScanner::readDoubleWord()
{
    moveBy(4);
    const auto* p = reinterpret_cast<const uint8_t*>(data.constData() + current - 4);
    if (littleEndian)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

QString BinaryDataScanner::readStringUntilDelimiter(uint8_t delimiter)
{
    return readStringUntilDelimiter(delimiter, encoding);
}

QString BinaryDataScanner::readStringUntilDelimiter(uint8_t delimiter, uint32_t textEncoding)
{
    if (scanRemain == 0)
        throw buildScanException();
    const qsizetype start = current;
    const qsizetype found = data.indexOf(char(delimiter), start);
    if (found < 0) {
        // The buffer ends before a delimiter: everything is consumed.
        current += scanRemain;
        scanRemain = 0;
        throw buildScanException();
    }
    moveBy(uint32_t(found - start + 1));
    return decode(data.constData() + start, found - start, textEncoding);
}

QString BinaryDataScanner::readNullTerminatedString()
{
    return readStringUntilDelimiter(0, encoding);
}

QString BinaryDataScanner::readNullTerminatedStringWithEncoding(uint32_t textEncoding)
{
    return readStringUntilDelimiter(0, textEncoding);
}

QString BinaryDataScanner::readStringOfLength(uint32_t length, bool handleNullTerminatorAfter)
{
    return readStringOfLength(length, handleNullTerminatorAfter, encoding);
}

QString BinaryDataScanner::readStringOfLength(uint32_t length, bool handleNullTerminatorAfter,
                                              uint32_t textEncoding)
{
    moveBy(length);
    const QString text = decode(data.constData() + current - length, length, textEncoding);
    if (handleNullTerminatorAfter && readByte() != 0)
        throw buildScanException();
    return text;
}

QStringList BinaryDataScanner::readArrayOfNullTerminatedStrings(uint32_t count)
{
    return readArrayOfNullTerminatedStrings(count, encoding);
}

QStringList BinaryDataScanner::readArrayOfNullTerminatedStrings(uint32_t count, uint32_t textEncoding)
{
    QStringList texts;
    for (uint32_t i = 0; i < count; ++i)
        texts.append(readNullTerminatedStringWithEncoding(textEncoding));
    return texts;
}

QString BinaryDataScanner::decode(const char* bytes, qsizetype length, uint32_t textEncoding)
{
    switch (textEncoding) {
    case kEncodingASCII:
    case kEncodingLatin1:
        return QString::fromLatin1(bytes, length);
    default:
        return QString::fromUtf8(bytes, length);
    }
}
