#include "content/BookSearchText.h"

namespace {

bool isDiacritic(char16_t unit)
{
    return (unit >= 0x064B && unit <= 0x065F) || unit == 0x0670;
}

bool dropped(char16_t unit, BookSearchText::Letters letters)
{
    switch (letters) {
    case BookSearchText::Letters::Kept:
        return false;
    case BookSearchText::Letters::LowercaseAtoFDropped:
        return unit >= u'a' && unit <= u'f';
    case BookSearchText::Letters::AtoFDropped:
        return (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F') || unit == u'#';
    }
    return false;
}

char16_t folded(char16_t unit)
{
    switch (unit) {
    case 0x06CC: // Persian yeh
    case 0x0649: // alef maksura
        return 0x064A;
    case 0x06A9: // keheh
        return 0x0643;
    default:
        break;
    }
    if (unit >= 0x06F0 && unit <= 0x06F9)
        return char16_t(u'0' + (unit - 0x06F0));
    if (unit >= 0x0660 && unit <= 0x0669)
        return char16_t(u'0' + (unit - 0x0660));
    return unit;
}

} // namespace

QString BookSearchText::normalise(QStringView text, Letters letters)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    qsizetype length = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (isDiacritic(unit) || dropped(unit, letters))
            continue;
        out[length++] = folded(unit);
    }
    result.truncate(length);
    return result;
}

QString BookSearchText::withoutErabAndLowercaseAtoF(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if ((unit >= 0x064B && unit <= 0x0652) || (unit >= u'a' && unit <= u'f'))
            continue;
        result.append(c);
    }
    return result;
}
