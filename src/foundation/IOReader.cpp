#include "foundation/IOReader.h"

namespace {

constexpr uint16_t kHash = 0x0023;

bool isErab(uint16_t unit)
{
    return unit >= 0x064B && unit <= 0x0652;
}

bool isLetterAtoF(uint16_t unit)
{
    return (unit >= 'a' && unit <= 'f') || (unit >= 'A' && unit <= 'F');
}

} // namespace

IOReader::IOReader(const QByteArray& bytes)
    : scanner(bytes, true, BinaryDataScanner::kEncodingUTF8)
{
}

void IOReader::bind(const QByteArray& bytes)
{
    scanner = BinaryDataScanner(bytes, true, BinaryDataScanner::kEncodingUTF8);
}

int32_t IOReader::readInt()
{
    // Byte by byte, as the format is defined: a short buffer is consumed to
    // its end before the error.
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= uint32_t(scanner.readByte()) << shift;
    return int32_t(value);
}

bool IOReader::readBoolean()
{
    return scanner.readByte() != 0;
}

void IOReader::readByte()
{
    scanner.readByte();
}

uint8_t IOReader::readByte1()
{
    return scanner.readByte();
}

int IOReader::readByte2()
{
    return scanner.readByte();
}

int32_t IOReader::readColor()
{
    const int32_t red = scanner.readByte();
    const int32_t green = scanner.readByte();
    const int32_t blue = scanner.readByte();
    return (red << 16) | (green << 8) | blue;
}

void IOReader::skip(uint32_t n)
{
    scanner.skipBytes(n);
}

uint16_t IOReader::readUnit()
{
    const uint16_t low = scanner.readByte();
    const uint16_t high = scanner.readByte();
    return uint16_t(low | (high << 8));
}

QString IOReader::readShiftedUnits(int32_t count)
{
    QString text;
    if (count > 0)
        text.reserve(qMin<qsizetype>(count, scanner.remainingBytes() / 2));
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t unit = uint16_t(readUnit() - 1);
        if (unit != kHash)
            text.append(QChar(unit));
    }
    return text;
}

QString IOReader::readString()
{
    try {
        return readStringOrThrow();
    } catch (const DataScanException&) {
        return QStringLiteral("");
    }
}

QString IOReader::readStringOrThrow()
{
    const int32_t count = readInt();
    QString text = readShiftedUnits(count);
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}

QString IOReader::readStringWithoutErab()
{
    const int32_t count = readInt();
    QString text = QStringLiteral("");
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t unit = uint16_t(readUnit() - 1);
        if (unit != kHash && !isErab(unit) && !isLetterAtoF(unit))
            text.append(QChar(unit));
    }
    return text;
}

QString IOReader::readScrambledString()
{
    const int32_t count = readInt();
    QString text = QStringLiteral("");
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t stored = readUnit();
        text.append(QChar(uint16_t(i % 2 == 0 ? stored - 1 : stored + 1)));
    }
    return text;
}
