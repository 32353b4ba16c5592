// The pictures that the built-in sample services show: the city's sights
// "sight1.png" to "sight6.png" (gallery items, article pictures and the
// zoomable detail page), the city map "city_map.png", the opening picture
// "splash_isfahan.png" and the pages' caption strip "master_list_header.png".
// Drawn here from plain shapes, so the sample set needs no picture files of
// its own.
#pragma once

#include <QString>
#include <QStringList>

// The names of the pictures, in the order they are written.
QStringList sampleImageNames();
void generateSampleImages(const QString& outDir);
