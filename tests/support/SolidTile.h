// Pictures as PNG bytes: any picture, one of one colour and any size, a
// 256-pixel map tile of one colour, or a map tile of one colour on its western
// part and transparent on the rest, as tile makers write the edge of a more detailed area.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

class QImage;

QByteArray pngOf(const QImage& image);
QByteArray solidPng(QSize size, const QColor& colour);
QByteArray solidTilePng(const QColor& colour);
QByteArray edgeTilePng(const QColor& colour, int opaqueColumns);
