// What each fuzz target of fuzz/ defines beside LLVMFuzzerTestOneInput, and
// what the shared start-up (FuzzMain.cpp) gives every target before its first
// input: a QApplication on the offscreen platform, an empty resources folder
// and Documents folder, a store path where no store is (so that nothing an
// input does is saved and every input starts from the same state), no web
// engine, and a network that refuses every connection at once.
#pragma once

#include "support/FuzzSeeds.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Adds the target's seeds (called once, when the target is built).
void writeSeeds(FuzzSeeds& seeds);
// The tokens of the target's dictionary, as bytes.
QList<QByteArray> dictionary();

// A copy of the input: what a parser keeps of it must not point into
// libFuzzer's buffer, which is gone after the call.
inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The 16-bit units of a text as the shipped files store them (each one above
// its value), without the count: a dictionary token of those files.
inline QByteArray storedUnits(const QString& text)
{
    QByteArray units;
    for (const QChar c : text) {
        const quint16 unit = quint16(c.unicode() + 1);
        units += char(unit & 0xFF);
        units += char(unit >> 8);
    }
    return units;
}

// The folders the start-up made for this process.
QString resourcesDir();
QString documentsDir();

} // namespace fuzz
