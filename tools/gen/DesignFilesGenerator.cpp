#include "gen/DesignFilesGenerator.h"

#include "gen/BinaryWriter.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <cmath>
#include <stdexcept>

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

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

quint32 mix(quint32 a, quint32 b, double t)
{
    quint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        out |= quint32(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// The pictures of the sample design: plain shapes, enough to see where each piece lies.
quint32 headerBack(int, int y, int, int h) { return mix(0xFF0E6E6Eu, 0xFF1FA39Bu, double(y) / std::max(1, h - 1)); }
quint32 footerBack(int, int y, int, int h) { return mix(0xFF1FA39Bu, 0xFF0E6E6Eu, double(y) / std::max(1, h - 1)); }
quint32 rowBack(int, int y, int, int h) { return y == h - 1 ? 0xFFB0C4C4u : 0xFFF4F8F8u; }
quint32 rowAlterBack(int, int y, int, int h) { return y == h - 1 ? 0xFFB0C4C4u : 0xFFE4EEEEu; }
quint32 dialogBack(int x, int y, int w, int h)
{
    const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
    return border ? 0xFF0E6E6Eu : 0xFFFFFFFFu;
}
quint32 buttonBack(int x, int y, int w, int h)
{
    const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    return border ? 0xFF0A4F4Fu : mix(0xFF2BB5ABu, 0xFF168A82u, double(y) / std::max(1, h - 1));
}
quint32 logo(int x, int y, int w, int h)
{
    const double dx = x - (w - 1) / 2.0;
    const double dy = y - (h - 1) / 2.0;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double outer = std::min(w, h) / 2.0 - 1;
    if (r > outer)
        return 0x00000000u;
    if (r > outer - 3)
        return 0xFFFFFFFFu;
    return std::abs(dx) < 3 || std::abs(dy) < 3 ? 0xFFF2C14Eu : 0xFF0E6E6Eu;
}

struct Picture {
    const char* name;
    int width;
    int height;
    quint32 (*pixel)(int, int, int, int);
};

const Picture kPictures[] = {
    { "header_back.png", 320, 64, headerBack },
    { "footer_back.png", 320, 40, footerBack },
    { "row_back.png", 320, 48, rowBack },
    { "row_alter_back.png", 320, 48, rowAlterBack },
    { "dialog_back.png", 260, 150, dialogBack },
    { "button_back.png", 100, 36, buttonBack },
    { "brindle_logo.png", 48, 48, logo },
};

} // namespace

QByteArray buildDesignFile(const QString& xmlText)
{
    return BinaryWriter::scrambled(xmlText);
}

QByteArray buildPng(int width, int height, quint32 (*pixel)(int x, int y, int width, int height))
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

void generateDesignFiles(const QString& dataDir, const QString& outDir)
{
    writeFileBytes(outDir + QStringLiteral("/profiletest.x"),
        buildDesignFile(readText(dataDir + QStringLiteral("/design/profiletest.xml"))));
    writeFileBytes(outDir + QStringLiteral("/styletest.x"),
        buildDesignFile(readText(dataDir + QStringLiteral("/design/styletest.xml"))));
    for (const Picture& picture : kPictures)
        writeFileBytes(outDir + QLatin1Char('/') + QLatin1String(picture.name),
            buildPng(picture.width, picture.height, picture.pixel));
}
