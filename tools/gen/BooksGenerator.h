// The three books of the sample set, composed from the passages in data/books/:
// the 496 poem files "verselin<n>.bin", the sermons book's titles files
// "<category>.t" with its item texts "2-<c>-<i>.t" and translations
// "1-<c>-<i>.t", the supplication files "<n>.bin" (texts 1-54, translations
// 85-138), and the three cover pictures "co_ve.jpg", "co_na.jpg", "co_sa.jpg".
// The file builders serve the tests' fixtures too.
#pragma once

#include <QByteArray>
#include <QString>

// A poem file: int32 (the poem's number), one byte, int32, the text.
QByteArray buildPoemFile(int number, const QString& text);
// A supplication file: the text alone.
QByteArray buildSupplicationFile(const QString& text);

void generateBooks(const QString& dataDir, const QString& outDir);
