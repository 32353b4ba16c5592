#include "Pictures.h"

#include "BinaryWriter.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

quint32 crc32(const QByteArray& bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    appendBigEndian(png, crc32(typed));
}

} // namespace

QByteArray buildPng(int width, int height, PixelFunction pixel)
{
    QByteArray raw;
    raw.reserve(height * (1 + width * 4));
    for (int y = 0; y < height; ++y) {
        raw.append(char(0)); // no filter
        for (int x = 0; x < width; ++x) {
            const quint32 argb = pixel(x, y, width, height);
            raw.append(char((argb >> 16) & 0xFF));
            raw.append(char((argb >> 8) & 0xFF));
            raw.append(char(argb & 0xFF));
            raw.append(char((argb >> 24) & 0xFF));
        }
    }
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(8)); // bit depth
    header.append(char(6)); // RGBA
    header.append(char(0));
    header.append(char(0));
    header.append(char(0));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(raw).mid(4)); // qCompress prefixes the length to a zlib stream
    appendChunk(png, "IEND", QByteArray());
    return png;
}

quint32 blend(quint32 a, quint32 b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    quint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        out |= quint32(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

void writePictures(std::span<const Picture> pictures, const QString& outDir)
{
    for (const Picture& picture : pictures)
        writeFileBytes(outDir + QLatin1Char('/') + QLatin1String(picture.name),
            buildPng(picture.width, picture.height, picture.pixel));
}
