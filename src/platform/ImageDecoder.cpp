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
    if (const char* format = formatOf(bytes)) {
        // Told the format, Qt still asks every plugin unless it is kept from
        // detecting one itself.
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return QImage::fromData(bytes);
}

QImage ImageDecoder::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return fromData(file.readAll());
}
