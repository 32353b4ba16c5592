#include "platform/ImageDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

const char* ImageDecoder::formatOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "webp";
    if (bytes.startsWith("BM"))
        return "bmp";
    return nullptr;
}

QImage ImageDecoder::fromData(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (const char* format = formatOf(bytes)) {
        // Told the format, Qt still asks every plugin unless it is kept from
        // detecting one itself.
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        QImage image = read(reader);
        if (!image.isNull())
            return image;
    }
    buffer.seek(0);
    QImageReader reader(&buffer);
    return read(reader);
}

QImage ImageDecoder::read(QImageReader& reader)
{
    // A camera stores its picture as the sensor saw it and says in the
    // picture's EXIF orientation how to turn it upright.
    reader.setAutoTransform(true);
    return reader.read();
}

QImage ImageDecoder::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return fromData(file.readAll());
}
