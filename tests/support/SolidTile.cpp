/*
 * Turns pictures into PNG bytes held in memory: each helper builds a QImage and passes it to
 * pngOf, which saves it as PNG into the returned array.
 */
#include "SolidTile.h"

#include <QBuffer>
#include <QImage>

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray solidPng(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return pngOf(image);
}

QByteArray solidTilePng(const QColor& colour)
{
    return solidPng(QSize(256, 256), colour);
}

QByteArray edgeTilePng(const QColor& colour, int opaqueColumns)
{
    // ARGB32 keeps an alpha channel, so every column right of opaqueColumns stays transparent in
    // the PNG.
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < opaqueColumns; ++x)
            image.setPixelColor(x, y, colour);
    }
    return pngOf(image);
}
