#pragma once
// The one text normalisation of the engine: PERSIAN YEH (U+06CC) read as
// ARABIC YEH (U+064A). Attribute reads, variable names and page ids all go
// through it, so both spellings meet.

#include <QString>

namespace NorvikYeh {

inline QString normalise(const QString& text)
{
    if (text.isNull() || !text.contains(QChar(0x06CC)))
        return text;
    QString copy = text;
    copy.replace(QChar(0x06CC), QChar(0x064A));
    return copy;
}

}
