#include "foundation/LatinLang.h"

QStringList LatinLang::heldTitles() const
{
    // The first 42 titles (Cancel to Edit) and the alphabet keyboard.
    QStringList titles = titleNames().mid(0, 42);
    titles.append(QStringLiteral("AlphabetKeyboard"));
    return titles;
}
