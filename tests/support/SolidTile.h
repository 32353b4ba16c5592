// Pictures of one colour, as PNG bytes: any size, or a 256-pixel map tile.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

QByteArray solidPng(QSize size, const QColor& colour);
QByteArray solidTilePng(const QColor& colour);
