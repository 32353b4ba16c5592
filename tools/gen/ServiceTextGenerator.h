// Writes the pages and workflow texts of the built-in services: every
// data/services/p<id>.xml and w<id>.xml becomes the shipped "p<id>.x" and
// "w<id>.x", the text in the alternating one-up, one-down substitution that
// SoftManager reads back.
#pragma once

#include <QByteArray>
#include <QString>

// The shipped form of one service text.
QByteArray serviceTextFile(const QString& text);
// Nothing when the folder data/services is missing. Throws std::runtime_error
// for a source that cannot be read or is not UTF-8.
void generateServiceTexts(const QString& dataDir, const QString& outDir);
