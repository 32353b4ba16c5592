#include "ExifJpeg.h"

#include <QBuffer>
#include <QtEndian>

#include <cstdlib>

namespace ExifJpeg {

namespace {

void appendBig16(QByteArray& bytes, quint16 value)
{
    bytes.append(char(value >> 8)).append(char(value & 0xff));
}

void appendBig32(QByteArray& bytes, quint32 value)
{
    appendBig16(bytes, quint16(value >> 16));
    appendBig16(bytes, quint16(value & 0xffff));
}

// An APP1 segment holding a big-endian TIFF block with one IFD of one entry:
// Orientation (0x0112), a SHORT.
QByteArray exifSegment(int orientation)
{
    QByteArray tiff("MM\0\x2a", 4);
    appendBig32(tiff, 8);
    appendBig16(tiff, 1);
    appendBig16(tiff, 0x0112);
    appendBig16(tiff, 3);
    appendBig32(tiff, 1);
    appendBig16(tiff, quint16(orientation));
    appendBig16(tiff, 0);
    appendBig32(tiff, 0);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    appendBig16(segment, quint16(payload.size() + 2));
    return segment + payload;
}

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

} // namespace

QByteArray withOrientation(const QImage& stored, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG", 95);
    // After the start of image and the JFIF segment, where cameras put theirs.
    qsizetype at = 2;
    if (jpeg.mid(2, 2) == QByteArray("\xff\xe0", 2))
        at = 4 + qFromBigEndian<quint16>(jpeg.constData() + 4);
    return jpeg.insert(at, exifSegment(orientation));
}

QByteArray sidewaysPhoto()
{
    QImage stored(32, 16, QImage::Format_RGB32);
    stored.fill(kLower);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            stored.setPixelColor(x, y, kUpper);
    }
    return withOrientation(stored, 6);
}

bool isUprightPhoto(const QImage& image)
{
    return image.size() == QSize(16, 32) && near(image.pixelColor(8, 6), kUpper) && near(image.pixelColor(8, 26), kLower);
}

} // namespace ExifJpeg
