// The one form in which the book search compares texts: the query and every
// scanned text pass through the same normalisation, so that they meet however
// each was typed. It drops the Arabic diacritics (U+064B..U+065F and the
// superscript alef U+0670), writes the Persian yeh and the alef maksura as the
// Arabic yeh and the keheh as the Arabic kaf, writes Persian and Arabic-Indic
// digits as ASCII digits, and drops the letters that the scanned book's reader
// drops (lowercase a-f from the sermon translations; a-f in either case and
// "#" from the supplications).
#pragma once

#include <QString>
#include <QStringView>

class BookSearchText {
public:
    enum class Letters { Kept, LowercaseAtoFDropped, AtoFDropped };

    static QString normalise(QStringView text, Letters letters);
    // Whether the query occurs in the text, both already normalised; an empty query never does.
    static bool contains(QStringView text, QStringView query);
    // The Arabic diacritics U+064B..U+0652 and the lowercase letters a-f
    // removed, as the sermon translations are shown when found.
    static QString withoutErabAndLowercaseAtoF(QStringView text);
};
