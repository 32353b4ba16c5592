// A 256-pixel map tile of one colour, as PNG bytes.
#pragma once

#include <QByteArray>
#include <QColor>

QByteArray solidTilePng(const QColor& colour);
