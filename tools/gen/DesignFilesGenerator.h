// The design files of the sample set: the profile and style sources
// (data/design/profiletest.xml, styletest.xml) written as scrambled "x"
// resources, and the images the styles name, drawn here as PNG files.
#pragma once

#include <QByteArray>
#include <QString>

// The "x" form of a design text.
QByteArray buildDesignFile(const QString& xmlText);
// Writes profiletest.x, styletest.x and the images into the output folder.
void generateDesignFiles(const QString& dataDir, const QString& outDir);
