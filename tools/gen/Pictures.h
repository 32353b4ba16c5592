// The sample set's pictures are drawn point by point here: a PNG writer, a
// colour blend, and a table form that the generators list their pictures in.
#pragma once

#include <QByteArray>
#include <QString>

#include <span>

using PixelFunction = quint32 (*)(int x, int y, int width, int height);

// An RGBA PNG of the given size, every pixel from `pixel` as 0xAARRGGBB.
QByteArray buildPng(int width, int height, PixelFunction pixel);

// The colour a fraction t (clamped to 0..1) of the way from a to b, channel by channel.
quint32 blend(quint32 a, quint32 b, double t);

struct Picture {
    const char* name;
    int width;
    int height;
    PixelFunction pixel;
};

// Writes each picture as "<outDir>/<name>".
void writePictures(std::span<const Picture> pictures, const QString& outDir);
