#include "SolidTile.h"

#include <QBuffer>
#include <QImage>

QByteArray solidPng(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray solidTilePng(const QColor& colour)
{
    return solidPng(QSize(256, 256), colour);
}
