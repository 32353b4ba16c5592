// Pictures of one colour, as PNG bytes: any size, or a 256-pixel map tile,
// or a map tile of one colour on its western part and transparent on the
// rest, as tile makers write the edge of a more detailed area.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

QByteArray solidPng(QSize size, const QColor& colour);
QByteArray solidTilePng(const QColor& colour);
QByteArray edgeTilePng(const QColor& colour, int opaqueColumns);
